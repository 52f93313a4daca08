/*
 * Stands in for the mobile services in tests, with no clock: advance() ignores both its arguments.
 * Ad operations are written to calls before any check, so refused requests are recorded too. Loads
 * collect in loads_ until the next advance() answers them from the Answer fields, queues the
 * events and delivers them together with those the test caused. Purchase outcomes have a queue of
 * their own and go to their listener after the ad events.
 */
#include "platform/mobile_services_scripted.h"

#include <algorithm>

namespace zorvi::platform {

void ScriptedNotifications::cancel_all_pending() {
  // Counts calls, not notifications: cancelling three pending ones adds 1, and cancelling none
  // adds 0.
  if (!pending.empty()) ++cancelled;
  pending.clear();
}

int ScriptedNotifications::schedule(std::int64_t at, const NotificationContent& content) {
  const int id = next_++;
  pending.push_back({id, at, content});
  return id;
}

// Plain prefix matching, so "show_banner" also counts "show_banner_view 1 0 0", and an empty
// prefix counts every call. substr() clips at the end of calls shorter than the prefix.
int ScriptedMobileServices::count(std::string_view prefix) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [prefix](const std::string& c) {
    return std::string_view(c).substr(0, prefix.size()) == prefix;
  }));
}

// Leaves the video open. Call it before close_ad() to have the reward queued ahead of the closed
// event; a second call, or one with an interstitial open, does nothing.
void ScriptedMobileServices::finish_video() {
  if (!open_ || !open_->video || open_->rewarded) return;
  open_->rewarded = true;
  events_.push(AdEventQueue::Rewarded{open_->placement});
}

// There is no minimum showing time here: an interstitial closes at once, and a video closed
// without finish_video() brings no reward.
bool ScriptedMobileServices::close_ad() {
  if (!open_) return false;
  const Open o = *open_;
  open_.reset();
  if (o.video)
    events_.push(AdEventQueue::RewardedClosed{o.placement});
  else
    events_.push(AdEventQueue::InterstitialClosed{o.network});
  return true;
}

void ScriptedMobileServices::complete_purchase(const Product& p) { purchases_.emplace_back(true, p); }
void ScriptedMobileServices::fail_purchase(const Product& p) { purchases_.emplace_back(false, p); }

void ScriptedMobileServices::initialise_admob() {
  calls.emplace_back("initialise_admob");
  admobInitialised_ = true;
}

void ScriptedMobileServices::initialise_runtime() {
  calls.emplace_back("initialise_runtime");
  runtimeInitialised_ = true;
}

// Repeated calls are not merged: two calls before an advance() queue two loads, and with fills off
// that gives two failure events.
void ScriptedMobileServices::load_interstitial(AdNetwork n) {
  calls.push_back("load_interstitial " + std::string(network_name(n)));
  loads_.push_back({Load::Interstitial, n});
}

void ScriptedMobileServices::show_interstitial(AdNetwork n) {
  calls.push_back("show_interstitial " + std::string(network_name(n)));
  // When another ad is open the ready flag is kept, so the same ad can be shown after close_ad().
  if (!interstitialReady_[index(n)] || open_) return;
  interstitialReady_[index(n)] = false;
  open_ = Open{false, n, AdPlacement::Default, false};
}

void ScriptedMobileServices::load_rewarded(AdPlacement p) {
  calls.push_back("load_rewarded " + std::string(placement_name(p)));
  loads_.push_back({Load::Video, AdNetwork::AdMob, p});
}

void ScriptedMobileServices::show_rewarded(AdPlacement p) {
  calls.push_back("show_rewarded " + std::string(placement_name(p)));
  if (!videoReady_[index(p)] || open_) return;
  videoReady_[index(p)] = false;
  open_ = Open{true, AdNetwork::AdMob, p, false};
}

void ScriptedMobileServices::show_banner() {
  calls.emplace_back("show_banner");
  bannerVisible_ = true;
  // bannerLoaded_ is set only in advance(), so the queue has to be searched to keep repeated calls
  // from asking for a second load.
  const bool loading = std::any_of(loads_.begin(), loads_.end(), [](const PendingLoad& l) { return l.kind == Load::Banner; });
  if (!bannerLoaded_ && !loading) loads_.push_back({Load::Banner});
}

