/*
 * Listens to the purchase service while enabled and writes completed and failed purchases, and on
 * request the catalogue's names, to the log.
 */
#include "ads/iap_manager.h"

#include "engine/log.h"

namespace zorvi::game {

IAPManager::IAPManager() : isInitialized(platform::mobile_services().purchases().initialised()) {}

void IAPManager::GetProducts() {
  for (const platform::Product& p : platform::mobile_services().purchases().catalogue())
    engine::log("Product name: ", p.name);
}

void IAPManager::PurchaseCompletedHandler(const platform::Product&) {
  engine::log("Another_Sample_Product was purchased. The user should be granted it now.");
}

void IAPManager::PurchaseFailedHandler(const platform::Product& product) {
  engine::log("The purchase of product ", product.name, " has failed.");
}

void IAPManager::on_enable() {
  platform::mobile_services().purchases().set_listener(this);
  attached_ = true;
}

void IAPManager::on_disable() {
  // Only a component registered by its own on_enable clears the listener, so a second disable does
  // not remove one that was set in between.
  if (!attached_) return;
  platform::mobile_services().purchases().set_listener(nullptr);
  attached_ = false;
}

}  // namespace zorvi::game
