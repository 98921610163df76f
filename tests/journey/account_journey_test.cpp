// The account journeys: the login screen's manual road (a registration with a mismatch first,
// the player made on the current server, the download and its story; the same phone again,
// where the enter button reports the missing platform login beside the login pop, and the
// password leads on), with the password kept out of every URL and log; and the account
// screens no screen opens, opened by name over the real road: the naming pop, the faction and
// character screens, and the portrait pop.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace {

using nlohmann::json;
using journey::Journey;

constexpr const char* kLogin = "game_login_scene";
constexpr const char* kRegister = "game_login_scene.register_pop";
constexpr const char* kLoginPop = "game_login_scene.login_pop";
constexpr const char* kDownload = "game_resource_download";
constexpr const char* kStory = "pops/quorath_story";
constexpr const char* kPassword = "Pw7&x=9";

std::filesystem::path shotDir(const char* name) {
  return std::filesystem::current_path() / "journey_shots" / name;
}

// Whether the game opened the screen: it is shown, or (not built yet) the framework logged
// that it has none.
bool reached(Journey& j, const std::string& view) {
  if (j.ctx().framework.registry.find(view)) return j.screen() == view;
  return j.logCount("-------------- not find " + view) > 0;
}

std::vector<realm::Request> requestsOf(const realm::Realm& realm, const std::string& method) {
  std::vector<realm::Request> out;
  for (const realm::Request& r : realm.requests())
    if (r.method == method) out.push_back(r);
  return out;
}

// Every text a TrueType label under the running scene shows.
bool shows(Journey& j, const std::string& text) {
  bool found = false;
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
    if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(n); l && l->isVisible() && l->getString() == text) found = true;
    for (auto& c : n->getChildren()) walk(c);
  };
  if (engine::Scene* scene = j.ctx().engine.director.getRunningScene()) {
    for (auto& c : scene->getChildren()) walk(c);
  }
  return found;
}

journey::Options heldVideo(const char* shots) {
  journey::Options o{.shotDir = shotDir(shots)};
  // The launch video never ends within the journey: the platform login does not start and the
  // manual buttons stay.
  o.settings["bridge_video_delay"] = 100000;
  return o;
}

