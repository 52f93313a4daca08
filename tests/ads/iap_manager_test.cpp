/*
 * Runs one purchase session against scripted services and compares the whole log with the expected
 * lines. Purchase events are queued by the services and reach the component only when advance
 * runs, and only while its object is active.
 */
#include "ads/iap_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/mobile_services_scripted.h"

namespace zorvi::game {
namespace {

TEST(IAPManagerTest, TheCatalogueAndThePurchaseEventsAreOnlyLogged) {
  platform::ScriptedMobileServices services;
  services.products = {{"coins_small", "Small Coins"}, {"coins_big", "Big Coins"}};
  platform::set_mobile_services(&services);
  std::vector<std::string> lines;
  engine::Log::set_enabled(true);
  engine::Log::set_sink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  {
    // The inner block ends the engine and its component before the log sink and the services are
    // taken away from under them.
    engine::Engine engine;
    engine::GameObject* o = engine.create("iap");
    auto* iap = o->add_component<IAPManager>();
    EXPECT_TRUE(iap->isInitialized);
    iap->GetProducts();
    iap->Purchase();
    iap->PurchaseSampleProduct();
    services.complete_purchase(services.products[0]);
    services.fail_purchase(services.products[1]);
    services.advance(0, 0);
    o->set_active(false);  // detached: no more events reach it
    services.fail_purchase(services.products[0]);
    services.advance(0, 0);
    EXPECT_EQ(services.purchase_listener(), nullptr);
  }
  engine::Log::set_sink({});
  platform::set_mobile_services(nullptr);
  // The exact list also proves an absence: the failure raised after the object was switched off
  // adds no line.
  EXPECT_EQ(lines, (std::vector<std::string>{"Product name: Small Coins", "Product name: Big Coins",
                                             "Another_Sample_Product was purchased. The user should be granted it now.",
                                             "The purchase of product Big Coins has failed."}));
}

}  // namespace
}  // namespace zorvi::game
