#include "table/board_manager.h"

#include "scenes/make_singleton.h"

namespace zorvi::game {

void BoardManager::awake() { MakeSingleton(this, instance); }
void BoardManager::on_enable() {}
void BoardManager::on_disable() {}
void BoardManager::start() {}
void BoardManager::on_destroy() { ReleaseSingleton(this, instance); }

}  // namespace zorvi::game