TEST(AccountJourney, TheManualRoadRegistersThenLogsInWithThePassword) {
  Journey j(heldVideo("account_manual_road"));

  // ---- First run: register ----
  j.startClient();
  ASSERT_EQ(j.screen(), kLogin);
  ASSERT_TRUE(j.waitFor([&] { return j.member(kLogin, "m_register_btn") != nullptr; }, 30, "the login layout"));
  ASSERT_TRUE(j.press(kLogin, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRegister); }, 30, "the register pop"));
  ASSERT_TRUE(j.type(kRegister, "name_node", "amy01"));
  ASSERT_TRUE(j.type(kRegister, "pwd_node1", kPassword));
  ASSERT_TRUE(j.type(kRegister, "pwd_node2", "other"));
  ASSERT_TRUE(j.press(kRegister, 2));
  ASSERT_TRUE(j.waitFor([&] { return shows(j, "请填写正确的信息"); }, 30, "the mismatch tip"));
  EXPECT_TRUE(requestsOf(j.realm(), "register").empty()) << "nothing sent";
  // The repeat mended; the story will be short.
  auto repeat = j.member(kRegister, "pwd_node2");
  ASSERT_TRUE(repeat);
  for (auto& c : repeat->getChildren())
    if (auto box = std::dynamic_pointer_cast<host::EditBox>(c)) box->setText("");
  ASSERT_TRUE(j.type(kRegister, "pwd_node2", kPassword));
  j.settings().set("bridge_video_delay", 0.5);
  ASSERT_TRUE(j.press(kRegister, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kDownload; }, 600, "the registration and the new player"));
  EXPECT_FALSE(j.hasPop(kRegister));
  // The account was registered with the password in the body, then the player was made on the
  // server the reply named.
  auto reg = requestsOf(j.realm(), "register");
  ASSERT_EQ(reg.size(), 1u);
  EXPECT_EQ(reg[0].verb, "POST");
  EXPECT_EQ(reg[0].param("passwd"), kPassword);
  auto made = requestsOf(j.realm(), "new_user");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].param("account"), "amy01");
  EXPECT_EQ(made[0].param("server_name"), "1");
  const std::string uid = j.ctx().game_url->USER_TOKEN;
  EXPECT_FALSE(uid.empty());
  EXPECT_EQ(j.ctx().engine.prefs.getStringForKey("user_name"), "amy01");
  // The download, its story and the first battle's request.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStory); }, 3000, "the story"));
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "battle"); }, 1200, "the first battle"));
  j.stopClient();

  // ---- Second run: the same phone logs in with the password ----
  j.realm().clear_requests();
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.member(kLogin, "m_enter_btn") != nullptr; }, 30, "the login layout"));
  ASSERT_TRUE(j.press(kLogin, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLoginPop) && j.hasPop("global_pop"); }, 30, "the alert and the pop"));
  auto alertText = j.member<engine::LabelTTF>("global_pop", "m_text_label");
  auto onlyText = j.member<engine::LabelTTF>("global_pop", "m_only_text_label");
  EXPECT_TRUE((alertText && alertText->getString() == "平台登录失败!") ||
              (onlyText && onlyText->getString() == "平台登录失败!"));
  // The account box holds the last account; the password box is empty.
  std::shared_ptr<host::EditBox> account, password;
  for (auto& c : j.member(kLoginPop, "name_node")->getChildren())
    if (auto b = std::dynamic_pointer_cast<host::EditBox>(c)) account = b;
  for (auto& c : j.member(kLoginPop, "pwd_node")->getChildren())
    if (auto b = std::dynamic_pointer_cast<host::EditBox>(c)) password = b;
  ASSERT_TRUE(account && password);
  ASSERT_TRUE(j.waitFor([&] { return account->getText() == "amy01"; }, 30, "the last account filled in"));
  EXPECT_EQ(password->getText(), "");
  ASSERT_TRUE(j.press("global_pop", 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("global_pop"); }, 30, "the alert closed"));
  ASSERT_TRUE(j.type(kLoginPop, "pwd_node", kPassword));
  EXPECT_NE(password->shownText(), kPassword) << "hidden as typed";
  ASSERT_TRUE(j.press(kLoginPop, 2));
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "game_main_scene"); }, 1200, "the town"));
  EXPECT_EQ(j.ctx().game_url->USER_TOKEN, uid) << "the same player";
  auto login = requestsOf(j.realm(), "login");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].verb, "POST");
  EXPECT_EQ(login[0].param("account"), "amy01");

  // No request URL ever held the password, and the client's log never showed it.
  for (const realm::Request& r : j.realm().requests()) {
    EXPECT_EQ(r.query.find("Pw7"), std::string::npos) << r.method;
  }
  EXPECT_EQ(j.logCount("Pw7"), 0);
  EXPECT_GE(j.logCount("passwd=***"), 1) << "the request's log line hides it";

  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  auto shotOf = [&](const std::string& part) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(shotOf("register_pop"));
  EXPECT_TRUE(shotOf("login_pop"));
}

