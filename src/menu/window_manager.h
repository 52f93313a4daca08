#pragma once
// A plain quit confirmation for a scene without the table's menu: the back
// key asks, time stands still while it asks.

#include "engine/engine.h"
#include "engine/ui.h"

namespace zorvi::game {

class WindowManager : public engine::Behaviour {
 public:
  engine::ObjectRef<engine::CanvasGroup> QuitCanvas;

  void DoQuit();
  void DoConfirmQuitYes();
  void DoConfirmQuitNo();

 protected:
  void start() override { DoConfirmQuitNo(); }
  void update() override;
};

}  // namespace zorvi::game
