/*
 * Builds the profile header, the profile panel, the avatar picker and the picture list, and wires
 * them to three manager components on one object. build_profile_header creates the managers
 * inactive, lets each builder store its labels, images, templates or callback in them, and
 * activates them last. Clicks then go from the buttons to the managers' methods, while the labels
 * for names and numbers start empty. The panels start inactive; show_profile_panel opens one by
 * name, which works only after they have been built.
 */
#include "scenes/profile_panels.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "profile/media_selector.h"
#include "profile/user_dp.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_parts.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using panel_parts::kDim;
using panel_parts::kGold;
using panel_parts::kSoft;
using panel_parts::localized;
using panel_parts::window;

constexpr Color kHeaderTint{0.16f, 0.12f, 0.3f, 0.85f};
// build_header puts the plate at {210, -60} from its anchor, so the fallback anchor subtracts that
// offset: {-900, 505}.
constexpr Vec2 kHeaderAt{-690, 445};  // centre, when the menu has no anchor
constexpr float kTile = 190;
// Eight rows, 86 apart from y = 250, end at -352, which still lies inside the 900-high folder
// panel.
constexpr int kMaxListed = 8;

// A label the game writes (a name, a number): plain text, drawn in the face
// of its own script.
engine::Label* plain(engine::Label* label) {
  // With rich text off, markup characters in a typed name or a file name are shown as they are.
  label->rich_text = false;
  return label;
}

// A picture in a round frame; returns the picture's Image.
engine::Image* framed_picture(GameObject* parent, const char* name, Vec2 at, float side) {
  // The holder has no image of its own. The picture fills 0.9 of it and the frame is added
  // afterwards, over the picture; neither takes presses, so a button underneath still gets them.
  GameObject* holder = engine::create_object(name, parent);
  holder->transform().set_local_position({at.x, at.y, 0});
  holder->transform().set_size({side, side});
  engine::Image* img = widgets::picture(holder, "picture", {0, 0}, {side * 0.9f, side * 0.9f}, "avatar/0")
                           ->get_component<engine::Image>();
  img->raycast_target = false;
  widgets::picture(holder, "frame", {0, 0}, {side, side}, "ui/team_ring")->get_component<engine::Image>()->raycast_target =
      false;
  return img;
}

// A button whose caption follows the language.
engine::Button* keyed_button(GameObject* parent, const char* name, Vec2 at, Vec2 size, const char* picture,
                             const char* key, float font_size) {
  // The empty caption keeps widgets::button from adding a fixed label beside the keyed one made
  // below.
  engine::Button* b = widgets::button(parent, name, at, size, picture, "", font_size);
  localized(widgets::label(b->game_object(), "caption", {0, 3}, {size.x * 0.88f, size.y * 0.7f}, key, font_size), key);
  return b;
}

// Looks the key up once and falls back to the English text while there is no manager or its table
// is not loaded. The result is a plain string, so it does not follow a later change of language.
std::string text_of(const char* key, const char* english) {
  const LocalizationManager* m = LocalizationManager::instance;
  return m && m->table_loaded ? m->GetStringFromKey(key) : english;
}

// Keeps the picker's tiles in one row, centred, as tiles come and go.
class TileRow : public engine::Behaviour {
 protected:
  void update() override {
    GameObject* row = game_object();
    // Layout runs only when the child list has changed, so a tile moved by other code stays there
    // until the next tile comes or goes.
    if (row->children_version() == seen_) return;
    seen_ = row->children_version();
    std::vector<GameObject*> tiles;
    // Destroyed tiles can still be in the list; counting them would leave holes and push the row
    // off centre.
    for (const auto& child : row->children())
      if (!child->is_destroyed()) tiles.push_back(child.get());
    // Tiles stand 190 + 24 = 214 apart around x = 0: three go to -214, 0 and 214, two to -107 and
    // 107. The row never wraps.
    for (std::size_t i = 0; i < tiles.size(); ++i)
      tiles[i]->transform().set_local_position(
          {(static_cast<float>(i) - (static_cast<float>(tiles.size()) - 1) / 2) * (kTile + 24), 0, 0});
  }
  // The same test as in update, so a row reports idle only once its present children have been
  // laid out.
  bool idle() const override { return game_object()->children_version() == seen_; }

