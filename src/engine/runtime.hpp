// Everything a game manager needs from the runtime, in one include.
#pragma once

#include "engine/engine.hpp"
#include "engine/event.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "engine/sequence.hpp"
#include "engine/transform.hpp"