void ScriptedMobileServices::hide_banner() {
  calls.emplace_back("hide_banner");
  bannerVisible_ = false;
}

void ScriptedMobileServices::destroy_banner() {
  calls.emplace_back("destroy_banner");
  bannerVisible_ = false;
  bannerLoaded_ = false;
}

int ScriptedMobileServices::create_banner_view(const std::string& placement_id, int height, BannerViewListener* l) {
  calls.push_back("create_banner_view " + placement_id + " " + std::to_string(height));
  const int id = nextView_++;
  views_.push_back({id, ViewState{l, placement_id}});
  return id;
}

void ScriptedMobileServices::load_banner_view(int view) {
  calls.push_back("load_banner_view " + std::to_string(view));
  loads_.push_back({Load::View, AdNetwork::AudienceNetwork, AdPlacement::Default, view});
}

void ScriptedMobileServices::show_banner_view(int view, double x, double y) {
  // The casts cut the fraction off towards zero, so x = 12.9 is recorded as 12.
  calls.push_back("show_banner_view " + std::to_string(view) + " " + std::to_string(static_cast<int>(x)) + " " +
                  std::to_string(static_cast<int>(y)));
  for (auto& [id, v] : views_)
    if (id == view && v.loaded) v.shown = true;
}

// A load still waiting for this view stays in loads_, but advance() then finds no view with its id
// and gives no answer.
void ScriptedMobileServices::dispose_banner_view(int view) {
  calls.push_back("dispose_banner_view " + std::to_string(view));
  std::erase_if(views_, [view](const auto& v) { return v.first == view; });
  events_.forget_view(view);
}

void ScriptedMobileServices::advance(double, std::int64_t) {
  std::vector<PendingLoad> loads;
  // Takes the whole batch and leaves loads_ empty, so a load that a listener asks for during
  // deliver() waits for the next advance().
  loads.swap(loads_);
  for (const PendingLoad& l : loads) {
    switch (l.kind) {
      case Load::Interstitial: {
        const Answer& a = l.network == AdNetwork::AdMob ? admob : audience;
        if (a.fills)
          interstitialReady_[index(l.network)] = true;
        else
          events_.push(AdEventQueue::InterstitialFailed{l.network, a.error});
        break;
      }
      case Load::Video:
        if (video.fills)
          videoReady_[index(l.placement)] = true;
        else
          events_.push(AdEventQueue::RewardedFailed{l.placement, video.error});
        break;
      case Load::Banner:
        if (banner.fills) {
          bannerLoaded_ = true;
          events_.push(AdEventQueue::BannerLoaded{});
        } else {
          bannerVisible_ = false;
          events_.push(AdEventQueue::BannerFailed{banner.error});
        }
        break;
      case Load::View:
        for (auto& [id, v] : views_) {
          if (id != l.view || !v.listener) continue;
          // An empty placement fails whatever view.fills says, with a fixed text instead of
          // view.error.
          if (view.fills && !v.placement.empty()) {
            v.loaded = true;
            events_.push(AdEventQueue::ViewLoaded{v.listener, id});
          } else {
            events_.push(AdEventQueue::ViewFailed{v.listener, id, v.placement.empty() ? "No placement id" : view.error});
          }
        }
        break;
    }
  }
  events_.deliver(adListener_, bannerListener_);
  std::vector<std::pair<bool, Product>> bought;
  // Swapped out before the listener runs: a purchase queued from its callback would otherwise grow
  // the vector being walked and invalidate the loop. It is reported at the next advance() instead.
  bought.swap(purchases_);
  for (const auto& [ok, product] : bought) {
    // With no listener set the outcome is dropped, not kept for later, so set the listener before
    // advancing.
    if (!purchaseListener_) continue;
    if (ok)
      purchaseListener_->on_purchase_completed(product);
    else
      purchaseListener_->on_purchase_failed(product);
  }
}

}  // namespace zorvi::platform
