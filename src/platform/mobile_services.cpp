/*
 * Supplies do-nothing services until an implementation is installed, and queues ad events so that
 * listeners hear them outside the operation that raised them. Events enter by push and leave in
 * deliver, which takes the whole queue as one batch and puts ad events without a listener back at
 * the front. forget_view reaches both the queue and, through forgotten_, the batch being
 * delivered. The installed pointer is per thread: a thread that set none gets the do-nothing
 * services.
 */
#include "platform/mobile_services.h"

#include <limits>

#include <algorithm>
#include <string>
#include <type_traits>

#include "platform/log.h"

namespace zorvi::platform {

std::string_view network_name(AdNetwork network) {
  return network == AdNetwork::AdMob ? "AdMob" : "Audience Network";
}

std::string_view placement_name(AdPlacement placement) {
  return placement == AdPlacement::Default ? "default" : "achievements";
}

namespace {

// A device without any service: nothing is ready, nothing loads, no event.
class NoServices final : public MobileServices, AdService, PurchaseService, NotificationService {
 public:
  // One object plays all the services, so each accessor returns the object itself.
  AdService& ads() override { return *this; }
  PurchaseService& purchases() override { return *this; }
  NotificationService& notifications() override { return *this; }
  void show_toast(const std::string& text) override { log_line(LogLevel::Info, "toast (no services): " + text); }
  void advance(double, std::int64_t) override {}
  // The base class answers 0, which would ask for every frame; infinity lets the frame loop sleep.
  double seconds_until_due(std::int64_t) const override { return std::numeric_limits<double>::infinity(); }

  // Overrides the function of this name in both the ad and the notification service.
  void grant_consent() override {}
  bool admob_initialised() const override { return false; }
  void initialise_admob() override {}
  bool runtime_initialised() const override { return false; }
  void initialise_runtime() override {}
  bool audience_initialised() const override { return false; }
  bool interstitial_ready(AdNetwork) const override { return false; }
  void load_interstitial(AdNetwork) override {}
  void show_interstitial(AdNetwork) override {}
  bool rewarded_ready(AdPlacement) const override { return false; }
  void load_rewarded(AdPlacement) override {}
  void show_rewarded(AdPlacement) override {}
  bool ad_showing() const override { return false; }
  void show_banner() override {}
  void hide_banner() override {}
  void destroy_banner() override {}
  // Real ids start from 1, so 0 names no view.
  int create_banner_view(const std::string&, int, BannerViewListener*) override { return 0; }
  void load_banner_view(int) override {}
  void show_banner_view(int, double, double) override {}
  void dispose_banner_view(int) override {}
  double audience_screen_width() const override { return 0; }
  void set_ad_listener(AdListener*) override {}
  AdListener* ad_listener() const override { return nullptr; }
  void set_banner_listener(BannerListener*) override {}
  BannerListener* banner_listener() const override { return nullptr; }

  bool initialised() const override { return false; }
  std::vector<Product> catalogue() const override { return {}; }
  void set_listener(PurchaseListener*) override {}

