/*
 * Builds the ad panels and banner strips once, hidden, under a root that outlives scene loads, and
 * keeps them in step with the ad services. Each update advances the services first, then stops or
 * restores game time, then redraws from the desktop service's state, so an ad that opens or closes
 * takes effect in the same frame. Buttons only report to that service, and the next draw hides
 * what is gone. Card and banner texts are rewritten when an ad's serial changes, while positions
 * and countdowns are refreshed on every draw.
 */
#include "scenes/ad_panels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas_size.h"
#include "profile/user_prefs.h"
#include "scenes/menu_widgets.h"
#include "text/localization_manager.h"
#include "text/notification_manager.h"
#include "text/text_table.h"

namespace zorvi::game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Desktop = platform::DesktopMobileServices;

constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kSoft{1, 1, 1, 0.85f};
// The two networks' house colours.
constexpr Color kNetworkTint[2] = {{0.18f, 0.32f, 0.62f, 1}, {0.12f, 0.45f, 0.30f, 1}};

// Each row holds two text keys, a picture and its size. The large card draws the picture at that
// size, while a banner uses only the ratio of width to height.
constexpr HouseAd kHouseAds[] = {
    {"ad_house_table_title", "ad_house_table_line", "table/1", 620, 360},
    {"ad_house_theme_title", "ad_house_theme_line", "card/back/3", 240, 370},
    {"ad_house_chest_title", "ad_house_chest_line", "ui/chips", 400, 300},
    {"ad_house_wheel_title", "ad_house_wheel_line", "ui/coin", 320, 320},
};

bool indic() {
  const auto lang = current_language();
  return lang && *lang != Enums::Language::English;
}

// The text of `key` in the player's language (English when none is chosen),
// the key itself when the table lacks it.
std::string text(const char* key) {
  for (const LocalizationData& e : authored_text_table().entries) {
    if (e.Key != key) continue;
    switch (current_language().value_or(Enums::Language::English)) {
      case Enums::Language::Hindi: return e.ValueH;
      case Enums::Language::Gujarati: return e.ValueG;
      default: return e.ValueE;
    }
  }
  return key;
}

// A label whose text the panel writes: no font of its own (the front-end
// draws it in the face of its script); `size` is the English size.
engine::Label* line(GameObject* parent, const char* name, Vec2 at, Vec2 box, float size, Color colour = Color::white()) {
  engine::Label* l = widgets::label(parent, name, at, box, "", size, colour);
  l->rich_text = false;
  return l;
}

// A path that finds no object or no label is passed over silently. Hindi and Gujarati text is set
// 8 units larger, so an English size of 38 becomes 46. The size is set along with the text, so
// both follow a language change at the next write.
void write(GameObject* root, const char* path, std::string value, float english_size) {
  GameObject* o = root->find_child(path);
  if (!o) return;
  if (auto* l = o->get_component<engine::Label>()) {
    l->text = std::move(value);
    l->font_size = english_size + (indic() ? 8.0f : 0.0f);
  }
}

void set_picture(GameObject* root, const char* path, const std::string& picture, Color tint = Color::white()) {
  if (GameObject* o = root->find_child(path))
    if (auto* img = o->get_component<engine::Image>()) {
      img->picture = picture;
      img->tint = tint;
    }
}

void show(GameObject* o, bool on) {
  // Switches only on a real change, so the draw methods can call this every frame without
  // activating an object again.
  if (o && o->active_self() != on) o->set_active(on);
}

engine::Button* close_button(GameObject* parent, Vec2 at) {
  engine::Button* b = widgets::button(parent, "close", at, {300, 100}, "ui/button_grey", "", 40);
  line(b->game_object(), "caption", {0, 3}, {270, 70}, 38);
  return b;
}

// One ad's card: the network's colour, a picture, a title and a line.
GameObject* ad_card(GameObject* parent, Vec2 size) {
  // The child names given here form the paths, such as "card/tag/text", by which write and
  // set_picture find their targets. A renamed child would keep its first content without any
  // error.
  GameObject* card = widgets::picture(parent, "card", {0, 40}, size, "ui/panel_light", kNetworkTint[0]);
  widgets::picture(card, "picture", {0, 90}, {520, 300}, "table/1")->get_component<engine::Image>()->preserve_aspect = true;
  line(card, "title", {0, -170}, {size.x - 120, 90}, 64, kGold);
  line(card, "line", {0, -260}, {size.x - 120, 70}, 40, kSoft);
  GameObject* tag = widgets::picture(card, "tag", {-size.x / 2 + 110, size.y / 2 - 50}, {170, 56}, "ui/panel");
  line(tag, "text", {0, 2}, {150, 46}, 30, kGold);
  return card;
}

