// Textures for the scene renderer: pictures drawn by the media library at
// the size they are shown (cached, dropped after a while unused, and kept as
// files between runs when asked), label text through the TextRenderer.
// One provider serves one SDL renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "art/picture_workers.h"
#include "art/pictures.h"
#include "sdl/picture_files.h"
#include "sdl/text_renderer.h"
#include "sdl/textures.h"

namespace zorvi::sdl {

// RGBA bytes (SDL_PIXELFORMAT_RGBA32), `rows` rows of `width` pixels, into
// `format` (ARGB8888 or RGB888) at `dst`, rows `dst_pitch` bytes apart: the
// bytes SDL_ConvertPixels writes (for RGB888 the top byte of each word left
// as it was, as SDL leaves it), in one pass over the words. Answers the
// AND of the alphas read (255 when every pixel is opaque); -1 when
// `format` is another (nothing is written).
int rgba_to_texture_layout(const std::uint8_t* src, int width, int rows, Uint32 format, std::uint8_t* dst,
                           std::size_t dst_pitch);

class ArtTextures : public TextureProvider {
 public:
  explicit ArtTextures(std::string deck_root = "");
  ~ArtTextures() override;

  SDL_Texture* picture(SDL_Renderer* r, const std::string& id, int width, int height,
                       bool* stand_in = nullptr) override;
  TextTexture text(SDL_Renderer* r, const engine::Label& label, float pixel_size, int max_width) override;
  void end_frame() override;
  void release(const std::string& id) override;
  bool opaque(SDL_Texture* t) const override { return opaque_.count(t) != 0; }
  SDL_Rect opaque_inside(SDL_Texture* t) const override {
    auto it = inside_.find(t);
    return it == inside_.end() ? SDL_Rect{0, 0, 0, 0} : it->second;
  }
  // Made at the second ask for the same size in a row of frames (a picture
  // at rest there), at most a few sizes of each texture.
  SDL_Texture* stretched(SDL_Renderer* r, SDL_Texture* t, int width, int height) override;
  void set_target_format(Uint32 format) override;
  int pictures_drawn() const override { return drawn_; }
  double picture_seconds() const override { return drawn_seconds_; }

  // Frames a texture may stay unused before it is dropped.
  void set_keep_frames(std::uint64_t n) { keep_frames_ = n; }
  std::size_t cached() const { return pictures_.size() + (text_ ? text_->size() : 0); }
  // Drops everything (the renderer is about to go away).
  void clear() override;

  // Keeps drawn pictures as files in `folder` so that the next start finds
  // them ready (pictures drawn from SVG can take long). `stamp` names the
  // build that drew them; kept files of another build are removed. Off when
  // the folder is empty or refused (art::PictureFolder says which files it
  // ever touches).
  // Pictures made while the game runs (ids "web/<name>": downloaded icons),
  // drawn at their own size; false when there is none of that id.
  std::function<bool(const std::string& id, art::Pixels* out)> runtime_pictures;

  void set_disk_cache(const std::string& folder, const std::string& stamp,
                      std::uint64_t max_bytes = art::PictureFolder::kDefaultMaxBytes);
  // Pictures drawn when the game was built (a folder beside the program):
  // read first, before the cache folder and before drawing; a picture the
  // folder does not hold whole, at that size and from the same source, is
  // made as before.
  void set_built_pictures(const std::string& folder) { source_.set_built_folder(folder); }
  // The longest a frame spent making or reading pictures so far (seconds).
  double longest_picture_wait() const override { return longest_wait_; }
  // Where the player's own pictures (ids "own/<n>") come from; not owned.
  void set_own_pictures(const PictureFiles* own) { own_ = own; }

