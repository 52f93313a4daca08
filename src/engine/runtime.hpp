// Everything a game manager needs from the runtime, in one include.
#pragma once

#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/engine.hpp"
#include "engine/event.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sequence.hpp"
#include "engine/singleton.hpp"
#include "engine/transform.hpp"
#include "engine/ui.hpp"
