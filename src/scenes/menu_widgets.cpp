/*
 * Creates UI objects carrying an Image, Label or Button and hands back the object or the component
 * for further setup. Everything goes through place, which sets centre and size; button stacks a
 * label on a picture, and cover is a picture as large as the canvas.
 */
#include "scenes/menu_widgets.h"

#include "engine/canvas_size.h"

namespace zorvi::game::widgets {

using engine::GameObject;

namespace {
GameObject* place(GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size) {
  // Without a parent the object is created through the current engine, so one must exist by then.
  GameObject* o = parent ? engine::create_object(std::move(name), parent)
                         : engine::Engine::current()->create(std::move(name));
  o->transform().set_local_position({centre.x, centre.y, 0});
  o->transform().set_size(size);
  return o;
}
}  // namespace

GameObject* picture(GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                    std::string pic, engine::Color tint) {
  GameObject* o = place(parent, std::move(name), centre, size);
  auto* img = o->add_component<engine::Image>();
  img->picture = std::move(pic);
  img->tint = tint;
  return o;
}

engine::Label* label(GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                     std::string text, float font_size, engine::Color colour, engine::TextAlign align) {
  GameObject* o = place(parent, std::move(name), centre, size);
  auto* l = o->add_component<engine::Label>();
  l->text = std::move(text);
  l->font_size = font_size;
  l->color = colour;
  l->align = align;
  return l;
}

engine::Button* button(GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                       std::string pic, std::string caption, float font_size) {
  GameObject* o = picture(parent, std::move(name), centre, size, std::move(pic));
  auto* b = o->add_component<engine::Button>();
  // An empty caption adds no label, leaving room for a caller's own. Otherwise a 250 x 100 button
  // gets a 215 x 70 box raised by 4.
  if (!caption.empty())
    label(o, "caption", {0, size.y * 0.04f}, {size.x * 0.86f, size.y * 0.7f}, std::move(caption), font_size);
  return b;
}

GameObject* cover(GameObject* parent, std::string name, engine::Color colour) {
  // The canvas size is read once, when the cover is built.
  return picture(parent, std::move(name), {0, 0}, engine::canvas_size(), "solid", colour);
}

}  // namespace zorvi::game::widgets
