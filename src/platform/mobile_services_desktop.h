#pragma once
// The mobile services on the desktop: house ads of our own from two
// stand-in networks, no products for sale, local notifications through the
// desktop's notification service, and the toast through a sink the app sets.
//
// The ads. Each network loads an interstitial in `load_seconds` of real time
// (the first network also a video at each of its two placements and the
// banner); a network set not to fill answers every load with a failure
// ("No fill") instead. What is shown, the panels of the game draw (see
// scenes/ad_panels.h); they ask open_ad() and banners() and pass on the
// player's close and click:
//   - an interstitial covers the window and can be closed once it has shown
//     for 3 s (on_interstitial_closed);
//   - a video counts down 5 s; when it runs out the reward is earned
//     (on_rewarded) and its close then pays; closed before that, only
//     on_rewarded_closed comes (no reward);
//   - the first network's banner is a strip of 320 x 50 at the top right,
//     leaving the corner itself (kRightInset) to the table's trump badge; a
//     banner view of the second network is shown where it is told, 50 high,
//     no further left than the first network's strip and to the same right
//     end. Positions are in units of a screen 960 wide and 540 high, y from
//     the top (half the canvas units).
// While one full-screen ad shows, another is not shown (logged).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mobile_services.h"
#include "platform/notifications.h"
#include "platform/settings_store.h"

namespace zorvi::platform {

struct DesktopAdConfig {
  bool admob_fills = true;
  bool audience_fills = true;
  double load_seconds = 0.5;  // real seconds a load takes
  double audience_start_seconds = 0.2;  // until the second network reports itself initialised
  std::vector<Product> catalogue;       // nothing for sale
};

class DesktopMobileServices final : public MobileServices, AdService, PurchaseService {
 public:
  static constexpr double kInterstitialClosableAfter = 3;  // real seconds
  static constexpr double kVideoSeconds = 5;               // real seconds
  static constexpr double kScreenWidth = 960;
  static constexpr double kScreenHeight = 540;
  static constexpr double kBannerWidth = 320;
  static constexpr double kBannerHeight = 50;
  static constexpr double kRightInset = 80;  // the corner the banners leave free
  static constexpr double kTimeSlack = 1e-6;  // frame steps summed are not exact

  // `now` gives the local time in seconds; `notifier` may be nullptr (the
  // notifications are then only logged when due).
  DesktopMobileServices(SettingsStore& store, std::function<std::int64_t()> now,
                        std::unique_ptr<DesktopNotifier> notifier, DesktopAdConfig config = {});
  ~DesktopMobileServices() override;

  // ZORVI_AD_NO_FILL=admob|audience|both: that network never fills.
  static DesktopAdConfig config_from_environment();

  void set_fills(AdNetwork network, bool fills);
  // Where the native toast goes (the app shows it on the runtime's toast).
  std::function<void(const std::string&)> toast_sink;

  // --- what the panels draw ---------------------------------------------
  struct OpenAd {
    enum class Kind { Interstitial, Video };
    Kind kind = Kind::Interstitial;
    AdNetwork network = AdNetwork::AdMob;
    AdPlacement placement = AdPlacement::Default;  // videos
    double elapsed = 0;                            // real seconds shown
    bool rewarded = false;                         // a video that ran out
    int serial = 0;                                // counts the ads shown: picks the house ad
    bool closable() const { return kind == Kind::Video || elapsed >= kInterstitialClosableAfter - kTimeSlack; }
    double seconds_left() const;  // to the close (interstitial) or the reward (video); 0 after
  };
  const std::optional<OpenAd>& open_ad() const { return open_; }
  // The player's close: an interstitial only once closable; a video at any
  // moment. Returns whether the ad closed.
  bool close_open_ad();

  struct BannerShown {
    AdNetwork network = AdNetwork::AdMob;
    double left = 0, top = 0, width = 0, height = 0;  // screen units, y from the top
    int view = 0;                                      // a view of the second network
    int serial = 0;
  };
  std::vector<BannerShown> banners() const;
  // The player clicks a banner view.
  void click_banner_view(int view);

  // --- MobileServices ---------------------------------------------------
  AdService& ads() override { return *this; }
  PurchaseService& purchases() override { return *this; }
  NotificationService& notifications() override { return notifications_; }
  StoredNotifications& stored_notifications() { return notifications_; }
  void show_toast(const std::string& text) override;
  void advance(double real_seconds, std::int64_t local_seconds) override;
  double seconds_until_due(std::int64_t local_seconds) const override;

  // --- AdService --------------------------------------------------------
  void grant_consent() override { consent_ = true; }
  bool admob_initialised() const override { return admob_initialised_; }
  void initialise_admob() override { admob_initialised_ = true; }
  bool runtime_initialised() const override { return runtime_initialised_; }
  void initialise_runtime() override { runtime_initialised_ = true; }
  bool audience_initialised() const override { return running_ >= config_.audience_start_seconds; }
  bool interstitial_ready(AdNetwork network) const override;
  void load_interstitial(AdNetwork network) override;
  void show_interstitial(AdNetwork network) override;
  bool rewarded_ready(AdPlacement placement) const override;
  void load_rewarded(AdPlacement placement) override;
  void show_rewarded(AdPlacement placement) override;
  bool ad_showing() const override { return open_.has_value(); }
  void show_banner() override;
  void hide_banner() override;
  void destroy_banner() override;
  int create_banner_view(const std::string& placement_id, int height, BannerViewListener* listener) override;
  void load_banner_view(int view) override;
  void show_banner_view(int view, double x, double y) override;
  void dispose_banner_view(int view) override;
  double audience_screen_width() const override { return kScreenWidth; }
  void set_ad_listener(AdListener* listener) override { ad_listener_ = listener; }
  AdListener* ad_listener() const override { return ad_listener_; }
  void set_banner_listener(BannerListener* listener) override { banner_listener_ = listener; }
  BannerListener* banner_listener() const override { return banner_listener_; }

  // --- PurchaseService --------------------------------------------------
  bool initialised() const override { return true; }
  std::vector<Product> catalogue() const override { return config_.catalogue; }
  void set_listener(PurchaseListener* listener) override { purchase_listener_ = listener; }

 private:
  // A load under way or done.
  struct Slot {
    enum class State { Empty, Loading, Ready } state = State::Empty;
    double left = 0;  // real seconds until a load completes
  };
  struct View {
    std::string placement;
    int height = 50;
    BannerViewListener* listener = nullptr;
    Slot slot;
    bool shown = false;
    double x = 0, y = 0;
    int serial = 0;
  };
  bool fills(AdNetwork network) const;
  void start_load(Slot& slot);
  // Advances a load; true when it completed in this step.
  static bool completes(Slot& slot, double dt);
  bool refuse_while_showing(const char* what) const;

  DesktopAdConfig config_;
  std::unique_ptr<DesktopNotifier> notifier_;
  StoredNotifications notifications_;
  AdEventQueue events_;
  AdListener* ad_listener_ = nullptr;
  BannerListener* banner_listener_ = nullptr;
  PurchaseListener* purchase_listener_ = nullptr;
  Slot interstitials_[2];  // by network
  Slot videos_[2];         // by placement
  Slot banner_;            // the first network's
  bool banner_visible_ = false;
  int banner_serial_ = 0;
  std::map<int, View> views_;
  int next_view_ = 1;
  std::optional<OpenAd> open_;
  int serial_ = 0;
  double running_ = 0;  // real seconds advanced
  bool consent_ = false;
  bool admob_initialised_ = false;
  bool runtime_initialised_ = false;
};

}  // namespace zorvi::platform
