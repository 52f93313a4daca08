/*
 * Simulates two ad networks on a clock that the caller drives through advance(). Load calls only
 * start a countdown in a slot; advance() runs the countdowns, turns each finished one into ready
 * or failed, and queues the outcome in events_. Showing an interstitial or video uses up its ready
 * slot and fills open_, which the two kinds share, until close_open_ad() empties it. Banners stay
 * in place instead, and banners() works out their rectangles from the current state. Closes,
 * clicks and load results are all queued and handed on at the end of advance(), so nothing is
 * delivered without that call.
 */
#include "platform/mobile_services_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/log.h"

namespace zorvi::platform {
namespace {

constexpr const char* kNoFill = "No fill";
constexpr const char* kNoPlacement = "No placement id";

// Any network other than AdMob gets index 0, so a further enumerator would share that slot; the
// two-element arrays rely on this.
std::size_t index_of(AdNetwork n) { return n == AdNetwork::AdMob ? 1 : 0; }
std::size_t index_of(AdPlacement p) { return p == AdPlacement::Default ? 0 : 1; }

void say(const std::string& line) { log_line(LogLevel::Info, "ads: " + line); }

}  // namespace

// A remainder within kTimeSlack counts as zero, in step with closable() and the reward test in
// advance(). An interstitial at 1.25 s has 1.75 s left; a video at 4.9999995 s has 0.
double DesktopMobileServices::OpenAd::seconds_left() const {
  const double end = kind == Kind::Video ? kVideoSeconds : kInterstitialClosableAfter;
  return end - elapsed <= kTimeSlack ? 0.0 : end - elapsed;
}

// notifier_ is declared before notifications_ in the class, so it is already set when its raw
// pointer is passed on, and it is destroyed after notifications_. Swapping the two declarations
// would break both.
DesktopMobileServices::DesktopMobileServices(SettingsStore& store, std::function<std::int64_t()> now,
                                             std::unique_ptr<DesktopNotifier> notifier, DesktopAdConfig config)
    : config_(std::move(config)), notifier_(std::move(notifier)), notifications_(store, std::move(now), notifier_.get()) {}

DesktopMobileServices::~DesktopMobileServices() = default;

DesktopAdConfig DesktopMobileServices::config_from_environment() {
  DesktopAdConfig c;
  if (const char* v = std::getenv("ZORVI_AD_NO_FILL")) {
    const std::string_view which = v;
    // The match is exact: "admob" leaves the second network filling, and an unset variable or any
    // other text leaves both filling.
    c.admob_fills = which != "admob" && which != "both";
    c.audience_fills = which != "audience" && which != "both";
  }
  return c;
}

// The flag is read when a load completes, so a change also decides loads already under way; slots
// already Ready keep their ad.
void DesktopMobileServices::set_fills(AdNetwork network, bool on) {
  (network == AdNetwork::AdMob ? config_.admob_fills : config_.audience_fills) = on;
}

bool DesktopMobileServices::fills(AdNetwork network) const {
  return network == AdNetwork::AdMob ? config_.admob_fills : config_.audience_fills;
}

void DesktopMobileServices::show_toast(const std::string& text) {
  if (toast_sink)
    toast_sink(text);
  else
    say("toast: " + text);
}

void DesktopMobileServices::start_load(Slot& slot) {
  if (slot.state != Slot::State::Empty) return;  // loading or loaded already
  slot.state = Slot::State::Loading;
  slot.left = config_.load_seconds;
}

// Leaves the state at Loading, so the caller must set Ready or Empty at once or the same load
// completes again next step. With 0.5 s left and steps of 0.2 s, the third step completes it.
bool DesktopMobileServices::completes(Slot& slot, double dt) {
  if (slot.state != Slot::State::Loading) return false;
  slot.left -= dt;
  return slot.left <= 0;
}

bool DesktopMobileServices::refuse_while_showing(const char* what) const {
  if (!open_) return false;
  say(std::string(what) + " not shown: another ad is showing");
  return true;
}

bool DesktopMobileServices::interstitial_ready(AdNetwork n) const {
  return interstitials_[index_of(n)].state == Slot::State::Ready;
}

void DesktopMobileServices::load_interstitial(AdNetwork n) { start_load(interstitials_[index_of(n)]); }

void DesktopMobileServices::show_interstitial(AdNetwork n) {
  Slot& slot = interstitials_[index_of(n)];
  // Readiness is tested first, so only an ad that could have been shown logs a refusal. A refused
  // ad stays Ready for a later call.
  if (slot.state != Slot::State::Ready || refuse_while_showing("interstitial")) return;
  // Emptied on showing rather than on closing, so the next ad can be loaded while this one is
  // still open.
  slot.state = Slot::State::Empty;
  open_ = OpenAd{OpenAd::Kind::Interstitial, n, AdPlacement::Default, 0, false, ++serial_};
}

bool DesktopMobileServices::rewarded_ready(AdPlacement p) const {
  return videos_[index_of(p)].state == Slot::State::Ready;
}

void DesktopMobileServices::load_rewarded(AdPlacement p) { start_load(videos_[index_of(p)]); }

void DesktopMobileServices::show_rewarded(AdPlacement p) {
  Slot& slot = videos_[index_of(p)];
  if (slot.state != Slot::State::Ready || refuse_while_showing("video")) return;
  slot.state = Slot::State::Empty;
  open_ = OpenAd{OpenAd::Kind::Video, AdNetwork::AdMob, p, 0, false, ++serial_};
}

bool DesktopMobileServices::close_open_ad() {
  if (!open_ || !open_->closable()) return false;
  // Copied because reset() destroys the ad that the event is then built from. The event waits for
  // the next advance(), when ad_showing() is already false.
  const OpenAd ad = *open_;
  open_.reset();
  if (ad.kind == OpenAd::Kind::Interstitial)
    events_.push(AdEventQueue::InterstitialClosed{ad.network});
  else
    events_.push(AdEventQueue::RewardedClosed{ad.placement});
  return true;
}

void DesktopMobileServices::show_banner() {
  if (banner_.state == Slot::State::Ready) {
    banner_visible_ = true;
    return;
  }
  banner_visible_ = true;  // shown as soon as it has loaded
  start_load(banner_);
}

// The slot is untouched: a load under way goes on, and a loaded banner can be shown again without
// loading.
void DesktopMobileServices::hide_banner() { banner_visible_ = false; }

void DesktopMobileServices::destroy_banner() {
  // Also drops a load under way, which then reports neither success nor failure.
  banner_ = {};
  banner_visible_ = false;
}

// Ids start at 1 and are not reused, which leaves 0 in BannerShown::view for the first network's
// strip. The listener may be null, and the view then queues no events.
int DesktopMobileServices::create_banner_view(const std::string& placement_id, int height, BannerViewListener* listener) {
  const int id = next_view_++;
  View v;
  v.placement = placement_id;
  v.height = height;
  v.listener = listener;
  views_[id] = v;
  return id;
}

void DesktopMobileServices::load_banner_view(int view) {
  if (auto it = views_.find(view); it != views_.end()) start_load(it->second.slot);
}

void DesktopMobileServices::show_banner_view(int view, double x, double y) {
  auto it = views_.find(view);
  // Unlike show_banner(), a call before the view is Ready is not remembered and must be repeated
  // after loading.
  if (it == views_.end() || it->second.slot.state != Slot::State::Ready) return;
  View& v = it->second;
  // Only the first showing queues an impression; later calls just move the view and give it a new
  // serial.
  const bool first = !v.shown;
  v.shown = true;
  v.x = x;
  v.y = y;
  v.serial = ++serial_;
  if (first && v.listener) events_.push(AdEventQueue::ViewImpression{v.listener, view});
}

void DesktopMobileServices::dispose_banner_view(int view) {
  views_.erase(view);
  events_.forget_view(view);
}

void DesktopMobileServices::click_banner_view(int view) {
  auto it = views_.find(view);
  if (it != views_.end() && it->second.shown && it->second.listener)
    events_.push(AdEventQueue::ViewClicked{it->second.listener, view});
}

std::vector<DesktopMobileServices::BannerShown> DesktopMobileServices::banners() const {
  std::vector<BannerShown> out;
  const double right = kScreenWidth - kRightInset;
  if (banner_visible_ && banner_.state == Slot::State::Ready)
    out.push_back({AdNetwork::AdMob, right - kBannerWidth, 0, kBannerWidth, kBannerHeight, 0, banner_serial_});
  for (const auto& [id, v] : views_) {
    if (!v.shown) continue;
    // The right end is 960 - 80 = 880 and the leftmost start 560. So x = 100 gives left 560 and
    // width 320, x = 600 gives width 280, and x = 900 gives left 880 and width 0.
    const double left = std::min(right, std::max(v.x, right - kBannerWidth));
    out.push_back({AdNetwork::AudienceNetwork, left, v.y, right - left, double(v.height), id, v.serial});
  }
  return out;
}

// Takes the smallest of the running loads and the next notification, or infinity when there is
// neither. Loads with 0.5 s and 0.2 s left and a notification 10 s away give 0.2.
double DesktopMobileServices::seconds_until_due(std::int64_t local_seconds) const {
  // An open ad counts down on the screen; events wait to be delivered.
  if (open_ || events_.size() > 0) return 0;
  double due = std::numeric_limits<double>::infinity();
  auto loading = [&due](const Slot& s) {
    if (s.state == Slot::State::Loading) due = std::min(due, std::max(0.0, s.left));
  };
  for (const Slot& s : interstitials_) loading(s);
  for (const Slot& s : videos_) loading(s);
  loading(banner_);
  for (const auto& [id, v] : views_) loading(v.slot);
  const std::int64_t next = notifications_.next_due();
  // The maximum value means no notification is waiting. It is tested before the subtraction, which
  // could otherwise overflow for a negative local time.
  if (next != std::numeric_limits<std::int64_t>::max())
    due = std::min(due, next <= local_seconds ? 0.0 : static_cast<double>(next - local_seconds));
  return due;
}

void DesktopMobileServices::advance(double dt, std::int64_t local_seconds) {
  running_ += dt;
  for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::AudienceNetwork}) {
    Slot& slot = interstitials_[index_of(n)];
    if (!completes(slot, dt)) continue;
    if (fills(n)) {
      slot.state = Slot::State::Ready;
    } else {
      // Back to Empty before the failure is delivered, so a listener can ask for a new load at
      // once; start_load() ignores a slot that is still Loading.
      slot.state = Slot::State::Empty;
      events_.push(AdEventQueue::InterstitialFailed{n, kNoFill});
    }
  }
  for (AdPlacement p : {AdPlacement::Default, AdPlacement::Achievements}) {
    Slot& slot = videos_[index_of(p)];
    if (!completes(slot, dt)) continue;
    if (fills(AdNetwork::AdMob)) {
      slot.state = Slot::State::Ready;
    } else {
      slot.state = Slot::State::Empty;
      events_.push(AdEventQueue::RewardedFailed{p, kNoFill});
    }
  }
  if (completes(banner_, dt)) {
    if (fills(AdNetwork::AdMob)) {
      banner_.state = Slot::State::Ready;
      banner_serial_ = ++serial_;
      events_.push(AdEventQueue::BannerLoaded{});
    } else {
      banner_ = {};
      // A failure also withdraws the wish to be visible, so show_banner() has to be called again.
      banner_visible_ = false;
      events_.push(AdEventQueue::BannerFailed{kNoFill});
    }
  }
  for (auto& [id, v] : views_) {
    if (!completes(v.slot, dt)) continue;
    // A view with an empty placement fails even while its network fills, and with its own error
    // text.
    if (!v.placement.empty() && fills(AdNetwork::AudienceNetwork)) {
      v.slot.state = Slot::State::Ready;
      if (v.listener) events_.push(AdEventQueue::ViewLoaded{v.listener, id});
    } else {
      v.slot.state = Slot::State::Empty;
      if (v.listener) events_.push(AdEventQueue::ViewFailed{v.listener, id, v.placement.empty() ? kNoPlacement : kNoFill});
    }
  }
  if (open_) {
    open_->elapsed += dt;
    // The rewarded flag keeps the reward to one per video, however long it stays open afterwards.
    // The slack lets fifty steps of 0.1 s count as 5 s even if their sum falls just short.
    if (open_->kind == OpenAd::Kind::Video && !open_->rewarded && open_->elapsed >= kVideoSeconds - kTimeSlack) {
      open_->rewarded = true;
      events_.push(AdEventQueue::Rewarded{open_->placement});
    }
  }
  notifications_.advance(local_seconds);
  // Comes after the loops, so views that a listener creates or disposes of here do not change
  // views_ while it is being walked.
  events_.deliver(ad_listener_, banner_listener_);
}

}  // namespace zorvi::platform
