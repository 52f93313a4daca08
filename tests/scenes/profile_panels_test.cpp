// The profile in the main menu, on the headless driver: the first launch,
// the header and panel, the avatar picker, the custom picture and its
// fallbacks, and the name editor fed with typed text.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "engine/input.h"
#include "profile/constants.h"
#include "profile/wallet.h"
#include "scenes/profile_fixture.h"

namespace zorvi::game {
namespace {

using ::testing::ElementsAre;
using platform::ChooserAnswer;
using platform::PictureAnswer;

// Most tests here set the store, the chooser's next answer and the loader's answers before
// open_menu(), because the menu reads the stored profile as it starts. They then click through the
// driver and compare three places that must agree: the stored values, the header's image or label,
// and the panel's.
class ProfileMenu : public testing_support::ProfileMenuTest {
 protected:
  engine::Image* header_image() { return manager->mainCanvas_myProfile_image.get(); }
  engine::Image* panel_image() { return manager->myProfileImage.get(); }
  // A wrong path fails the ASSERT, which leaves only this helper and not the calling test. The
  // frame after the click lets the work it started run before the caller checks.
  void click(const char* path) {
    engine::GameObject* o = child(path);
    ASSERT_TRUE(o);
    driver.click(o->get_component<engine::Button>());
    driver.frame();
  }
  // A tile of the picker, opened first.
  void click_tile(int index) {
    // The picker is shown directly, without the header and change button, so these tests do not
    // depend on that route.
    child("AvatarsPanel")->set_active(true);
    // The index is a place in the tile list, not an avatar id. Places 0 to 3 hold the ids of the
    // same number; place 4 holds the add-picture tile (id -1) until a custom picture has its own
    // tile. An index past the end throws from at().
    driver.click(UserDP::instance->tiles().at(static_cast<std::size_t>(index))->game_object()->get_component<engine::Button>());
    driver.frame();
  }
};

TEST_F(ProfileMenu, AFirstLaunchShowsGuestTenThousandCoinsAvatarZeroAndTheLanguagePanel) {
  open_menu();
  // The start writes 1 to the store, while the manager keeps the 0 it read. That 0 is what still
  // marks this run as the first.
  EXPECT_EQ(store.get_int("isFirstGameLaunch"), 1);
  EXPECT_EQ(manager->isFirstGameLaunch, 0) << "the flag as it was read";
  EXPECT_EQ(manager->mainCanvas_userName_text->text, "Guest");
  EXPECT_EQ(manager->nameText->text, "Guest");
  EXPECT_EQ(manager->mainCanvas_totalCoins_text->text, "10000");
  EXPECT_EQ(manager->totalCoins->text, "10000");
  EXPECT_EQ(manager->gamesPlayed->text, "0");
  EXPECT_EQ(manager->gamesWon->text, "0");
  EXPECT_EQ(header_image()->picture, "avatar/0");
  EXPECT_EQ(panel_image()->picture, "avatar/0");
  EXPECT_THAT(tile_ids(), ElementsAre(0, 1, 2, 3, -1));
  EXPECT_THAT(highlighted(), ElementsAre(0));
  EXPECT_TRUE(child("languageSelcetionPanel")->active_self());
}

TEST_F(ProfileMenu, ALaterStartKeepsTheStoredProfileAndHidesTheLanguagePanel) {
  store.set_int("isFirstGameLaunch", 1);
  // Zero coins is a real balance. The label must show "0" below and not the 10000 of a first
  // launch, so a stored zero has to be told apart from a missing value.
  store.set_float(Constants::coin, 0);
  UserPrefs::set_UserName("Asha");
  UserPrefs::set_Language("Hindi");
  UserPrefs::set_GamesPlayed(7);
  UserPrefs::set_GamesWon(3);
  open_menu();
  EXPECT_EQ(manager->isFirstGameLaunch, 1);
  EXPECT_EQ(manager->mainCanvas_userName_text->text, "Asha");
  EXPECT_EQ(manager->mainCanvas_totalCoins_text->text, "0");
  EXPECT_EQ(manager->gamesPlayed->text, "7");
  EXPECT_EQ(manager->gamesWon->text, "3");
  EXPECT_FALSE(child("languageSelcetionPanel")->active_self());
}

TEST_F(ProfileMenu, TheCoinLabelsFollowTheWallet) {
  open_menu();
  // 10000 - 2500 = 7500. No frame runs between the change and the checks, so both labels must be
  // updated within the call itself.
  Wallet::change(-2500);
  EXPECT_EQ(manager->mainCanvas_totalCoins_text->text, "7500");
  EXPECT_EQ(manager->totalCoins->text, "7500");
}

TEST_F(ProfileMenu, TheHeaderOpensTheProfilePanelAndItsButtonThePicker) {
  open_menu();
  EXPECT_FALSE(child("UserProfile")->active_self());
  click("ProfileHeader/header");
  EXPECT_TRUE(child("UserProfile")->active_self());
  click("UserProfile/panel/changeAvatar");
  EXPECT_TRUE(child("AvatarsPanel")->active_self());
  click("AvatarsPanel/panel/close");
  EXPECT_FALSE(child("AvatarsPanel")->active_self());
}

TEST_F(ProfileMenu, ChoosingAvatarTwoStoresItShowsItAndHighlightsItsTile) {
  open_menu();
  click_tile(2);
  EXPECT_EQ(store.get_int("DP"), 2);
  EXPECT_EQ(header_image()->picture, "avatar/2");
  EXPECT_EQ(panel_image()->picture, "avatar/2");
  EXPECT_THAT(highlighted(), ElementsAre(2));
}

// A stored choice outside 0..4 (another tool, an old version) is avatar 0.
struct StoredDp {
  const char* name;
  int dp;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so a failure prints the case's name
// instead of the struct's raw bytes.
void PrintTo(const StoredDp& c, std::ostream* out) { *out << c.name; }
class ProfileStoredDp : public ProfileMenu, public ::testing::WithParamInterface<StoredDp> {};

// The store is corrected too, not only the picture shown. The values -1 and 5 lie just outside
// each end of the range; -1 is also the id of the add-picture tile, which must not be highlighted
// for it.
TEST_P(ProfileStoredDp, OutsideTheChoicesIsAvatarZero) {
  store.set_int("DP", GetParam().dp);
  open_menu();
  EXPECT_EQ(store.get_int("DP"), 0);
  EXPECT_EQ(header_image()->picture, "avatar/0");
  EXPECT_THAT(tile_ids(), ElementsAre(0, 1, 2, 3, -1));
  EXPECT_THAT(highlighted(), ElementsAre(0));
}

// The lambda's result becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores and wants no duplicates. Hence "MinusOne" and not "-1".
INSTANTIATE_TEST_SUITE_P(Cases, ProfileStoredDp,
                         ::testing::Values(StoredDp{"MinusOne", -1}, StoredDp{"Five", 5}, StoredDp{"ABotsAvatar", 12},
                                           StoredDp{"Huge", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileMenu, APickedPictureIsStoredShownAndHasItsTileAtTheNextStart) {
  loader.answers["/pics/me.png"] = {PictureAnswer::Outcome::Loaded, "own/0", {}};
  chooser.next = {ChooserAnswer::Kind::Chosen, "/pics/me.png", {}, "zenity", {}};
  open_menu();
  click_tile(4);  // the add-picture tile
  // click_tile has already run one frame. This second one lets the answers of the chooser and then
  // the loader be taken up before the checks.
  driver.frame();
  EXPECT_THAT(chooser.titles, ElementsAre("Select Your Photo From Gallery"));
  EXPECT_EQ(loader.last_max_side, 512);
  EXPECT_EQ(store.get_int("DP"), 4);
  EXPECT_EQ(store.get_string("userCustomAvatar"), "/pics/me.png");
  EXPECT_EQ(header_image()->picture, "own/0");
  EXPECT_EQ(panel_image()->picture, "own/0");

  // The second start has only the store to go by: choice 4 and the path. The custom picture takes
  // place 4 in the list and the add-picture tile moves to place 5.
  reopen_menu();
  EXPECT_THAT(tile_ids(), ElementsAre(0, 1, 2, 3, 4, -1));
  EXPECT_THAT(highlighted(), ElementsAre(4));
  EXPECT_EQ(UserDP::instance->tiles()[4]->picture->picture, "own/0");
  EXPECT_EQ(header_image()->picture, "own/0");
  EXPECT_TRUE(toast_text().empty());
}

TEST_F(ProfileMenu, ACancelledPickChangesNothing) {
  chooser.next = {ChooserAnswer::Kind::Cancelled, {}, {}, "portal", {}};
  open_menu();
  click_tile(4);
  driver.frame();
  EXPECT_EQ(store.get_int("DP"), 0);
  // has_key tells a key that was never written from one written with an empty path; a cancelled
  // pick must not write it at all.
  EXPECT_FALSE(store.has_key("userCustomAvatar"));
  EXPECT_TRUE(loader.asked.empty());
}

// The stored custom picture cannot be loaded any more: the toast, avatar 0
// shown and stored, the path kept (the file may come back).
struct BadPicture {
  const char* name;
  PictureAnswer::Outcome outcome;
};
void PrintTo(const BadPicture& c, std::ostream* out) { *out << c.name; }
class ProfileBadPicture : public ProfileMenu, public ::testing::WithParamInterface<BadPicture> {};

// The stored choice is 4, so the start asks for the picture at the stored path and gets a failure.
// The fallback changes the choice to 0 but must leave the path alone.
TEST_P(ProfileBadPicture, FallsBackToAvatarZeroWithTheToastAndKeepsThePath) {
  store.set_int("isFirstGameLaunch", 1);
  store.set_int("DP", 4);
  store.set_string("userCustomAvatar", "/pics/gone.png");
  loader.answers["/pics/gone.png"] = {GetParam().outcome, {}, "why"};
  open_menu();
  driver.frame();
  EXPECT_EQ(toast_text(), "Could Not Load Custom Profile Please Select Other One");
  EXPECT_EQ(store.get_int("DP"), 0);
  EXPECT_EQ(store.get_string("userCustomAvatar"), "/pics/gone.png");
  EXPECT_EQ(header_image()->picture, "avatar/0");
  EXPECT_EQ(panel_image()->picture, "avatar/0");
  // A picture that failed gets no tile, so the list is the same as for a player who never picked
  // one.
  EXPECT_THAT(tile_ids(), ElementsAre(0, 1, 2, 3, -1));
  EXPECT_THAT(highlighted(), ElementsAre(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileBadPicture,
                         ::testing::Values(BadPicture{"Missing", PictureAnswer::Outcome::Missing},
                                           BadPicture{"Refused", PictureAnswer::Outcome::Refused}),
                         [](const auto& info) { return std::string(info.param.name); });

// Choice 4 without a path leaves nothing to load, so the fallback to 0 comes without a request to
// the loader.
TEST_F(ProfileMenu, TheCustomPictureWithNoStoredPathIsAvatarZero) {
  store.set_int("isFirstGameLaunch", 1);
  store.set_int("DP", 4);
  open_menu();
  EXPECT_EQ(store.get_int("DP"), 0);
  EXPECT_EQ(header_image()->picture, "avatar/0");
  EXPECT_TRUE(loader.asked.empty());
}

// The frames go on while the picture is decoded elsewhere; its answer is
// taken up in the frame after it comes.
TEST_F(ProfileMenu, FramesGoOnWhileThePictureLoads) {
  store.set_int("isFirstGameLaunch", 1);
  store.set_int("DP", 4);
  store.set_string("userCustomAvatar", "/pics/big.jpg");
  loader.answers["/pics/big.jpg"] = {PictureAnswer::Outcome::Loaded, "own/7", {}};
  // The loader keeps its answer back until release(), which stands for a slow decode without any
  // real waiting.
  loader.hold = true;
  open_menu();
  const auto frames = engine.time().frame_count;
  driver.frames(30);
  // The count rises by exactly the 30 frames driven, so the pending picture neither stops nor
  // skips a frame.
  EXPECT_EQ(engine.time().frame_count, frames + 30);
  EXPECT_NE(header_image()->picture, "own/7");
  EXPECT_GT(MediaSelector::instance->waiting(), 0);
  loader.release();
  driver.frame();
  EXPECT_EQ(header_image()->picture, "own/7");
  EXPECT_EQ(UserDP::instance->tiles()[4]->picture->picture, "own/7");
  EXPECT_EQ(MediaSelector::instance->waiting(), 0);
}

TEST_F(ProfileMenu, WithoutADesktopChooserThePicturesFolderIsListedAndAPickLoadsIt) {
  // This kind of answer carries a list of paths instead of one chosen path, so the game has to
  // show its own list and the pick comes from a second click.
  chooser.next = {ChooserAnswer::Kind::FolderList, {}, {"/home/p/Pictures/a.png", "/home/p/Pictures/b.jpg"}, "folder", {}};
  loader.answers["/home/p/Pictures/b.jpg"] = {PictureAnswer::Outcome::Loaded, "own/1", {}};
  open_menu();
  click_tile(4);
  driver.frame();
  engine::GameObject* list = child("PictureFolderPanel/panel/List");
  ASSERT_TRUE(child("PictureFolderPanel")->active_self());
  ASSERT_EQ(list->child_count(), 2u);
  // A row shows the file's name without its folder, while the pick below stores the full path.
  EXPECT_EQ(list->child(1)->find_child("name")->get_component<engine::Label>()->text, "b.jpg");
  driver.click(list->child(1)->get_component<engine::Button>());
  driver.frames(2);
  EXPECT_FALSE(child("PictureFolderPanel")->active_self());
  EXPECT_EQ(store.get_string("userCustomAvatar"), "/home/p/Pictures/b.jpg");
  EXPECT_EQ(header_image()->picture, "own/1");
}

// --- the name --------------------------------------------------------------

class ProfileName : public ProfileMenu {
 protected:
  // The order matters: the menu must be open before the manager is used, and the profile panel
  // must be shown before its edit button is clicked. Each test then begins with the editor open on
  // "Guest".
  void SetUp() override {
    ProfileMenu::SetUp();
    open_menu();
    manager->TogglePanel(true);
    click("UserProfile/panel/nameText/editName");
    input = manager->nameInput.get();
  }
  // All the events are queued before the single frame, so they are handled together and in their
  // given order. The input method cases depend on that.
  void type(std::vector<engine::InputEvent> events) {
    for (auto& e : events) engine.push_input(std::move(e));
    driver.frame();
  }
  engine::TextInput* input = nullptr;
};

TEST_F(ProfileName, TheEditorOpensWithTheNameAndTakesTheDesktopsTyping) {
  ASSERT_TRUE(input);
  EXPECT_TRUE(input->game_object()->active_self());
  EXPECT_FALSE(manager->nameText->game_object()->active_self());
  EXPECT_EQ(engine::TextInput::editing(), input);
  EXPECT_EQ(input->text(), "Guest");
  using engine::EditKey;
  using engine::InputEvent;
  // Five backspaces, one for each letter of "Guest", empty the field.
  std::vector<InputEvent> erase(5, InputEvent::edit_key(EditKey::Backspace));
  type(std::move(erase));
  // Devanagari typed through an input method: composed, then committed.
  type({InputEvent::composing("\xe0\xa4\x85"), InputEvent::typed("\xe0\xa4\x85\xe0\xa4\xae\xe0\xa4\xbf\xe0\xa4\xa4"),
        InputEvent::edit_key(EditKey::Enter)});
  // Four code points of three bytes each. The first was also sent as composing text, and the
  // commit must replace it, not add to it, or the name would begin with that letter twice.
  const std::string amit = "\xe0\xa4\x85\xe0\xa4\xae\xe0\xa4\xbf\xe0\xa4\xa4";  // अमित
  EXPECT_EQ(UserPrefs::UserName(), amit);
  EXPECT_EQ(manager->nameText->text, amit);
  EXPECT_EQ(manager->mainCanvas_userName_text->text, amit);
  EXPECT_TRUE(manager->nameText->game_object()->active_self());
  EXPECT_FALSE(input->game_object()->active_self());
}

TEST_F(ProfileName, TheSaveButtonTakesTheName) {
  // The typing goes in after the name already there, so "Guest" and "Ravi" give "GuestRavi".
  type({engine::InputEvent::typed("Ravi")});
  engine::GameObject* save = child("UserProfile/panel/nameInput/save");
  ASSERT_TRUE(save);
  driver.tap(save);  // the press ends the edit; the click finds it ended
  driver.frame();
  EXPECT_EQ(UserPrefs::UserName(), "GuestRavi");
  EXPECT_FALSE(input->game_object()->active_self());
  // The edit button sits under the name label, so it is active in the hierarchy only when the
  // label has been shown again.
  EXPECT_TRUE(child("UserProfile/panel/nameText/editName")->active_in_hierarchy());
}

TEST_F(ProfileName, EscapeKeepsTheOldName) {
  // Both events arrive in one frame: the letters reach the field first, then Escape throws them
  // away.
  type({engine::InputEvent::typed("zzz"), engine::InputEvent::edit_key(engine::EditKey::Escape)});
  EXPECT_EQ(UserPrefs::UserName(), "Guest");
  EXPECT_EQ(manager->nameText->text, "Guest");
}

// What reaches the store and the labels, whatever was typed or pasted.
struct NameCase {
  const char* name;
  std::string typed;
  std::string kept;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
class ProfileNames : public ProfileName, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProfileNames, AreKeptAsTheyCanBeShown) {
  // The field starts with "Guest"; clearing it makes the result depend on the typed text alone.
  input->set_text("");
  type({engine::InputEvent::typed(GetParam().typed), engine::InputEvent::edit_key(engine::EditKey::Enter)});
  EXPECT_EQ(UserPrefs::UserName(), GetParam().kept);
  EXPECT_EQ(manager->mainCanvas_userName_text->text, GetParam().kept);
  // With rich text off, a name such as "<b>Raj</b>" is drawn letter by letter and its tags do not
  // style the label.
  EXPECT_FALSE(manager->mainCanvas_userName_text->rich_text);
}

// Newline, tab, escape and delete are dropped, but the printable "[31m" behind the escape stays,
// giving "ABC[31mD". In "Ra\xff\xc3j" the byte ff is never valid UTF-8 and c3 lacks its second
// byte, so both go and "Raj" is left. Ten thousand letters are cut to 24. An empty name is kept
// empty and does not turn back into "Guest".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileNames,
    ::testing::Values(NameCase{"Empty", "", ""}, NameCase{"Plain", "Asha", "Asha"},
                      NameCase{"ControlCharacters", "A\nB\tC\x1b[31mD\x7f", "ABC[31mD"},
                      NameCase{"Markup", "<b>Raj</b>", "<b>Raj</b>"},
                      NameCase{"BrokenUtf8", "Ra\xff\xc3j", "Raj"},
                      NameCase{"TenThousandCharacters", std::string(10000, 'x'), std::string(24, 'x')},
                      NameCase{"Gujarati", "\xe0\xaa\xae\xe0\xaa\xbe\xe0\xaa\xa8\xe0\xaa\xb8\xe0\xab\x80",
                               "\xe0\xaa\xae\xe0\xaa\xbe\xe0\xaa\xa8\xe0\xaa\xb8\xe0\xab\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// The typing of an input method, in the orders IBus with its m17n engines
// delivers it (scripts/check-input-method), all in one frame.
struct ImeCase {
  const char* name;
  std::string start;
  std::vector<engine::InputEvent> events;
  std::string stored;
};
void PrintTo(const ImeCase& c, std::ostream* out) { *out << c.name; }
class ProfileInputMethod : public ProfileName, public ::testing::WithParamInterface<ImeCase> {};

TEST_P(ProfileInputMethod, StoresTheNameAsShown) {
  input->set_text(GetParam().start);
  type(GetParam().events);
  // Every case ends the edit in its own way, by Enter, Escape or a press elsewhere, so the field
  // must have lost the focus whichever it was.
  EXPECT_FALSE(input->focused());
  EXPECT_EQ(UserPrefs::UserName(), GetParam().stored);
  EXPECT_EQ(manager->nameText->text, GetParam().stored);
}

using engine::EditKey;
using engine::InputEvent;
const std::string kKa = "\xe0\xa4\x95", kHalant = "\xe0\xa5\x8d", kRa = "\xe0\xa4\xb0", kSsa = "\xe0\xa4\xb7",
                  kMa = "\xe0\xa4\xae", kAa = "\xe0\xa4\xbe", kU = "\xe0\xa5\x81", kGa = "\xe0\xa4\x97";
// Built from the strings above, which must stay defined before it: globals in one source file are
// initialized from top to bottom.
const std::string kKssa = kKa + kHalant + kSsa;  // the conjunct of k and ssa
// A press inside the profile window where no control is.
const engine::Vec2 kElsewhere{-500, 250};

// Pending text must be taken once or not at all. In the first case ka and halant stand in the
// field, Enter takes the pending ra, and the late commit of the same ra must not add a second. In
// the last, the five code points ka, halant, ssa, ma, aa lose three to Backspace, leaving ka and
// halant.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileInputMethod,
    ::testing::Values(
        // The commit comes after the Enter has ended the edit (the front-end
        // takes one queued right behind the Enter first): the pending text
        // shown is taken.
        ImeCase{"EnterWhileASyllableIsPending", kKa + kHalant,
                {InputEvent::composing(kRa), InputEvent::edit_key(EditKey::Enter), InputEvent::composing(kRa),
                 InputEvent::typed(kRa)},
                kKa + kHalant + kRa},
        ImeCase{"APressElsewhereWhileASyllableIsPending", "",
                {InputEvent::composing(kKssa + kU), InputEvent::click(kElsewhere)},
                kKssa + kU},
        ImeCase{"EscapeDropsThePendingSyllable", "Guest",
                {InputEvent::composing(kKssa), InputEvent::edit_key(EditKey::Escape)},
                "Guest"},
        // The window loses the focus: m17n commits what it held.
        ImeCase{"TheWindowLosesTheFocus", "",
                {InputEvent::composing(kGa), InputEvent::typed(kGa), InputEvent::composing(""),
                 InputEvent::edit_key(EditKey::Enter)},
                kGa},
        // One code point at a time, as the desktop's own fields do for
        // Indic scripts: the last consonant, then the halant.
        ImeCase{"BackspaceOverAConjunct", kKssa + kMa + kAa,
                {InputEvent::edit_key(EditKey::Backspace), InputEvent::edit_key(EditKey::Backspace),
                 InputEvent::edit_key(EditKey::Backspace), InputEvent::edit_key(EditKey::Enter)},
                kKa + kHalant}),
    [](const auto& info) { return std::string(info.param.name); });

// A name stored by another tool is shown cleaned; the store keeps it.
TEST_F(ProfileMenu, AStoredNameOfTenThousandCharactersIsShownCut) {
  store.set_int("isFirstGameLaunch", 1);
  // The newline makes 10001 characters. The label shows neither it nor anything past the limit,
  // while the store still holds all 10001 because showing a name must not rewrite it.
  UserPrefs::set_UserName(std::string(10000, 'y') + "\n");
  open_menu();
  EXPECT_EQ(manager->mainCanvas_userName_text->text, std::string(UserProfileManager::kNameLimit, 'y'));
  EXPECT_EQ(UserPrefs::UserName().size(), 10001u);
}

}  // namespace
}  // namespace zorvi::game
