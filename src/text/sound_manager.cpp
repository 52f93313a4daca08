/*
 * Plays effects by number and keeps the on/off state behind the speaker button. awake() loads the
 * state from UserPrefs, Play() checks it, and changeStatus() flips it, stores it and updates the
 * icon.
 */
#include "text/sound_manager.h"

#include "engine/log.h"
#include "platform/audio_out.h"
#include "profile/user_prefs.h"
#include "engine/ui.h"

namespace zorvi::game {

void SoundManager::awake() {
  if (!claim_instance()) return;
  soundStatus = UserPrefs::Sound() == 1;
  showIcon();
}

void SoundManager::on_destroy() { MakeSingleton::on_destroy(); }

void SoundManager::Play(int index) {
  if (index < 0 || index >= Enums::kSoundCount) {
    engine::Log::warning("SoundManager: no effect ", index);
    return;
  }
  // The number is checked before this, so a wrong one is logged even while the sound is off.
  if (!soundStatus || engine().application().catching_up) return;
  if (platform::AudioOut* out = platform::audio_out()) out->play(index);
}

void SoundManager::changeStatus() {
  soundStatus = !soundStatus;
  UserPrefs::set_Sound(soundStatus ? 1 : 0);
  showIcon();
}

void SoundManager::showIcon() {
  if (volumeImage) volumeImage->picture = volumeSprite[soundStatus ? 1 : 0];
}

void playSound(Enums::Sound s) {
  if (SoundManager::instance) SoundManager::instance->Play(s);
}

}  // namespace zorvi::game