TEST(AccountJourney, TheScreensNoScreenOpensWorkWhenOpenedByName) {
  Journey j({.shotDir = shotDir("account_by_name")});
  // The real road first: a new phone's player, the configs downloaded, the first battle asked for.
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "battle"); }, 4000, "the road to the first battle"));
  j.realm().clear_requests();

  // The animated faction screens: the story once, a faction, a name, the player, the battle.
  j.ctx().framework.openView("new_camp", game::makeParams({{"server", "1"}, {"account", "by-name-1"}}));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "new_camp" && j.hasPop(kStory); }, 60, "the faction screen"));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStory); }, 300, "the story's end"));
  ASSERT_TRUE(j.press("new_camp", 2));  // the Skarrow
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "new_character"; }, 60, "the character screen"));
  for (int i = 0; i < 90; ++i) j.frame();  // the introduction fades in
  const int battles = j.logCount("-------------- not find battle");
  ASSERT_TRUE(j.press("new_character", 1));
  ASSERT_TRUE(j.waitFor(
      [&] {
        return j.ctx().framework.registry.find("battle") ? j.screen() == "battle"
                                                         : j.logCount("-------------- not find battle") > battles;
      },
      1200, "the first battle"));
  auto made = requestsOf(j.realm(), "new_user");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].param("role"), "2");
  EXPECT_EQ(made[0].param("account"), "by-name-1");
  EXPECT_FALSE(made[0].param("show_name").empty()) << "the random name";
  // The token the master gave is the player's secret, apart from the public id in its state.
  EXPECT_FALSE(j.ctx().game_url->USER_TOKEN.empty());
  EXPECT_NE(j.ctx().game_url->USER_TOKEN, j.ctx().game_data->getUserStatusDataByKey("uid").get<std::string>());

  // The other faction screens, to the town.
  j.ctx().framework.openView("create_camp", game::makeParams({{"server", "1"}, {"account", "by-name-2"}}));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "create_camp"; }, 60, "the plain faction screen"));
  ASSERT_TRUE(j.press("create_camp", 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "create_camp.create_character"; }, 60, "its character screen"));
  auto leader = j.member<engine::LabelTTF>("create_camp.create_character", "leader_name");
  ASSERT_TRUE(leader);
  EXPECT_NE(leader->getString().find("(队长)"), std::string::npos);
  ASSERT_TRUE(j.type("create_camp.create_character", "username_node", "铁壁"));
  ASSERT_TRUE(j.press("create_camp.create_character", 1));
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "game_main_scene"); }, 1200, "the town"));
  made = requestsOf(j.realm(), "new_user");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].param("show_name"), "铁壁");
  EXPECT_EQ(made[1].param("role"), "1");

  // The naming pop over the current screen, as the login screen opens it for a new player.
  j.ctx().framework.openView("game_login_scene.user_rename");
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_login_scene.user_rename"); }, 60, "the naming pop"));
  ASSERT_TRUE(j.press("game_login_scene.user_rename", 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("game_login_scene.user_rename"); }, 300, "the name taken"));
  auto renamed = requestsOf(j.realm(), "user.rename");
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_FALSE(renamed[0].param("show_name").empty());

  // The portrait pop: the player's current portrait sent, the pop closed.
  j.ctx().framework.openView("game_setting/player_icon");
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_setting/player_icon"); }, 60, "the portrait pop"));
  ASSERT_TRUE(j.press("game_setting/player_icon", 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("game_setting/player_icon"); }, 300, "the portrait sent"));
  auto set = requestsOf(j.realm(), "user.set_head");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].param("icon_id"), "1");

  // The forwarding scene asks for a screen that does not exist.
  j.ctx().framework.openView("first_scene");
  ASSERT_TRUE(j.waitFor([&] { return j.logCount("not find login.game_login_scene") > 0; }, 60, "the missing screen"));
  EXPECT_EQ(j.screen(), "first_scene");

  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  for (const char* part : {"new_camp", "new_character", "create_camp", "create_character", "user_rename", "player_icon"}) {
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; }))
        << part;
  }
}

}  // namespace

namespace {

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kInfo = "game_setting/player_info";
constexpr const char* kSetting = "game_setting/setting";
constexpr const char* kGallery = "game_role_select";

bool inTown(Journey& j) { return j.screen() == kTown && j.hasPop(kTopBar) && j.hasPop(kPopMenu); }

// The frame a button shows in its normal state.
engine::SpriteFramePtr shownFrame(const std::shared_ptr<host::ControlButton>& button) {
  auto sprite = button ? button->getBackgroundSpriteForState(host::ControlState::Normal) : nullptr;
  return sprite ? sprite->getSpriteFrame() : nullptr;
}

// The texture of the first sprite under a node.
engine::TexturePtr pictureIn(const engine::NodePtr& node) {
  if (!node) return nullptr;
  for (const auto& c : node->getChildren()) {
    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c)) return s->getTexture();
  }
  return nullptr;
}