 private:
  // Starts at the largest 64-bit value, which no real count reaches, so the first update always
  // lays the row out.
  std::uint64_t seen_ = ~std::uint64_t{0};
};

// Returns a recipe, not a tile: each call of it builds a new tile under the given content. `frame`
// is the tile's own background and `picture` the image inside the round holder. The click handler
// keeps a raw pointer to the item, which sits on the same object as the button.
engine::Template avatar_tile() {
  return [](GameObject* content) {
    GameObject* o = widgets::picture(content, "avatar", {0, 0}, {kTile, kTile}, "ui/panel_light");
    auto* item = o->add_component<AvatarItem>();
    item->frame = o->get_component<engine::Image>();
    item->picture = framed_picture(o, "face", {0, 0}, kTile * 0.82f);
    o->add_component<engine::Button>()->on_click.subscribe([item] { item->onClick(); });
    return o;
  };
}

// The custom-picture tile shows the picture; the add-picture tile its "+"
// and caption (the picker hides "add" on the custom one).
engine::Template add_tile() {
  return [](GameObject* content) {
    GameObject* o = widgets::picture(content, "custom", {0, 0}, {kTile, kTile}, "ui/panel_light");
    auto* item = o->add_component<AvatarItem>();
    item->frame = o->get_component<engine::Image>();
    item->picture = framed_picture(o, "face", {0, 0}, kTile * 0.82f);
    // framed_picture starts with "avatar/0"; clearing it keeps that avatar from standing in for a
    // custom picture.
    item->picture->picture.clear();
    o->find_child("face")->set_active(false);  // shown on the custom tile
    GameObject* add = engine::create_object("add", o);
    widgets::label(add, "plus", {0, 22}, {kTile, 120}, "+", 90, {0.8f, 0.5f, 0.05f, 1});
    localized(widgets::label(add, "caption", {0, -62}, {kTile - 16, 50}, "from_gallery", 28, {0.3f, 0.2f, 0.05f, 1}),
              "from_gallery");
    o->add_component<engine::Button>()->on_click.subscribe([item] { item->onClick(); });
    return o;
  };
}

// The whole plate is the button that opens the profile. The avatar, name and coin labels are
// stored in `m`, which must outlive the header because the click handler holds it raw.
void build_header(GameObject* parent, UserProfileManager* m) {
  GameObject* header = widgets::picture(parent, "header", {210, -60}, {480, 150}, "ui/panel_light", kHeaderTint);
  header->add_component<engine::Button>()->on_click.subscribe([m] { m->TogglePanel(true); });
  m->mainCanvas_myProfile_image = framed_picture(header, "avatar", {-165, 0}, 128);
  m->mainCanvas_userName_text =
      plain(widgets::label(header, "name", {70, 28}, {310, 56}, "", 36, Color::white(), engine::TextAlign::Left));
  widgets::picture(header, "coin", {-70, -32}, {46, 46}, "ui/coin")->get_component<engine::Image>()->raycast_target =
      false;
  m->mainCanvas_totalCoins_text =
      plain(widgets::label(header, "coins", {100, -32}, {270, 50}, "", 36, kGold, engine::TextAlign::Left));
}