  void initialise() override {}
  void cancel_all_pending() override {}
  void clear_delivered() override {}
  int schedule(std::int64_t, const NotificationContent&) override { return 0; }
};

thread_local MobileServices* g_installed = nullptr;

// These tests rest on the order of the alternatives in Event: 0 to 4 are ad events, 5 to 7 banner
// events, 8 to 11 view events. A new or moved alternative needs the numbers changed here.
bool is_ad_event(const AdEventQueue::Event& e) { return e.index() <= 4; }
bool is_banner_event(const AdEventQueue::Event& e) { return e.index() >= 5 && e.index() <= 7; }

}  // namespace

MobileServices& mobile_services() {
  static thread_local NoServices none;
  return g_installed ? *g_installed : none;
}

void set_mobile_services(MobileServices* services) { g_installed = services; }

// Gives 0 for events that belong to no view, which works as a mark because view ids start from 1.
static int view_of(const AdEventQueue::Event& e) {
  return std::visit(
      [](const auto& ev) {
        using T = std::decay_t<decltype(ev)>;
        if constexpr (std::is_same_v<T, AdEventQueue::ViewLoaded> || std::is_same_v<T, AdEventQueue::ViewFailed> ||
                      std::is_same_v<T, AdEventQueue::ViewImpression> || std::is_same_v<T, AdEventQueue::ViewClicked>)
          return ev.view;
        else
          return 0;
      },
      e);
}

void AdEventQueue::forget_view(int view) {
  // During a delivery the view's events may sit in the batch that deliver took out of queue_,
  // where the erase below cannot reach them, so the id is noted for deliver to skip.
  if (delivering_) forgotten_.push_back(view);
  std::erase_if(queue_, [view](const Event& e) { return view_of(e) == view; });
}

void AdEventQueue::deliver(AdListener* ads, BannerListener* banner) {
  std::deque<Event> now;
  // Handlers may push while the loop runs; with the batch swapped out, their events land in the
  // emptied queue_ and do not disturb the iteration.
  now.swap(queue_);
  std::deque<Event> held;
  delivering_ = true;
  forgotten_.clear();
  for (Event& e : now) {
    // Checked anew for each event, since an earlier handler may have forgotten the view. If view 3
    // has a loaded and a clicked event queued and its loaded handler calls forget_view(3), the
    // clicked event is skipped and its listener pointer is not used.
    if (const int view = view_of(e); view != 0 && std::find(forgotten_.begin(), forgotten_.end(), view) != forgotten_.end())
      continue;
    if (is_ad_event(e) && !ads) {
      held.push_back(std::move(e));
      continue;
    }
    if (is_banner_event(e) && !banner) continue;
    // The checks above have sorted out ad and banner events with a null listener, so the branches
    // use the pointers directly. View events carry their own listener.
    std::visit(
        [&](auto& ev) {
          using T = std::decay_t<decltype(ev)>;
          if constexpr (std::is_same_v<T, InterstitialClosed>) ads->on_interstitial_closed(ev.network);
          else if constexpr (std::is_same_v<T, InterstitialFailed>) ads->on_interstitial_failed(ev.network, ev.error);
          else if constexpr (std::is_same_v<T, Rewarded>) ads->on_rewarded(ev.placement);
          else if constexpr (std::is_same_v<T, RewardedClosed>) ads->on_rewarded_closed(ev.placement);
          else if constexpr (std::is_same_v<T, RewardedFailed>) ads->on_rewarded_failed(ev.placement, ev.error);
          else if constexpr (std::is_same_v<T, BannerLoaded>) banner->on_banner_loaded();
          else if constexpr (std::is_same_v<T, BannerFailed>) banner->on_banner_failed(ev.error);
          else if constexpr (std::is_same_v<T, BannerClosed>) banner->on_banner_closed();
          else if constexpr (std::is_same_v<T, ViewLoaded>) ev.listener->on_view_loaded(ev.view);
          else if constexpr (std::is_same_v<T, ViewFailed>) ev.listener->on_view_failed(ev.view, ev.error);
          else if constexpr (std::is_same_v<T, ViewImpression>) ev.listener->on_view_impression(ev.view);
          else ev.listener->on_view_clicked(ev.view);  // ViewClicked
        },
        e);
  }
  delivering_ = false;
  // Held events go before what the handlers raised meanwhile.
  while (held.size() > kHeldLimit) {
    // The front is the oldest: of 66 held events the first two go and 64 stay.
    log_line(LogLevel::Warning, "ads: an event held for a listener was dropped (too many held)");
    held.pop_front();
  }
  // Walking backwards while pushing to the front keeps the order: held A, B before a queued C goes
  // B, C and then A, B, C.
  for (auto it = held.rbegin(); it != held.rend(); ++it) queue_.push_front(std::move(*it));
}

}  // namespace zorvi::platform
