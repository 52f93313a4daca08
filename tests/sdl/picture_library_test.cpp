/*
 * Checks a cache of textures kept by picture id and size, through its counts and the pixels it
 * puts on screen. `get` gives a texture at once, drawing it if need be; `prefetch` asks ahead, and
 * where there are workers `pump` turns what they finished into textures on the test's own thread.
 * `peek` only looks. Each test has its own library on the renderer of SdlTest, which stays until
 * that library is gone.
 */
#include "sdl/picture_library.hpp"

#include <vector>

#include "sdl/sdl_fixture.hpp"

namespace zorvi::sdl {
namespace {

using PictureLibraryTest = testing::SdlTest;

// With `threads` at -1 there are no workers and `prefetch` draws within the call.
PictureOptions options(int threads, std::string deck_root = "", std::string cache_folder = "") {
  PictureOptions o;
  o.threads = threads;
  o.deck_root = std::move(deck_root);
  o.cache_folder = std::move(cache_folder);
  return o;
}

TEST_F(PictureLibraryTest, RendersEachPictureOncePerSize) {
  PictureLibrary pictures(renderer());
  SDL_Texture* a = pictures.get("card/face/0/51", 80, 120);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pictures.get("card/face/0/51", 80, 120), a);
  EXPECT_EQ(pictures.rendered(), 1);
  SDL_Texture* b = pictures.get("card/face/0/51", 160, 240);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(pictures.rendered(), 2);
  int w = 0, h = 0;
  SDL_QueryTexture(b, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 240);
  // Four bytes a pixel: 38400 for the small card and 153600 for the large one, 192000 together.
  EXPECT_EQ(pictures.texture_bytes(), (80u * 120 + 160u * 240) * 4);
}

TEST_F(PictureLibraryTest, UnknownIdsGiveNothingAndAreNotRetried) {
  PictureLibrary pictures(renderer());
  EXPECT_EQ(pictures.get("card/face/9/0", 80, 120), nullptr);
  EXPECT_EQ(pictures.get("ui/nothing", 80, 120), nullptr);
  // The id is a good one; it is the empty size that gives nothing.
  EXPECT_EQ(pictures.get("bg/0", 0, 0), nullptr);
  EXPECT_EQ(pictures.get("ui/nothing", 80, 120), nullptr);
  EXPECT_EQ(pictures.rendered(), 0);
  EXPECT_EQ(pictures.size(), 0u);
}

TEST_F(PictureLibraryTest, MissingDecksLeaveOurOwnPicturesWorking) {
  PictureLibrary pictures(renderer(), options(0, "/nonexistent/carddecks"));
  EXPECT_EQ(pictures.get("card/face/0/0", 80, 120), nullptr);
  EXPECT_NE(pictures.get("table/0", 192, 108), nullptr);
  EXPECT_NEAR(pictures.face_aspect(0), 0.64, 0.01);
  EXPECT_EQ(pictures.face_aspect(7), 1.0);
}

TEST_F(PictureLibraryTest, ForgetsByPrefix) {
  PictureLibrary pictures(renderer());
  pictures.get("card/face/0/0", 40, 60);
  pictures.get("card/face/0/1", 40, 60);
  pictures.get("bg/0", 64, 36);
  pictures.forget("card/face/0/");
  EXPECT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures.texture_bytes(), 64u * 36 * 4);
  pictures.forget();
  EXPECT_EQ(pictures.size(), 0u);
}

// What reaches the screen has its colours in the right channels: the ace
// of hearts drawn on white shows red, never blue.
TEST_F(PictureLibraryTest, ColoursSurviveTheUpload) {
  PictureLibrary pictures(renderer());
  SDL_Texture* heart = pictures.get("card/face/0/38", 100, 150);
  ASSERT_NE(heart, nullptr);
  SDL_SetRenderDrawColor(renderer(), 255, 255, 255, 255);
  SDL_RenderClear(renderer());
  SDL_Rect dst{0, 0, 100, 150};
  SDL_RenderCopy(renderer(), heart, nullptr, &dst);
  std::vector<Uint8> px(100 * 150 * 4);
  ASSERT_EQ(SDL_RenderReadPixels(renderer(), &dst, SDL_PIXELFORMAT_RGBA32, px.data(), 100 * 4), 0) << SDL_GetError();
  int red = 0, blue = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // White paper has all three channels high and counts as neither. With red and blue swapped the
    // heart would count as blue, so both totals are checked.
    red += px[i] > 180 && px[i + 1] < 80 && px[i + 2] < 80;
    blue += px[i + 2] > 180 && px[i] < 80 && px[i + 1] < 80;
  }
  EXPECT_GT(red, 200);
  EXPECT_EQ(blue, 0);
}

TEST_F(PictureLibraryTest, PrefetchedPicturesAreDrawnOnceAndUploadedByPump) {
  PictureLibrary pictures(renderer(), options(3));
  const auto ids = face_set_ids(3);
  pictures.prefetch(ids, 40, 60);
  pictures.prefetch({"ui/nothing"}, 40, 60);
  int uploaded = 0;
  // 54 is the 53 faces and the unknown id, which `pump` counts too though it gives no texture.
  // Idle workers alone do not end the wait: finished pictures may still be waiting for `pump`.
  while (!pictures.idle() || uploaded < 54) {
    const int n = pictures.pump();
    uploaded += n;
    if (n == 0) SDL_Delay(1);
  }
  EXPECT_EQ(pictures.size(), 53u);
  EXPECT_EQ(pictures.rendered(), 53);
  for (const auto& id : ids) EXPECT_NE(pictures.peek(id, 40, 60), nullptr) << id;
  EXPECT_EQ(pictures.get("ui/nothing", 40, 60), nullptr);
  EXPECT_EQ(pictures.rendered(), 53);
}

// Asking for pictures while the workers are still at them never draws one twice.
TEST_F(PictureLibraryTest, GetTakesOverPrefetchedPictures) {
  PictureLibrary pictures(renderer(), options(2));
  const auto ids = face_set_ids(0);
  pictures.prefetch(ids, 30, 45);
  // Goes from the last id to the first, against the order they were handed over in, to ask for
  // pictures the workers may not have reached.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) ASSERT_NE(pictures.get(*it, 30, 45), nullptr) << *it;
  while (!pictures.idle()) SDL_Delay(1);
  // Takes in whatever the workers finished after `get` had already answered; the counts must stay
  // at 53.
  pictures.pump();
  EXPECT_EQ(pictures.rendered(), 53);
  EXPECT_EQ(pictures.size(), 53u);
}

TEST_F(PictureLibraryTest, WithoutWorkersPrefetchDrawsAtOnce) {
  PictureLibrary pictures(renderer(), options(-1));
  pictures.prefetch({"bg/0", "badge/2"}, 32, 32);
  EXPECT_TRUE(pictures.idle());
  EXPECT_NE(pictures.peek("badge/2", 32, 32), nullptr);
  EXPECT_EQ(pictures.rendered(), 2);
}

}  // namespace
}  // namespace zorvi::sdl