void build_profile_panel(GameObject* parent, UserProfileManager* m, GameObject* avatars) {
  GameObject* root = engine::create_object("UserProfile", parent);
  root->set_active(false);
  GameObject* panel = window(root, {1240, 760}, "my_profile");
  m->userProfile = root;
  m->myProfileImage = framed_picture(panel, "avatar", {-380, 60}, 300);
  // The picker opens on top and this panel stays active beneath it. `avatars` is captured here, so
  // the picker has to be built before this panel.
  keyed_button(panel, "changeAvatar", {-380, -185}, {440, 100}, "ui/button_blue", "choose_avatar", 32)
      ->on_click.subscribe([avatars] { avatars->set_active(true); });

  // The right-hand column runs from -110 to 530. In the rows a label takes 400 of it, and after a
  // gap of 20 the value gets x = 310 to 530, 220 wide.
  const float left = -110, right = 530;
  const float label_w = 400, value_x = left + label_w + 20, value_w = right - value_x;
  // Adds a keyed title and an empty value label on one line and returns the value label, for the
  // manager to fill.
  auto row = [&](const char* name, const char* key, float y, const Color& value_colour) {
    localized(widgets::label(panel, name, {left + label_w / 2, y}, {label_w, 64}, key, 38, kSoft, engine::TextAlign::Left),
              key);
    return plain(widgets::label(panel, (std::string(name) + "Value").c_str(), {value_x + value_w / 2, y}, {value_w, 64},
                                "", 40, value_colour, engine::TextAlign::Left));
  };
  // The name across the column, its edit button under it, and its editor in
  // its place.
  const float column_w = right - left, column_x = (left + right) / 2;
  localized(widgets::label(panel, "nameTitle", {column_x, 215}, {column_w, 56}, "name", 34, kSoft,
                           engine::TextAlign::Left),
            "name");
  m->nameText = plain(widgets::label(panel, "nameText", {column_x, 150}, {column_w, 70}, "", 44, Color::white(),
                                     engine::TextAlign::Left));
  // The edit button goes with the name, the save button with the editor.
  const Vec2 button_at{left + 150 - column_x, 60 - 150};
  // The offset is relative to the parent's centre at {210, 150}: {-170, -90} lands at {40, 60} in
  // the panel. The save button uses the same offset from an editor with the same centre, so the
  // two buttons swap in place.
  keyed_button(m->nameText->game_object(), "editName", button_at, {300, 84}, "ui/button_green", "edit_name", 30)
      ->on_click.subscribe([m] { m->OnClickNameEdit(); });
  GameObject* editor = widgets::picture(panel, "nameInput", {column_x, 150}, {column_w + 20, 84}, "ui/panel_light",
                                        {0.95f, 0.95f, 1, 1});
  auto* input = editor->add_component<engine::TextInput>();
  // A press on it has ended the edit already (and so taken the name).
  keyed_button(editor, "save", button_at, {300, 84}, "ui/button_green", "save", 30)->on_click.subscribe([input] {
    if (input->focused()) input->end_edit();
  });
  input->label =
      plain(widgets::label(editor, "text", {0, 0}, {column_w - 10, 72}, "", 40, Color::black(), engine::TextAlign::Left));
  // Set once at build time, unlike the keyed labels around it.
  input->placeholder = text_of("enter_name", "Enter your name");
  editor->set_active(false);
  m->nameInput = input;

  // These three rows are 90 apart, below the name and its button.
  m->totalCoins = row("coins", "total_coins", -40, kGold);
  m->gamesPlayed = row("played", "games_played", -130, Color::white());
  m->gamesWon = row("won", "games_won", -220, Color::white());
}

// Leaves the content empty and gives `dp` the parent and both templates to make tiles from. The
// templates place each tile at {0, 0}; TileRow on the content spreads them out. Seven tiles take
// 1474 units, about the width of the 1500-wide panel.
GameObject* build_avatars_panel(GameObject* parent, UserDP* dp) {
  GameObject* root = engine::create_object("AvatarsPanel", parent);
  root->set_active(false);
  GameObject* panel = window(root, {1500, 520}, "choose_avatar");
  GameObject* content = engine::create_object("Content", panel);
  content->transform().set_local_position({0, -40, 0});
  content->add_component<TileRow>();
  dp->content = content;
  dp->avatarPrefab = avatar_tile();
  dp->addNewAvatarPrefab = add_tile();
  return root;
}

