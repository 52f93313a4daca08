#pragma once
// The mobile services: the two ad networks (interstitials, rewarded videos,
// banners, consent, their events), the purchase service, local
// notifications and the short native toast, behind one narrow interface.
//
//   platform::MobileServices& s = platform::mobile_services();
//   if (s.ads().interstitial_ready(platform::AdNetwork::AdMob)) s.ads().show_interstitial(platform::AdNetwork::AdMob);
//
// The app installs one implementation for the run (set_mobile_services):
// the desktop stand-in with our own house ads (mobile_services_desktop.h),
// or, in tests, the scripted one (mobile_services_scripted.h). Until one is
// installed every call answers as a device without any service would:
// nothing is ever ready, nothing loads, no event comes.
//
// Events. Everything runs on the main thread. An implementation never calls
// a listener from inside one of its own operations: the events it raises are
// queued and delivered by advance(), which the game calls once a frame. An
// ad event raised while no ad listener is attached is held and delivered to
// the next one that attaches (a video that ends during a scene change still
// reaches the manager of the new scene); banner and banner-view events
// without a listener are dropped.
//
// Time. advance() is given the real seconds of the frame and the local
// time as seconds since 1970-01-01 00:00:00 of the local calendar (the
// runtime clock's DateTime::to_seconds); notification triggers use the same
// measure.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvi::platform {

// The two networks, numbered as the game's interstitial choice numbers them.
enum class AdNetwork { AudienceNetwork = 0, AdMob = 1 };
// The two placements of rewarded videos.
enum class AdPlacement { Default, Achievements };

std::string_view network_name(AdNetwork network);
std::string_view placement_name(AdPlacement placement);

// The events of interstitials and rewarded videos. Rewarded videos are the
// first network's only.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void on_interstitial_closed(AdNetwork network) = 0;
  virtual void on_interstitial_failed(AdNetwork network, const std::string& error) = 0;
  // The viewer earned the reward (the video still shows).
  virtual void on_rewarded(AdPlacement placement) = 0;
  virtual void on_rewarded_closed(AdPlacement placement) = 0;
  virtual void on_rewarded_failed(AdPlacement placement, const std::string& error) = 0;
};

// The first network's banner.
class BannerListener {
 public:
  virtual ~BannerListener() = default;
  virtual void on_banner_loaded() = 0;
  virtual void on_banner_failed(const std::string& error) = 0;
  virtual void on_banner_closed() = 0;
};

// A banner view of the second network. It must outlive the view (dispose
// the view before the listener goes).
class BannerViewListener {
 public:
  virtual ~BannerViewListener() = default;
  virtual void on_view_loaded(int view) = 0;
  virtual void on_view_failed(int view, const std::string& error) = 0;
  virtual void on_view_impression(int view) = 0;
  virtual void on_view_clicked(int view) = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // Consent and start-up.
  virtual void grant_consent() = 0;
  virtual bool admob_initialised() const = 0;
  virtual void initialise_admob() = 0;
  virtual bool runtime_initialised() const = 0;
  virtual void initialise_runtime() = 0;
  virtual bool audience_initialised() const = 0;

  // Interstitials, at the default placement. A load's failure arrives as
  // on_interstitial_failed; a shown ad's closing as on_interstitial_closed.
  virtual bool interstitial_ready(AdNetwork network) const = 0;
  virtual void load_interstitial(AdNetwork network) = 0;
  virtual void show_interstitial(AdNetwork network) = 0;

  // Rewarded videos of the first network.
  virtual bool rewarded_ready(AdPlacement placement) const = 0;
  virtual void load_rewarded(AdPlacement placement) = 0;
  virtual void show_rewarded(AdPlacement placement) = 0;

  // Whether an interstitial or a video covers the screen now. Nothing else
  // is shown while one does.
  virtual bool ad_showing() const = 0;

  // The first network's banner: standard size, top right.
  virtual void show_banner() = 0;
  virtual void hide_banner() = 0;
  virtual void destroy_banner() = 0;

  // Banner views of the second network (height in its units; ids from 1).
  virtual int create_banner_view(const std::string& placement_id, int height, BannerViewListener* listener) = 0;
  virtual void load_banner_view(int view) = 0;
  virtual void show_banner_view(int view, double x, double y) = 0;
  virtual void dispose_banner_view(int view) = 0;
  // The screen's width in the units of show_banner_view's position.
  virtual double audience_screen_width() const = 0;

