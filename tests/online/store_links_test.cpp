/*
 * Checks the building and opening of store links against settings that each test installs. SetUp
 * fills one OnlineSettings object and makes it current, and a test that needs other settings
 * changes that object and installs it again before calling the link functions. The tests follow a
 * link from percent-encoding of its identifier, through the check of the configured address, to
 * the scheme check made on opening.
 */
#include "online/store_links.h"

#include "online/online_fixture.h"

namespace zorvi::game {
namespace {

class StoreLinksTest : public testing_support::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    settings_ = OnlineSettings::from_environment();
    settings_.store_details = "https://store.test/details?id=";
    settings_.store_publisher = "https://store.test/dev?id=Zorvi";
    settings_.store_scheme = "";
    settings_.app_id = "org.zorvi.game";
    OnlineSettings::set(settings_);
  }
  void use(const OnlineSettings& s) { OnlineSettings::set(s); }
  OnlineSettings settings_;
};

TEST_F(StoreLinksTest, IdentifierIsEncodedSoItCannotLeaveTheLink) {
  struct Case {
    const char* id;
    const char* link;
  };
  // The query separators must not survive in an identifier: '&' is byte 26 and '=' is byte 3D, so
  // a&id=b stays one value, a%26id%3Db. Text beyond ASCII is encoded byte by byte, so the last
  // case turns four code points of three bytes each into twelve escapes.
  for (const Case& c : {Case{"org.zorvi.game", "https://store.test/details?id=org.zorvi.game"},
                        Case{"a&id=b", "https://store.test/details?id=a%26id%3Db"},
                        Case{"x#frag", "https://store.test/details?id=x%23frag"},
                        Case{"@evil.test/", "https://store.test/details?id=%40evil.test%2F"},
                        Case{"a b\n", "https://store.test/details?id=a%20b%0A"},
                        Case{"दहला", "https://store.test/details?id=%E0%A4%A6%E0%A4%B9%E0%A4%B2%E0%A4%BE"}}) {
    EXPECT_EQ(store_page_link(c.id), c.link) << c.id;
  }
  EXPECT_EQ(PLAYSTORELINK(), "https://store.test/details?id=org.zorvi.game");
}

TEST_F(StoreLinksTest, OnlyHttpsOrTheStoresOwnSchemeOpens) {
  for (const char* bad : {"http://store.test/x", "file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                          "https://", "https://a b", "", "smb://host/share", "https://x.test/\x01"})
    EXPECT_FALSE(open_store_link(bad)) << bad;
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(logged("not a store link"));
  EXPECT_TRUE(open_store_link("https://store.test/details?id=a"));

  // settings_ is the test's own copy, so the new scheme counts only after use() installs it.
  settings_.store_scheme = "market";
  use(settings_);
  EXPECT_TRUE(open_store_link("market://details?id=x"));
  // A scheme that merely begins with the allowed one is refused, so the name has to match in full.
  EXPECT_FALSE(open_store_link("marketx://details?id=x"));
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://store.test/details?id=a", "market://details?id=x"}));
}

TEST_F(StoreLinksTest, SettingThatIsNotAStoreLinkGivesNone) {
  settings_.store_details = "http://plain.test/?id=";
  settings_.store_publisher = "file:///tmp/x";
  use(settings_);
  EXPECT_FALSE(store_page_link("a"));
  EXPECT_FALSE(publisher_link());
  EXPECT_EQ(PLAYSTORELINK(), "");
}

TEST(UrlEncode, KeepsOnlyUnreservedBytes) {
  EXPECT_EQ(url_encode("Az09-._~"), "Az09-._~");
  // The explicit length keeps the zero byte; built from the literal alone, the string would end
  // after "a".
  EXPECT_EQ(url_encode(std::string("a\0b", 3)), "a%00b");
  EXPECT_EQ(url_encode("%/?"), "%25%2F%3F");
}

}  // namespace
}  // namespace zorvi::game
