#pragma once
// Short notices for the game's managers. The mobile services' short native
// toast and ToastMessageScript both show through the runtime's toast
// (engine/toast.h): bottom centre, over every scene, about 2.5 s on real
// time, a new one replacing the one showing.
//
//   showShortToast(toast_texts::kClickAgainToExit);
//   showShortToast(std::string(toast_texts::kFreeCoinsBefore) + "500" + toast_texts::kFreeCoinsAfter);

#include <string>

#include "engine/singleton.h"

namespace zorvi::game {

// The texts the game shows as toasts, exactly as they are shown.
namespace toast_texts {
inline constexpr const char* kClickAgainToExit = "Click Again To Exit Within 3 seconds";
inline constexpr const char* kCouldNotLoadProfile = "Could Not Load Custom Profile Please Select Other One";
inline constexpr const char* kShowingVideo = "Showing Video...";
inline constexpr const char* kShowingVideoAgain = "Showing Video ...";  // with a blank before the dots
inline constexpr const char* kNoVideo = "No Video Available...";
inline constexpr const char* kFreeCoinsBefore = "Congratulation You've Got Free ";
inline constexpr const char* kFreeCoinsAfter = " Coins";
inline constexpr const char* kFreeSpin = "You've Got 1 free Spin";
}  // namespace toast_texts

// The native short toast: shows `text` on the current engine's toast.
void showShortToast(std::string text);

// Shows a toast directly. The first one made is the shared instance; later
// copies do not replace it (nor are they destroyed).
class ToastMessageScript : public engine::Behaviour {
 public:
  static inline thread_local ToastMessageScript* instance = nullptr;

  void showToastOnUiThread(std::string toastString);
  const std::string& pending() const { return toastString_; }

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  std::string toastString_;
};

}  // namespace zorvi::game
