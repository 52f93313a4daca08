#pragma once
// Mobile services that a test drives: every operation asked is recorded in
// `calls`, a load is answered at the next advance() as the test has set it
// (filled, or failed with an error text), and the test itself plays the
// viewer: finish_video() runs the open video out, close_ad() closes the
// open ad, raise() sends any event. Nothing happens with time by itself.
//
//   platform::ScriptedMobileServices services;
//   platform::set_mobile_services(&services);
//   services.video.fills = false;   // the next video loads fail
//   ...
//   EXPECT_EQ(services.count("show_rewarded"), 1);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mobile_services.h"

namespace zorvi::platform {

// The notification service of the scripted services.
class ScriptedNotifications final : public NotificationService {
 public:
  struct Scheduled {
    int id = 0;
    std::int64_t at = 0;
    NotificationContent content;
  };
  bool initialiseWorks = true;  // whether initialise() succeeds
  bool consent = false;
  std::vector<Scheduled> pending;  // scheduled and not cancelled
  int cancelled = 0;               // cancel_all_pending() calls that did something
  int cleared = 0;                 // clear_delivered() calls

  void grant_consent() override { consent = true; }
  void initialise() override { ready_ = initialiseWorks; }
  bool initialised() const override { return ready_; }
  void cancel_all_pending() override;
  void clear_delivered() override { ++cleared; }
  int schedule(std::int64_t trigger_local_seconds, const NotificationContent& content) override;

 private:
  bool ready_ = false;
  int next_ = 1;
};

class ScriptedMobileServices final : public MobileServices, AdService, PurchaseService {
 public:
  struct Answer {
    bool fills = true;
    std::string error = "No fill";
  };
  Answer admob;     // interstitials of the first network
  Answer audience;  // interstitials of the second network
  Answer video;     // rewarded videos (both placements)
  Answer banner;    // the first network's banner
  Answer view;      // banner views of the second network
  bool audienceInitialised = true;
  std::vector<Product> products;
  ScriptedNotifications notes;

  struct Open {
    bool video = false;
    AdNetwork network = AdNetwork::AdMob;
    AdPlacement placement = AdPlacement::Default;
    bool rewarded = false;
  };
  // What the game asked, in order ("load_interstitial AdMob", "show_rewarded achievements", ...).
  std::vector<std::string> calls;
  std::vector<std::string> toasts;

  // --- the test's moves -------------------------------------------------
  // The open video runs out: on_rewarded (once) at the next advance.
  void finish_video();
  // The open ad closes: its closed event at the next advance. False when none is open.
  bool close_ad();
  // Any event, at the next advance.
  void raise(AdEventQueue::Event e) { events_.push(std::move(e)); }
  void set_interstitial_ready(AdNetwork n, bool on) { interstitialReady_[index(n)] = on; }
  void set_rewarded_ready(AdPlacement p, bool on) { videoReady_[index(p)] = on; }
  void complete_purchase(const Product& p);
  void fail_purchase(const Product& p);

  const std::optional<Open>& open() const { return open_; }
  bool banner_visible() const { return bannerVisible_; }
  std::size_t views() const { return views_.size(); }
  // How many recorded calls begin with `prefix`.
  int count(std::string_view prefix) const;

  // --- MobileServices ---------------------------------------------------
  AdService& ads() override { return *this; }
  PurchaseService& purchases() override { return *this; }
  NotificationService& notifications() override { return notes; }
  void show_toast(const std::string& text) override { toasts.push_back(text); }
  void advance(double real_seconds, std::int64_t local_seconds) override;

  // --- AdService --------------------------------------------------------
  void grant_consent() override { calls.emplace_back("grant_consent"); }
  bool admob_initialised() const override { return admobInitialised_; }
  void initialise_admob() override;
  bool runtime_initialised() const override { return runtimeInitialised_; }
  void initialise_runtime() override;
  bool audience_initialised() const override { return audienceInitialised; }
  bool interstitial_ready(AdNetwork n) const override { return interstitialReady_[index(n)]; }
  void load_interstitial(AdNetwork n) override;
  void show_interstitial(AdNetwork n) override;
  bool rewarded_ready(AdPlacement p) const override { return videoReady_[index(p)]; }
  void load_rewarded(AdPlacement p) override;
  void show_rewarded(AdPlacement p) override;
  bool ad_showing() const override { return open_.has_value(); }
  void show_banner() override;
  void hide_banner() override;
  void destroy_banner() override;
  int create_banner_view(const std::string& placement_id, int height, BannerViewListener* listener) override;
  void load_banner_view(int view) override;
  void show_banner_view(int view, double x, double y) override;
  void dispose_banner_view(int view) override;
  double audience_screen_width() const override { return 960; }
  void set_ad_listener(AdListener* l) override { adListener_ = l; }
  AdListener* ad_listener() const override { return adListener_; }
  void set_banner_listener(BannerListener* l) override { bannerListener_ = l; }
  BannerListener* banner_listener() const override { return bannerListener_; }

  // --- PurchaseService --------------------------------------------------
  bool initialised() const override { return true; }
  std::vector<Product> catalogue() const override { return products; }
  void set_listener(PurchaseListener* l) override { purchaseListener_ = l; }
  PurchaseListener* purchase_listener() const { return purchaseListener_; }

 private:
  static std::size_t index(AdNetwork n) { return n == AdNetwork::AdMob ? 1 : 0; }
  static std::size_t index(AdPlacement p) { return p == AdPlacement::Default ? 0 : 1; }
  enum class Load { Interstitial, Video, Banner, View };
  struct PendingLoad {
    Load kind;
    AdNetwork network = AdNetwork::AdMob;
    AdPlacement placement = AdPlacement::Default;
    int view = 0;
  };
  struct ViewState {
    BannerViewListener* listener = nullptr;
    std::string placement;
    bool loaded = false;
    bool shown = false;
  };

  AdEventQueue events_;
  std::vector<PendingLoad> loads_;
  std::vector<std::pair<bool, Product>> purchases_;  // completed?, product
  AdListener* adListener_ = nullptr;
  BannerListener* bannerListener_ = nullptr;
  PurchaseListener* purchaseListener_ = nullptr;
  bool interstitialReady_[2] = {false, false};
  bool videoReady_[2] = {false, false};
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  std::vector<std::pair<int, ViewState>> views_;
  int nextView_ = 1;
  std::optional<Open> open_;
  bool admobInitialised_ = false;
  bool runtimeInitialised_ = false;
};

}  // namespace zorvi::platform
