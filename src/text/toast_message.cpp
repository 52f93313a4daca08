/*
 * Both ways of showing a toast end in showShortToast, which only logs a warning when the engine
 * cannot show it; the component adds a shared instance and keeps its last text.
 */
#include "text/toast_message.h"

#include "engine/log.h"
#include "engine/toast.h"

namespace zorvi::game {

void showShortToast(std::string text) {
  if (!engine::Toast::show(std::move(text))) engine::Log::warning("toast: no engine to show it on");
}

void ToastMessageScript::awake() {
  // A destroyed instance counts as none, so the next one to awake takes its place.
  if (!instance || instance->is_destroyed()) instance = this;
}

void ToastMessageScript::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ToastMessageScript::showToastOnUiThread(std::string toastString) {
  toastString_ = std::move(toastString);
  showShortToast(toastString_);
}

}  // namespace zorvi::game
