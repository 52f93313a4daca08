#pragma once
// Pictures of the player's own, from files: decoded away from the frame loop
// and shown by picture id. Nothing is installed by default (every load is
// refused, with the reason); the front-end installs its decoder at start-up
// and removes it before it closes.
//
//   if (PictureLoader* l = platform::picture_loader()) pending = l->load(path, 512);
//   ... once pending->ready():  image->picture = pending->answer().picture;

#include <memory>
#include <string>

#include "platform/pending.h"

namespace zorvi::platform {

struct PictureAnswer {
  enum class Outcome {
    Loaded,   // `picture` names it
    Missing,  // no file at the path
    Refused,  // a folder, not a picture, damaged, or too large: `error` says which
  };
  Outcome outcome = Outcome::Refused;
  std::string picture;
  std::string error;
};

class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  // Starts loading the picture at `path`, at most `max_side` pixels a side,
  // and cut round for a profile frame. Returns at once: the file is not
  // opened on the calling thread.
  virtual std::shared_ptr<const Pending<PictureAnswer>> load(const std::string& path, int max_side) = 0;
};

// Not owned; nullptr removes it.
void set_picture_loader(PictureLoader* loader);
PictureLoader* picture_loader();

}  // namespace zorvi::platform
