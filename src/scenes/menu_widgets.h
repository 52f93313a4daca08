#pragma once
// Small builders for the menus' scene objects: pictures, labels and buttons
// placed by their centre in canvas units (1920 x 1080, y up, origin at the
// canvas centre), relative to their parent.

#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace zorvi::game::widgets {

engine::GameObject* picture(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                            engine::Vec2 size, std::string picture,
                            engine::Color tint = engine::Color::white());

engine::Label* label(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                     std::string text, float font_size, engine::Color colour = engine::Color::white(),
                     engine::TextAlign align = engine::TextAlign::Center);

// A picture with a Button and a caption on it.
engine::Button* button(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                       std::string picture, std::string caption, float font_size = 40);

// A full-canvas rectangle in one colour (overlays, dimming), for a parent
// at the canvas centre.
engine::GameObject* cover(engine::GameObject* parent, std::string name, engine::Color colour);

}  // namespace zorvi::game::widgets