  // Draws the slow pictures (backgrounds and table tops, hundreds of
  // milliseconds each from SVG; cards, whose deck takes a fifth of a second
  // to read) on `threads` worker threads: until one is ready at the size
  // asked, a plain draft of it (drawn at half that size) stands in (reported as a stand-in, so the frame is drawn again), and no
  // frame waits for the whole picture. Off by default: screenshots and tests
  // get every picture exact at once. `cache_folder` is the workers' own
  // folder of drawn pictures ("" for none).
  void draw_slow_pictures_behind(int threads, const std::string& cache_folder = "");
  // Holds the drawing behind until go_behind(): what the first frame asks for
  // is only noted, so the workers do not share the processor with it. Its
  // labels meanwhile are read from the cache folder when they were kept
  // there by an earlier start, and the others are kept there by go_behind(),
  // so that the next start shapes no text for its first frame.
  void hold_behind() { hold_ = true; }
  void go_behind();
  // A slow picture is being drawn behind.
  bool drawing_behind() const { return !pending_.empty(); }
  // Waits until every slow picture asked for is done and takes them in.
  void finish_behind(SDL_Renderer* r);


 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t used = 0;
    bool draft = false;  // a quick small version standing in until the picture is drawn behind
  };
  SDL_Texture* make_texture(SDL_Renderer* r, const std::string& id, int width, int height);
  // Lets a picture texture go, and the stretched copies of it.
  void destroy(SDL_Texture* t);
  SDL_Texture* texture_of(SDL_Renderer* r, const art::Pixels& px, const std::string& file);
  static bool slow(const std::string& id);
  // A draft of id for width x height, drawn now if there is none; nullptr when it fails.
  Entry* draft(SDL_Renderer* r, const std::string& id, int width, int height);
  void take_behind(SDL_Renderer* r, bool wait);
  SDL_Texture* load_cached(SDL_Renderer* r, const std::string& file, int width, int height);
  SDL_Texture* load_built(SDL_Renderer* r, const std::string& id, int width, int height);
  SDL_Texture* picture_now(SDL_Renderer* r, const std::string& id, int width, int height, bool* stand_in);
  std::string cache_file(const std::string& id, int width, int height) const;

  art::PictureSource source_;
  const PictureFiles* own_ = nullptr;
  std::unique_ptr<TextRenderer> text_;
  SDL_Renderer* text_renderer_for_ = nullptr;
  std::multimap<std::string, Entry> pictures_;  // by id; several sizes each
  std::set<std::string> failed_;
  void say_failed(const std::string& id, const std::string& why);
  bool said_no_svg_ = false;
  std::unordered_set<SDL_Texture*> opaque_;
  // Of the textures with transparent pixels: their largest opaque rectangle.
  std::unordered_map<SDL_Texture*, SDL_Rect> inside_;
  void note_inside(SDL_Texture* t, const void* argb, int pitch, int width, int height);
  void forget(SDL_Texture* t) {
    opaque_.erase(t);
    inside_.erase(t);
  }
  struct Stretched {
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;  // null: asked for once, not made yet
    std::uint64_t asked = 0;         // the frame it was last asked for
  };
  std::unordered_map<SDL_Texture*, std::vector<Stretched>> stretched_;  // by the texture stretched
  // Pictures (id and size) asked for in this frame and in the one before.
  std::unordered_set<std::string> asked_now_, asked_before_;
  Uint32 opaque_format_ = SDL_PIXELFORMAT_ARGB8888;
  int drawn_ = 0;
  double drawn_seconds_ = 0;
  double frame_wait_ = 0, longest_wait_ = 0;
  std::uint64_t frame_ = 1;
  std::uint64_t keep_frames_ = 240;
  // Kept files: the texture's own pixels, in its layout.
  std::unique_ptr<art::PictureFolder> disk_;
  std::string stamp_;
  std::unique_ptr<art::PictureWorkers> workers_;
  std::set<art::PictureJob> pending_;
  bool hold_ = false;
  std::vector<art::PictureJob> held_;
  std::string deck_root_;
};

}  // namespace zorvi::sdl
