#pragma once
// The user-interface components the table's managers write and the
// front-end draws, from the runtime, plus small helpers.

#include "engine/game_object.hpp"
#include "engine/ui.hpp"

namespace zorvi::game {

using engine::Animator;
using engine::Button;
using engine::CanvasGroup;
using engine::Image;
using engine::Label;
using engine::ParticleEffect;

// The first label on the object or among its descendants (inactive ones
// included); nullptr when there is none.
Label* first_label(engine::GameObject* obj);

}  // namespace zorvi::game