GameObject* build_interstitial(GameObject* root, MobileServicesHost* host) {
  GameObject* panel = engine::create_object("Interstitial", root);
  widgets::cover(panel, "cover", {0.02f, 0.03f, 0.08f, 1});
  ad_card(panel, {1300, 760});
  // Before the close: how long until it.
  GameObject* wait = widgets::picture(panel, "wait", {820, 450}, {110, 110}, "ui/panel");
  line(wait, "seconds", {0, 2}, {90, 80}, 56, kGold);
  // The click leaves the panel alone: it hides in the next draw that finds no open ad. The handler
  // keeps the host pointer, which works because the host is a component of the root above this
  // panel.
  close_button(panel, {0, -420})->on_click.subscribe([host] {
    if (host->desktop) host->desktop->close_open_ad();
  });
  panel->set_active(false);
  return panel;
}

GameObject* build_video(GameObject* root, MobileServicesHost* host) {
  GameObject* panel = engine::create_object("Video", root);
  widgets::cover(panel, "cover", {0.02f, 0.03f, 0.08f, 1});
  ad_card(panel, {1300, 700});
  line(panel, "status", {0, -350}, {1300, 60}, 40, kGold);
  GameObject* bar = widgets::picture(panel, "bar", {0, -410}, {1000, 24}, "solid", {1, 1, 1, 0.15f});
  widgets::picture(bar, "fill", {0, 0}, {1000, 24}, "solid", kGold);
  line(panel, "warning", {0, -460}, {1300, 50}, 30, kSoft);
  close_button(panel, {780, 450})->on_click.subscribe([host] {
    if (host->desktop) host->desktop->close_open_ad();
  });
  panel->set_active(false);
  return panel;
}

GameObject* build_banner(GameObject* root, const char* name, int network, MobileServicesHost* host) {
  GameObject* strip = widgets::picture(root, name, {0, 0}, {640, 100}, "ui/panel_light", kNetworkTint[network]);
  strip->add_component<engine::Button>()->on_click.subscribe([host, network] {
    // A tap on the strip of network 0 ends here. For network 1 the click goes to each listed
    // banner with a non-zero view.
    if (!host->desktop || network != 1) return;
    for (const Desktop::BannerShown& b : host->desktop->banners())
      if (b.view != 0) host->desktop->click_banner_view(b.view);
  });
  widgets::picture(strip, "picture", {-250, 0}, {110, 80}, "ui/chips")->get_component<engine::Image>()->preserve_aspect = true;
  line(strip, "title", {60, 0}, {480, 80}, 30, Color::white());
  GameObject* tag = widgets::picture(strip, "tag", {-300, 30}, {110, 32}, "ui/panel");
  line(tag, "text", {0, 1}, {104, 28}, 18, kGold);
  strip->set_active(false);
  return strip;
}

}  // namespace

const HouseAd& house_ad(int serial) {
  constexpr int n = static_cast<int>(sizeof kHouseAds / sizeof kHouseAds[0]);
  // The second modulo keeps the index in range for negative serials too: with four ads, -1 gives
  // -1, then 3, and the last ad, while 6 gives ad 2.
  return kHouseAds[((serial % n) + n) % n];
}

void MobileServicesHost::awake() {
  // A scene that starts while an ad shows runs at the normal speed once
  // the ad is gone.
  loaded_token_ = engine().scenes().scene_loaded.subscribe([this](const std::string&) { resume_scale_ = 1; });
}

void MobileServicesHost::on_destroy() {
  engine().scenes().scene_loaded.unsubscribe(loaded_token_);
  // If the host goes while an ad shows, the engine would otherwise stay at time scale 0.
  if (pausing_) engine().set_time_scale(resume_scale_);
  pausing_ = false;
}

namespace {

// Ends when the services next have something to do: the frame loop wakes
// for it.
engine::Sequence wake_after(double seconds) { co_await engine::wait_real_seconds(seconds); }

}  // namespace