TEST(AccountJourney, TheTownsPlayerSetsSoundThatLastsAndChoosesAPortrait) {
  Journey j({.shotDir = shotDir("account_town"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return inTown(j); }, 1500, "the town"));
  for (int i = 0; i < 30; ++i) j.frame();

  // Top bar -> player info: the sample player's card, its countdowns running.
  ASSERT_TRUE(j.press(kTopBar, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kInfo); }, 120, "the player info"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.member<engine::LabelTTF>(kInfo, "player_name")->getString(), "机甲新兵");
  EXPECT_EQ(j.member<engine::LabelTTF>(kInfo, "player_id")->getString(), "ID: 10001");
  auto next = j.member(kInfo, "count_down1");
  ASSERT_TRUE(next && next->getChildrenCount() == 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<host::CountdownLabel>(next->getChildren()[0])) << "80 of 100 points count";

  // -> settings: music and effects off, stored at once.
  ASSERT_TRUE(j.press(kInfo, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSetting); }, 120, "the settings"));
  ASSERT_TRUE(j.press(kSetting, 1));
  ASSERT_TRUE(j.press(kSetting, 2));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_FALSE(j.ctx().engine.prefs.getBoolForKey("musicFlag", true));
  EXPECT_FALSE(j.ctx().engine.prefs.getBoolForKey("soundFlag", true));
  j.stopClient();

  // A restart: the switches open showing off.
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return inTown(j); }, 1500, "the town again"));
  ASSERT_TRUE(j.press(kTopBar, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kInfo); }, 120, "the player info again"));
  ASSERT_TRUE(j.press(kInfo, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSetting); }, 120, "the settings again"));
  for (int i = 0; i < 5; ++i) j.frame();
  const auto off = engine::SpriteFrameCache::shared().spriteFrameByName("shezhi_btn_guanbi.png");
  ASSERT_TRUE(off);
  EXPECT_EQ(shownFrame(j.button(kSetting, 1)), off);
  EXPECT_EQ(shownFrame(j.button(kSetting, 2)), off);
  ASSERT_TRUE(j.press(kSetting, 999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSetting); }, 60, "the settings closed"));
  ASSERT_TRUE(j.press(kInfo, 999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kInfo); }, 60, "the player info closed"));

  // The pop menu's "role" -> the gallery over the town's picture.
  ASSERT_TRUE(j.press(kPopMenu, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kGallery; }, 300, "the gallery"));
  for (int i = 0; i < 40; ++i) j.frame();
  auto list = j.member(kGallery, "m_list_view");
  ASSERT_TRUE(list && list->getChildrenCount() == 1);
  auto table = std::dynamic_pointer_cast<host::TableView>(list->getChildren()[0]);
  ASSERT_TRUE(table);
  // Activated 1 first, then the activatable 2, 5 and 9: the second cell is portrait 2.
  ASSERT_TRUE(j.tap(table->cellAtIndex(1)));
  ASSERT_TRUE(j.waitFor([&] { return j.member<engine::LabelTTF>(kGallery, "btn_text")->getString() == "激  活"; }, 60,
                        "an activatable portrait"));
  ASSERT_TRUE(j.press(kGallery, 30));
  ASSERT_TRUE(j.waitFor([&] { return j.member<engine::LabelTTF>(kGallery, "btn_text")->getString() == "选  用"; }, 300,
                        "activated after the animation"));
  EXPECT_EQ(j.member<engine::LabelTTF>(kGallery, "role_active_count")->getString(), "2/14");
  ASSERT_TRUE(j.press(kGallery, 30));
  ASSERT_TRUE(j.waitFor([&] { return j.member<engine::LabelTTF>(kGallery, "btn_text")->getString() == "已选用"; }, 300,
                        "selected"));
  EXPECT_EQ(j.ctx().game_data->getUserStatusDataByKey("head_icon"), json(2));
  ASSERT_TRUE(j.press(kGallery, 99999));
  ASSERT_TRUE(j.waitFor([&] { return inTown(j); }, 900, "back in the town"));
  for (int i = 0; i < 10; ++i) j.frame();
  // The top bar draws the new portrait.
  EXPECT_EQ(pictureIn(j.member(kTopBar, "renwu_node")), engine::Sprite::create("card/card_2.png")->getTexture());

  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  for (const char* part : {"player_info", "game_setting_setting", "game_role_select"}) {
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; }))
        << part;
  }
}

}  // namespace
