/*
 * Checks the invitation text, what reaches the clipboard and the toast that reports success or
 * refusal. The language is read from the settings store, so tests set it before calling ShareApp.
 */
#include "online/share_app.h"

#include "engine/toast.h"
#include "online/online_fixture.h"

namespace zorvi::game {
namespace {

class ShareAppTest : public testing_support::OnlineTest {
 protected:
  // No server is started, since sharing needs just the two settings that form the store link.
  void SetUp() override {
    OnlineTest::SetUp();
    OnlineSettings s = OnlineSettings::from_environment();
    s.store_details = "https://store.test/details?id=";
    s.app_id = "org.zorvi.game";
    OnlineSettings::set(s);
    share_ = engine_.create("Share")->add_component<ShareApp>();
  }
  ShareApp* share_ = nullptr;
};

TEST_F(ShareAppTest, InvitationFollowsTheLanguage) {
  struct Case {
    const char* language;
    std::string ShareApp::*text;
  };
  // Member pointers let each case name the text it expects. An unset language and one without a
  // translation, such as French, both fall back to English.
  for (Case c : {Case{"English", &ShareApp::en}, Case{"Hindi", &ShareApp::hi}, Case{"Gujarati", &ShareApp::gu},
                 Case{"", &ShareApp::en}, Case{"French", &ShareApp::en}}) {
    store_.set_string("language", c.language);
    EXPECT_EQ(share_->getShreText(), share_->*c.text) << c.language;
  }
  EXPECT_EQ(share_->en, "To Play Zorvi Game on Your Own Phone, Download Now  Zorvi!");
  for (const std::string* t : {&share_->hi, &share_->gu}) EXPECT_TRUE(t->ends_with("  Zorvi!")) << *t;
  EXPECT_EQ(share_->subject, "Zorvi");
}

TEST_F(ShareAppTest, ClipboardGetsInvitationLineBreakLinkAndAToastSaysSo) {
  store_.set_string("language", "Hindi");
  share_->shareText();
  // The link is store_details followed directly by app_id, on a line of its own.
  EXPECT_EQ(clipboard_, share_->hi + "\nhttps://store.test/details?id=org.zorvi.game");
  engine::Toast* toast = engine::Toast::find(engine_);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text(), "निमंत्रण कॉपी हो गया। दोस्तों को भेजने के लिए इसे पेस्ट करें।");
}

TEST_F(ShareAppTest, RefusedClipboardIsToldToo) {
  // Removing the link functions makes the copy fail. No language is stored, so the message is the
  // English one.
  platform::set_desktop_links({});
  share_->shareText();
  engine::Toast* toast = engine::Toast::find(engine_);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text(), "Could not copy the invitation.");
}

}  // namespace
}  // namespace zorvi::game