void MobileServicesHost::update() {
  platform::MobileServices& services = platform::mobile_services();
  // The real time since they were last advanced: frames the loop slept
  // through count too.
  const double now = engine().time().unscaled_time;
  // A negative advanced_at_ means no advance has happened yet, so the first one uses the length of
  // the current frame.
  const double dt = advanced_at_ < 0 ? engine().time().unscaled_delta_time : now - advanced_at_;
  advanced_at_ = now;
  const std::int64_t local = engine().clock().now().to_seconds();
  services.advance(dt, local);
  pause_for_ads(services.ads().ad_showing());
  draw();
  const double due = services.seconds_until_due(local);
  // A running wake that ends no later than the due time is kept, since the update it causes works
  // out the next one. At now = 10 with due = 5, a wake at 12 stays and one at 20 is replaced by
  // one at 15. A due time of zero or infinity starts none.
  if (due > 0 && std::isfinite(due) && !(wake_.running() && wake_at_ <= now + due)) {
    wake_.stop();
    wake_at_ = now + due;
    wake_ = start_sequence(wake_after(due).named("services"));
  }
}

bool MobileServicesHost::idle() const {
  const double due = platform::mobile_services().seconds_until_due(engine().clock().now().to_seconds());
  if (due <= 0) return false;
  if (std::isinf(due)) return true;
  // Sleeping is fine only when a wake is set for the due time or earlier. The small margin absorbs
  // rounding, as the same moment is computed here from a later now and a shorter wait.
  return wake_.running() && wake_at_ <= engine().time().unscaled_time + due + 1e-9;
}

void MobileServicesHost::pause_for_ads(bool covering) {
  if (covering) {
    // Saved only on the first covered frame: on later ones the scale is already 0, and saving that
    // would leave the game frozen after the ad.
    if (!pausing_) resume_scale_ = engine().time().time_scale;
    pausing_ = true;
    // Held at 0 for as long as the ad shows: nothing under it plays on.
    engine().set_time_scale(0);
  } else if (pausing_) {
    pausing_ = false;
    engine().set_time_scale(resume_scale_);
  }
}

void MobileServicesHost::draw() {
  if (!desktop) return;
  const auto& open = desktop->open_ad();
  const Desktop::OpenAd* ad = open ? &*open : nullptr;
  // At most one panel receives the ad. The other gets null, which hides it.
  draw_interstitial(ad && ad->kind == Desktop::OpenAd::Kind::Interstitial ? ad : nullptr);
  draw_video(ad && ad->kind == Desktop::OpenAd::Kind::Video ? ad : nullptr);
  draw_banners();
}

namespace {

void write_card(GameObject* panel, const Desktop::OpenAd& ad) {
  const HouseAd& h = house_ad(ad.serial);
  const int network = ad.network == platform::AdNetwork::AdMob ? 0 : 1;
  set_picture(panel, "card", "ui/panel_light", kNetworkTint[network]);
  set_picture(panel, "card/picture", h.picture);
  if (GameObject* p = panel->find_child("card/picture")) p->transform().set_size({h.width, h.height});
  write(panel, "card/title", text(h.title), 64);
  write(panel, "card/line", text(h.line), 40);
  write(panel, "card/tag/text", text("ad_tag"), 30);
}

// Rounds up, so 4.2 seconds read as 5 and 0 appears only when the time is over. The tiny
// subtraction keeps a value a hair above 3 from showing as 4.
std::string whole_seconds(double s) { return std::to_string(static_cast<int>(std::ceil(s - 1e-9))); }

}  // namespace

void MobileServicesHost::draw_interstitial(const Desktop::OpenAd* ad) {
  show(interstitial, ad != nullptr);
  if (!ad || !interstitial) return;
  // Both panels share shown_serial_, so this relies on an interstitial and a video shown one after
  // the other having different serials. With equal ones the second card would keep its old
  // content.
  if (shown_serial_ != ad->serial) {
    shown_serial_ = ad->serial;
    write_card(interstitial, *ad);
    write(interstitial, "close/caption", text("close"), 38);
  }
  show(interstitial->find_child("wait"), !ad->closable());
  show(interstitial->find_child("close"), ad->closable());
  write(interstitial, "wait/seconds", whole_seconds(ad->seconds_left()), 56);
}

