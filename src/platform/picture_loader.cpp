/*
 * Holds the one installed loader as a plain pointer, null until one is set.
 */
#include "platform/picture_loader.h"

namespace zorvi::platform {
namespace {
PictureLoader* installed = nullptr;
}  // namespace

void set_picture_loader(PictureLoader* loader) { installed = loader; }
PictureLoader* picture_loader() { return installed; }

}  // namespace zorvi::platform
