// Everything a game manager needs from the runtime, in one include.
#pragma once

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/headless_driver.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/watched.h"
