/*
 * Connects the platform's hooks to their SDL counterparts in the constructor and takes them out
 * again in the destructor. The textures must outlive the object, as the destructor still writes to
 * them.
 */
#include "app/online_wiring.h"

#include <optional>

#include "platform/desktop_links.h"
#include "platform/image_codec.h"
#include "sdl/desktop_links.h"
#include "sdl/picture_codec.h"

namespace zorvi::app {
namespace {

class SdlImageCodec : public platform::ImageCodec {
 public:
  std::optional<platform::RgbaImage> decode(std::string_view bytes, std::string* error) override {
    std::optional<art::Pixels> px = sdl::decode_picture(bytes, error);
    if (!px) return std::nullopt;
    return platform::RgbaImage{px->width, px->height, std::move(px->rgba)};
  }
  std::optional<std::string> encode_png(const platform::RgbaImage& img, std::string* error) override {
    art::Pixels px;
    px.width = img.width;
    px.height = img.height;
    px.rgba = img.pixels;
    return sdl::encode_png(px, error);
  }
};

}  // namespace

struct OnlineWiring::Impl {
  // Registered by address, so it sits on the heap, where it stays put until the wiring ends.
  SdlImageCodec codec;
};

OnlineWiring::OnlineWiring(sdl::ArtTextures& textures, bool clipboard)
    : impl_(std::make_unique<Impl>()), textures_(textures) {
  platform::set_image_codec(&impl_->codec);
  platform::DesktopLinks links;
  links.open_url = [](const std::string& url) { return sdl::open_url(url); };
  // Without a window the clipboard hook stays empty.
  if (clipboard) links.set_clipboard_text = [](const std::string& text) { return sdl::set_clipboard_text(text); };
  platform::set_desktop_links(std::move(links));
  textures_.runtime_pictures = [](const std::string& id, art::Pixels* out) {
    // Looked up at call time and copied out, so the caller's pixels do not depend on the
    // platform's picture afterwards.
    const platform::RgbaImage* img = platform::runtime_picture(id);
    if (!img) return false;
    out->width = img->width;
    out->height = img->height;
    out->rgba = img->pixels;
    return true;
  };
}

OnlineWiring::~OnlineWiring() {
  // This body runs before impl_ is destroyed, so the codec is unregistered while it still exists.
  textures_.runtime_pictures = nullptr;
  platform::set_desktop_links({});
  platform::set_image_codec(nullptr);
}

}  // namespace zorvi::app
