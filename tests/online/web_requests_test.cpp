/*
 * Runs the connectivity probe and a web request against a server on this machine, driving engine
 * frames until the answers arrive. The probe is tried both as a plain call with a callback and as
 * a sequence on a game object. The last test ties a request's life to the object whose sequence
 * started it.
 */
#include "online/web_requests.h"

#include <optional>

#include "online/online_fixture.h"

namespace zorvi::game {
namespace {

class WebRequestsTest : public testing_support::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    start_server();
  }
  // Starts from the current settings, so everything but the probe address stays as the fixture
  // left it.
  void point_probe_at(std::string url) {
    OnlineSettings s = OnlineSettings::get();
    s.probe_url = std::move(url);
    OnlineSettings::set(s);
  }
};

TEST_F(WebRequestsTest, ProbeSaysWhetherTheAddressAnswered) {
  struct Case {
    std::string url;
    bool online;
  };
  for (const Case& c : {Case{server_.url("/probe"), true}, Case{server_.url("/status/500"), false},
                        Case{"http://127.0.0.1:" + std::to_string(test::closed_port()) + "/", false},
                        Case{"not a web address", false}}) {
    point_probe_at(c.url);
    std::optional<bool> got;
    probe_internet([&](bool ok) { got = ok; });
    // The callback must come from a later frame, never from inside probe_internet, so got is still
    // empty here.
    EXPECT_FALSE(got) << "answered inside the call";
    ASSERT_TRUE(run_until([&] { return got.has_value(); })) << c.url;
    EXPECT_EQ(*got, c.online) << c.url;
  }
  EXPECT_TRUE(logged("connectivity probe: HTTP 500"));
  // The pump that delivered the answers is one root, kept across scenes.
  int pumps = 0;
  // Each match adds 1; four probes ran above, so a root made per request would show up as more
  // than one.
  for (const auto& r : engine_.roots()) pumps += r->name() == WebPump::kRootName;
  EXPECT_EQ(pumps, 1);
}

TEST_F(WebRequestsTest, ProbeAsASequence) {
  std::optional<bool> got;
  engine_.create("Ads")->start_sequence(check_internet([&](bool ok) { got = ok; }));
  ASSERT_TRUE(run_until([&] { return got.has_value(); }));
  EXPECT_TRUE(*got);
}

TEST_F(WebRequestsTest, EndingTheObjectCancelsItsRequest) {
  platform::WebResponse answer;
  engine::GameObject* owner = engine_.create("Owner");
  owner->start_sequence(web_request(get_request(server_.url("/trickle")), &answer));
  // The /trickle answer has no end, so the request is surely still pending after 0.2 s and the
  // drop to zero below can come only from destroying its owner.
  run_for_real(0.2);
  EXPECT_EQ(platform::web_client().pending(), 1u);
  destroy(owner);
  driver_.frame();
  EXPECT_EQ(platform::web_client().pending(), 0u);
}

}  // namespace
}  // namespace zorvi::game
