#pragma once
// The purchase events of the mobile services' purchase service. The game
// sells nothing: the purchase entry points do nothing and the events are
// only logged.

#include "engine/game_object.h"
#include "platform/mobile_services.h"

namespace zorvi::game {

class IAPManager : public engine::Behaviour, platform::PurchaseListener {
 public:
  // Whether the purchase service was initialised when the component was
  // made; nothing reads it afterwards.
  bool isInitialized = false;

  IAPManager();

  // Logs "Product name: " and the name of each product of the catalogue, in order.
  void GetProducts();
  void Purchase() {}
  void PurchaseSampleProduct() {}
  void PurchaseCompletedHandler(const platform::Product& product);
  void PurchaseFailedHandler(const platform::Product& product);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  void on_purchase_completed(const platform::Product& p) override { PurchaseCompletedHandler(p); }
  void on_purchase_failed(const platform::Product& p) override { PurchaseFailedHandler(p); }
  bool attached_ = false;
};

}  // namespace zorvi::game
