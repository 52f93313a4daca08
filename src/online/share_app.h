#pragma once
// Inviting others to the game. On the desktop the share button puts the
// invitation, in the player's language and followed by the game's store
// link, on the clipboard, and a toast says so (text keys "share_copied",
// "share_failed").

#include <string>

#include "engine/game_object.h"

namespace zorvi::game {

class ShareApp : public engine::Behaviour {
 public:
  ShareApp();

  std::string en;
  std::string hi;
  std::string gu;
  std::string subject;

  // The invitation in UserPrefs::Language (English for any other value).
  std::string getShreText() const;
  // The invitation, a line break, the store link.
  std::string share_message() const;
  // The share button: the message on the clipboard, and a toast.
  void shareText();
};

}  // namespace zorvi::game