// The pictures folder as a list of names, for a desktop without a chooser.
void build_folder_panel(GameObject* parent, MediaSelector* media) {
  GameObject* root = engine::create_object("PictureFolderPanel", parent);
  root->set_active(false);
  GameObject* panel = window(root, {1100, 900}, "from_gallery");
  GameObject* list = engine::create_object("List", panel);
  // The callback is stored in `media` and can outlive the panel, so it holds references that are
  // checked for null on each use instead of raw pointers.
  engine::ObjectRef<GameObject> list_ref = list, root_ref = root;
  media->showFolderList = [list_ref, root_ref](const std::vector<std::string>& files) {
    GameObject* l = list_ref.get();
    GameObject* r = root_ref.get();
    if (!l || !r) return;
    // Clears the rows of the previous call. The loop walks the live child list, so it relies on
    // destroy marking a child rather than removing it at once.
    for (const auto& child : l->children()) engine::destroy(child.get());
    if (files.empty())
      localized(widgets::label(l, "none", {0, 0}, {900, 120}, "no_pictures_found", 40, kSoft), "no_pictures_found");
    // Names past the eighth are left out, in the order the caller passed them.
    for (std::size_t i = 0; i < files.size() && i < kMaxListed; ++i) {
      // The click comes after `files` is gone, so the handler keeps its own copy of the full path;
      // the row shows only the file name.
      const std::string path = files[i];
      engine::Button* b = widgets::button(l, "file", {0, 250 - static_cast<float>(i) * 86}, {900, 76}, "ui/panel_light", "");
      plain(widgets::label(b->game_object(), "name", {0, 0}, {860, 60},
                           std::filesystem::path(path).filename().string(), 32, Color::black()));
      b->on_click.subscribe([path, root_ref] {
        if (GameObject* rr = root_ref.get()) rr->set_active(false);
        // The selector is looked up at the click, not captured, and a click without one just
        // closes the list.
        if (MediaSelector::instance) MediaSelector::instance->MediaPickCallback(path);
      });
    }
    // Also reached with no files, so the player sees the "none" text.
    r->set_active(true);
  };
}

}  // namespace

// Call it after the menu's own objects exist: the header anchor and the language panel are looked
// up under `menuRoot` only here. Each call builds a full new set of managers and panels.
UserProfileManager* build_profile_header(GameObject* menuRoot) {
  // The panels' texts come from the menu's text manager.
  if (!LocalizationManager::instance) menuRoot->add_component<LocalizationManager>();
  // The managers wake once their fields are set.
  GameObject* managers = engine::create_object("ProfileManagers", menuRoot);
  // Set before the components are added, since on an active object they could wake with their
  // fields still null.
  managers->set_active(false);
  // In waking order: the first launch, then the picture's loader, then the
  // picker (which may ask the loader for the custom tile).
  auto* m = managers->add_component<UserProfileManager>();
  auto* media = managers->add_component<MediaSelector>();
  auto* dp = managers->add_component<UserDP>();

  GameObject* anchor = menuRoot->find_child("ProfileHeader");
  // A menu without the anchor gets one at the fallback place, so build_header works the same
  // either way.
  if (!anchor) {
    anchor = engine::create_object("ProfileHeader", menuRoot);
    anchor->transform().set_local_position({kHeaderAt.x - 210, kHeaderAt.y + 60, 0});
  }
  build_header(anchor, m);
  GameObject* avatars = build_avatars_panel(menuRoot, dp);
  build_profile_panel(menuRoot, m, avatars);
  // The picker over the profile panel it is opened from.
  avatars->set_as_last_sibling();
  build_folder_panel(menuRoot, media);
  // Optional: without such a child the manager's field is left as it was.
  if (GameObject* language = menuRoot->find_child("languageSelcetionPanel")) m->languageSelcetionPanel = language;
  managers->set_active(true);
  return m;
}

// Accepts "profile" and "avatars". Another name, or a panel that has not been built, gives false
// and changes nothing. For "avatars" the profile panel is opened too, as it would be had the
// player come through its button.
bool show_profile_panel(GameObject* menuRoot, std::string_view name) {
  const char* object = name == "profile" ? "UserProfile" : name == "avatars" ? "AvatarsPanel" : nullptr;
  GameObject* panel = object ? menuRoot->find_child(object) : nullptr;
  if (!panel) return false;
  if (name == "avatars")
    if (GameObject* profile = menuRoot->find_child("UserProfile")) profile->set_active(true);
  panel->set_active(true);
  // Refreshes the profile through the manager after the panels are active; without a manager the
  // panel still opens and the answer is still true.
  if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
  return true;
}

}  // namespace zorvi::game