void MobileServicesHost::draw_video(const Desktop::OpenAd* ad) {
  show(video, ad != nullptr);
  if (!ad || !video) return;
  if (shown_serial_ != ad->serial) {
    shown_serial_ = ad->serial;
    write_card(video, *ad);
  }
  const bool done = ad->rewarded;
  std::string status = text(done ? "ad_reward_earned" : "ad_reward_in");
  // The countdown replaces the marker wherever the translation puts it. A text without the marker
  // is shown unchanged.
  if (const auto at = status.find("{0}"); at != std::string::npos) status.replace(at, 3, whole_seconds(ad->seconds_left()));
  write(video, "status", status, 40);
  write(video, "warning", done ? std::string() : text("ad_close_early"), 30);
  write(video, "close/caption", text(done ? "collect" : "close"), 38);
  if (GameObject* fill = video->find_child("bar/fill")) {
    const float f = static_cast<float>(std::min(1.0, ad->elapsed / Desktop::kVideoSeconds));
    fill->transform().set_size({1000 * f, 24});
    // The fill is placed by its centre, so it moves as it grows to hold the left end at -500. A
    // quarter of the way through it is 250 wide and centred at -375.
    fill->transform().set_local_position({-500 + 500 * f, 0, 0});
  }
}

void MobileServicesHost::draw_banners() {
  bool seen[2] = {false, false};
  for (const Desktop::BannerShown& b : desktop->banners()) {
    const int i = b.network == platform::AdNetwork::AdMob ? 0 : 1;
    GameObject* strip = banners[i];
    // Each network has one strip, so the first banner listed for it is drawn and further ones are
    // skipped.
    if (!strip || seen[i]) continue;
    seen[i] = true;
    // Screen units (960 x 540, y down from the top) to canvas units.
    const float w = static_cast<float>(b.width * 2), h = static_cast<float>(b.height * 2);
    // Canvas units are half a screen unit, with the origin at the centre and y up. A 320 by 50
    // banner at left 320, top 490 becomes 640 by 100 at x = 0, y = -490, touching the bottom edge
    // at -540.
    const float x = static_cast<float>(b.left * 2 - 960) + w / 2;
    float y = 540 - static_cast<float>(b.top * 2) - h / 2;
    // A tall window's canvas reaches beyond the screen's: a banner keeps to its edge.
    const float extra = (engine::canvas_size().y - engine::kBaseCanvasHeight) / 2;
    y += y > 0 ? extra : -extra;
    strip->transform().set_local_position({x, y, 0});
    strip->transform().set_size({w, h});
    if (banner_serial_[i] != b.serial) {
      banner_serial_[i] = b.serial;
      const HouseAd& ad = house_ad(b.serial);
      set_picture(strip, "picture", ad.picture);
      write(strip, "title", text(ad.title), 30);
      write(strip, "tag/text", text("ad_tag"), 18);
    }
    // The picture at the strip's left end, in its own shape, the title
    // beside it, the tag in the top right corner.
    const HouseAd& ad = house_ad(b.serial);
    // A strip 100 high leaves 76 for the picture, so one of 620 by 360 comes out about 131 wide.
    // The cap of 140 keeps a wide picture in a taller strip from crowding the title.
    const float ph = h - 24, pw = std::min(140.0f, ph * ad.width / ad.height);
    if (GameObject* p = strip->find_child("picture")) {
      p->transform().set_local_position({-w / 2 + 24 + pw / 2, -4, 0});
      p->transform().set_size({pw, ph});
    }
    if (GameObject* t = strip->find_child("tag")) t->transform().set_local_position({w / 2 - 62, h / 2 - 20, 0});
    if (GameObject* t = strip->find_child("title")) {
      t->transform().set_local_position({pw / 2 - 50, -8, 0});
      // This width and the centre above start the title 6 units right of the picture and end it
      // 130 short of the strip's right end, just clear of the tag.
      t->transform().set_size({w - pw - 160, h - 36});
    }
    show(strip, true);
  }
  for (int i = 0; i < 2; ++i)
    if (!seen[i]) show(banners[i], false);
}

// The desktop pointer may be null: the services are then still advanced and time still stops for
// ads, but nothing is drawn. The notification manager sits under the same root and so also
// survives scene loads.
MobileServicesHost* build_mobile_services(engine::Engine& engine, platform::DesktopMobileServices* desktop) {
  GameObject* root = engine.create(MobileServicesHost::kRootName);
  root->set_dont_destroy_on_load(true);
  root->add_component<engine::Canvas>()->sort_order = MobileServicesHost::kSortOrder;
  root->transform().set_size(engine::canvas_size());
  auto* host = root->add_component<MobileServicesHost>();
  host->desktop = desktop;
  host->banners[0] = build_banner(root, "Banner1", 0, host);
  host->banners[1] = build_banner(root, "Banner2", 1, host);
  host->interstitial = build_interstitial(root, host);
  host->video = build_video(root, host);
  engine.create("NotificationManager", root)->add_component<NotificationManager>();
  return host;
}

}  // namespace zorvi::game