  // One listener of each kind (nullptr detaches). Not owned.
  virtual void set_ad_listener(AdListener* listener) = 0;
  virtual AdListener* ad_listener() const = 0;
  virtual void set_banner_listener(BannerListener* listener) = 0;
  virtual BannerListener* banner_listener() const = 0;
};

struct Product {
  std::string id;
  std::string name;
};

class PurchaseListener {
 public:
  virtual ~PurchaseListener() = default;
  virtual void on_purchase_completed(const Product& product) = 0;
  virtual void on_purchase_failed(const Product& product) = 0;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;
  virtual bool initialised() const = 0;
  // The catalogue, in its order.
  virtual std::vector<Product> catalogue() const = 0;
  virtual void set_listener(PurchaseListener* listener) = 0;
};

struct NotificationContent {
  std::string title;
  std::string body;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void grant_consent() = 0;
  virtual void initialise() = 0;
  virtual bool initialised() const = 0;
  virtual void cancel_all_pending() = 0;
  virtual void clear_delivered() = 0;
  // A one-shot notification at a local time (seconds as above); its id.
  virtual int schedule(std::int64_t trigger_local_seconds, const NotificationContent& content) = 0;
  // The changes made from begin_changes() to end_changes() are kept as one:
  // a service that stores them writes them once, at the end (a write to the
  // disk each costs a wait on it). Others need do nothing.
  virtual void begin_changes() {}
  virtual void end_changes() {}
};

class MobileServices {
 public:
  virtual ~MobileServices() = default;
  virtual AdService& ads() = 0;
  virtual PurchaseService& purchases() = 0;
  virtual NotificationService& notifications() = 0;
  // The short native toast.
  virtual void show_toast(const std::string& text) = 0;
  // Once a frame: time passes for the services and their events are
  // delivered.
  virtual void advance(double real_seconds, std::int64_t local_seconds) = 0;
  // Real seconds advance() can wait without anything of the services coming
  // late: 0 while it is wanted in every frame, the time until a load
  // completes or a notification falls due, infinity while nothing is under
  // way (the frame loop then sleeps while nothing else moves).
  virtual double seconds_until_due(std::int64_t /*local_seconds*/) const { return 0; }
};

// The installed services (per thread), or the built-in ones with nothing.
MobileServices& mobile_services();
// Not owned; nullptr goes back to the built-in ones.
void set_mobile_services(MobileServices* services);

// The queue of ad events both implementations use: events wait here until
// delivered, and ad events wait for a listener.
class AdEventQueue {
 public:
  struct InterstitialClosed { AdNetwork network; };
  struct InterstitialFailed { AdNetwork network; std::string error; };
  struct Rewarded { AdPlacement placement; };
  struct RewardedClosed { AdPlacement placement; };
  struct RewardedFailed { AdPlacement placement; std::string error; };
  struct BannerLoaded {};
  struct BannerFailed { std::string error; };
  struct BannerClosed {};
  struct ViewLoaded { BannerViewListener* listener; int view; };
  struct ViewFailed { BannerViewListener* listener; int view; std::string error; };
  struct ViewImpression { BannerViewListener* listener; int view; };
  struct ViewClicked { BannerViewListener* listener; int view; };
  using Event = std::variant<InterstitialClosed, InterstitialFailed, Rewarded, RewardedClosed, RewardedFailed,
                             BannerLoaded, BannerFailed, BannerClosed, ViewLoaded, ViewFailed, ViewImpression,
                             ViewClicked>;
  // Ad events held for a listener beyond this many are dropped, oldest first.
  static constexpr std::size_t kHeldLimit = 64;

  void push(Event e) { queue_.push_back(std::move(e)); }
  // Drops the pending events of a banner view (it was disposed).
  void forget_view(int view);
  // Delivers what is queued, in order: ad events to `ads` (held when it is
  // nullptr), banner events to `banner` (dropped when nullptr), view events
  // to their listener. Events raised by the handlers wait for the next call.
  void deliver(AdListener* ads, BannerListener* banner);
  std::size_t size() const { return queue_.size(); }

 private:
  std::deque<Event> queue_;
  std::vector<int> forgotten_;  // views disposed while delivering
  bool delivering_ = false;
};

}  // namespace zorvi::platform
