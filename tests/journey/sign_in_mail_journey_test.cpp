// Daily sign-in, mail, announcements and activation codes from the game's real road: the sample
// realm's returning player claims today's sign-in (its red dot goes), reads a future cell's
// description, meets the recharge tips on the luxury track, recharges (a realm hook) and claims
// the luxury day; reads a mail with gifts from the pop menu's mail entry, comes back from a mail
// without gifts and closes to the town; from the player-info pop reads the announcements and
// redeems an activation code typed into the box, then is refused the same code again; last the
// older message pop, by name over the town. The realm's records show each claim and read once.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/ui/daily_sign/daily_sign.h"
#include "game/ui/game_activity/game_activity.h"
#include "game/ui/game_activity/game_activity_second/game_activity_second.h"
#include "game/ui/game_activity/game_activity_second_new/game_activity_second_new.h"
#include "game/ui/game_activity/fuli_activity_pop/game_fuli_subui_activation/game_fuli_subui_activation.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/ui/sign_page/announcement/announcement.h"
#include "game/ui/sign_page/mail_scene/mail_scene.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/magic_scroll_view.h"
#include "host/ui/oval_scroll_view.h"
#include "host/ui/scroll_view.h"
#include "host/ui/table_view.h"
#include "realm/handlers.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kInfo = "game_setting/player_info";
constexpr const char* kSign = "daily_sign";
constexpr const char* kTips = "daily_sign.recharge_tips";
constexpr const char* kMail = "sign_page/mail_scene";
constexpr const char* kList = "sign_page/mail_scene/mail_pop1";
constexpr const char* kLetter = "sign_page/mail_scene/mail_pop2";
constexpr const char* kNotice = "sign_page/announcement";
constexpr const char* kCodes = "game_activity/fuli_activity_pop/game_fuli_subui_activation";
constexpr const char* kMessage = "pops/message_pop";
constexpr int kRedPoint = 8888;

namespace menu = game::ui::game_main_scene_main_pop_menu;

void settle(Journey& j, int frames = 30) {
  for (int i = 0; i < frames; ++i) j.frame();
}

double status(Journey& j, const char* field) { return j.ctx().game_data->getUserStatusDataByKey(field).get<double>(); }

template <class V>
V* viewOf(Journey& j, const char* name) {
  auto c = j.control(name);
  return c ? dynamic_cast<V*>(c->m_view.get()) : nullptr;
}

engine::NodePtr signCell(Journey& j, int position) {
  auto* v = viewOf<game::ui::daily_sign::View>(j, kSign);
  if (!v || static_cast<size_t>(position) > v->m_cells.size()) return nullptr;
  return v->m_cells[static_cast<size_t>(position - 1)]->getControlButton("btn_click");
}

bool cellShows(Journey& j, int position, const char* member) {
  auto* v = viewOf<game::ui::daily_sign::View>(j, kSign);
  if (!v || static_cast<size_t>(position) > v->m_cells.size()) return false;
  auto n = v->m_cells[static_cast<size_t>(position - 1)]->getMember(member);
  return n && n->isVisible();
}

bool tabDot(Journey& j, int index) {
  auto* v = viewOf<game::ui::daily_sign::View>(j, kSign);
  return v && v->m_tabs && v->m_tabs->m_btnTable[static_cast<size_t>(index)]->getChildByTag(kRedPoint);
}

std::shared_ptr<host::TableView> mailRows(Journey& j) {
  auto* v = viewOf<game::ui::sign_page_mail_scene_mail_pop1::View>(j, kList);
  return v ? v->m_list : nullptr;
}

std::string text(Journey& j, const char* view, const char* member) {
  auto l = j.member<engine::LabelTTF>(view, member);
  return l ? l->getString() : "";
}

// Taps a current cell until its claim leaves, once: a tap while the pop under it is still
// closing is taken by nothing, and a second tap after the claim would describe the claimed day.
void claimCell(Journey& j, int position, const char* method) {
  const long before = journey::gameCalls(j.realm(), method);
  auto sent = [&] {
    return j.hasPop("small_loading_pop") || cellShows(j, position, "sprite_done") ||
           journey::gameCalls(j.realm(), method) > before;
  };
  for (int attempt = 0; attempt < 3 && !sent(); ++attempt) {
    ASSERT_TRUE(j.tap(signCell(j, position)));
    for (int i = 0; i < 60 && !sent(); ++i) j.frame();
  }
  ASSERT_TRUE(sent()) << "no claim of cell " << position;
}

void openSignIn(Journey& j) {
  const long asked = journey::gameCalls(j.realm(), "daily_award.all_reward");
  ASSERT_TRUE(j.press(kTown, 101));
  // The record's reply, not only the pop, before any cell is tapped: under load it can come
  // frames after the cells are laid out.
  ASSERT_TRUE(j.waitFor(
      [&] {
        return j.hasPop(kSign) && signCell(j, 1) && journey::gameCalls(j.realm(), "daily_award.all_reward") > asked &&
               !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop");
      },
      600, "the sign-in pop with its record"));
  settle(j);
}

TEST(SignInMailJourney, SignInMailAnnouncementsAndCodes) {
  Journey j({.shotDir = journey::shotDir("sign_in_mail"), .account = journey::kSampleAccount});
  // The realm's hooks: a recharge recorded before the sign-in record once armed; the code as it
  // arrived.
  bool recharge = false;
  std::vector<std::string> codesSeen;
  realm::Handler allReward = realm::sign_in_handlers().at("daily_award.all_reward");
  j.realm().set_handler(realm::Server::game, "daily_award.all_reward",
                        [&recharge, allReward](const realm::Request& request, realm::Player& player) {
                          if (recharge) realm::sign_in_test_recharge(player, 6);
                          recharge = false;
                          return allReward(request, player);
                        });
  realm::Handler useCode = realm::sign_in_handlers().at("code.use_code");
  j.realm().set_handler(realm::Server::game, "code.use_code",
                        [&codesSeen, useCode](const realm::Request& request, realm::Player& player) {
                          codesSeen.push_back(request.param("code"));
                          return useCode(request, player);
                        });
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar) && j.hasPop(kPopMenu); }, 1500, "the town"));
  settle(j);
  EXPECT_TRUE(j.member(kTown, "main_sign_btn")->getChildByTag(kRedPoint)) << "not signed in today";

  // ---- Daily sign-in: day 5 of the loop, 10 energy doubled at VIP 1.
  ASSERT_NO_FATAL_FAILURE(openSignIn(j));
  EXPECT_TRUE(tabDot(j, 0));
  EXPECT_TRUE(cellShows(j, 5, "sprite_select"));
  EXPECT_TRUE(cellShows(j, 4, "sprite_done"));
  // Tab 102: day 5 is current, the player has not recharged: the tips, no claim.
  auto* sign = viewOf<game::ui::daily_sign::View>(j, kSign);
  ASSERT_TRUE(sign && sign->m_tabs);
  ASSERT_TRUE(j.tap(sign->m_tabs->m_btnTable[1]));
  settle(j, 10);
  EXPECT_TRUE(cellShows(j, 5, "sprite_select"));
  ASSERT_TRUE(j.tap(signCell(j, 5)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kTips); }, 120, "the recharge tips"));
  settle(j);
  EXPECT_EQ(journey::gameCalls(j.realm(), "reward.get_coin_award"), 0);
  ASSERT_TRUE(j.press(kTips, 1003));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kTips); }, 60, "the tips closed"));
  ASSERT_TRUE(j.tap(sign->m_tabs->m_btnTable[0]));
  settle(j, 10);
  const double energy = status(j, "action_point");
  claimCell(j, 5, "reward.get_daily_reward");
  ASSERT_TRUE(j.waitFor([&] { return cellShows(j, 5, "sprite_done"); }, 600, "today claimed"));
  EXPECT_FALSE(j.hasPop("unit_description"));
  settle(j, 10);
  EXPECT_EQ(journey::gameCalls(j.realm(), "reward.get_daily_reward"), 1);
  EXPECT_EQ(status(j, "action_point"), energy + 20) << "the badge's double at VIP 1";
  EXPECT_FALSE(tabDot(j, 0));
  const long pages = journey::gameCalls(j.realm(), "user.main_page");
  ASSERT_TRUE(j.press(kSign, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSign) && journey::gameCalls(j.realm(), "user.main_page") > pages; }, 300,
                        "closed, the town asks for its dots"));
  settle(j);
  EXPECT_FALSE(j.member(kTown, "main_sign_btn")->getChildByTag(kRedPoint)) << "signed in today";

  // The recharge, then the luxury day 5: 250 diamonds.
  recharge = true;
  ASSERT_NO_FATAL_FAILURE(openSignIn(j));
  sign = viewOf<game::ui::daily_sign::View>(j, kSign);
  ASSERT_TRUE(sign && sign->m_tabs);
  ASSERT_TRUE(j.tap(sign->m_tabs->m_btnTable[1]));
  settle(j, 10);
  EXPECT_TRUE(tabDot(j, 1));
  const double coin = status(j, "coin");
  ASSERT_TRUE(j.waitFor([&] { return cellShows(j, 5, "sprite_select"); }, 600, "the luxury day current"));
  claimCell(j, 5, "reward.get_coin_award");
  ASSERT_TRUE(j.waitFor([&] { return cellShows(j, 5, "sprite_done"); }, 600, "the luxury day claimed"));
  settle(j, 10);
  EXPECT_EQ(status(j, "coin"), coin + 250);
  EXPECT_EQ(journey::gameCalls(j.realm(), "reward.get_coin_award"), 1);
  EXPECT_FALSE(tabDot(j, 1));
  // Last, a future cell of the daily track describes its award.
  ASSERT_TRUE(j.tap(sign->m_tabs->m_btnTable[0]));
  settle(j, 10);
  ASSERT_TRUE(j.tap(signCell(j, 6)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("unit_description"); }, 120, "the description"));
  settle(j);
  j.tapAt({480, 600});  // a touch on the description closes it
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("unit_description"); }, 60, "the description closed"));
  settle(j, 5);
  ASSERT_TRUE(j.press(kSign, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSign); }, 60, "the sign-in closed"));
  settle(j);

  // ---- Mail: the pop menu's social bar, its first entry.
  ASSERT_TRUE(j.press(kPopMenu, 3));
  auto& popMenu = static_cast<menu::Control&>(*j.control(kPopMenu));
  ASSERT_TRUE(j.waitFor([&] { return popMenu.cur_btntag == 3; }, 30, "the social list"));
  settle(j, 15);
  ASSERT_TRUE(j.tap(static_cast<menu::View&>(*popMenu.m_view).m_showPop->getChildByTag(1)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kMail && mailRows(j) && mailRows(j)->cellAtIndex(0); }, 600, "the mail list"));
  settle(j);
  EXPECT_EQ(mailRows(j)->numberOfCells(), 3);
  const double money = status(j, "money");
  const double coinBefore = status(j, "coin");
  ASSERT_TRUE(j.tap(mailRows(j)->cellAtIndex(0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLetter) && !j.hasPop(kList); }, 120, "the mail with gifts"));
  settle(j);
  EXPECT_EQ(text(j, kLetter, "title_title"), "开服礼包");
  EXPECT_TRUE(j.member(kLetter, "haveNode")->isVisible());
  ASSERT_TRUE(j.press(kLetter, 101));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kList) && !j.hasPop(kLetter) && mailRows(j); }, 300, "read, the list again"));
  settle(j);
  EXPECT_EQ(mailRows(j)->numberOfCells(), 2) << "the mail read is gone";
  EXPECT_EQ(status(j, "money"), money + 5000);
  EXPECT_EQ(status(j, "coin"), coinBefore + 100);
  EXPECT_EQ(journey::gameCalls(j.realm(), "notify.read"), 1);
  // A mail without gifts, read by its one button.
  ASSERT_TRUE(j.tap(mailRows(j)->cellAtIndex(0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLetter); }, 120, "the mail without gifts"));
  settle(j);
  EXPECT_EQ(text(j, kLetter, "title_title"), "系统维护通知");
  EXPECT_FALSE(j.member(kLetter, "haveNode")->isVisible());
  ASSERT_TRUE(j.touch(kLetter, "btn_confirmNo"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kList) && !j.hasPop(kLetter) && mailRows(j); }, 300, "read, the list again"));
  settle(j);
  EXPECT_EQ(mailRows(j)->numberOfCells(), 1) << "the mail read is gone";
  EXPECT_EQ(journey::gameCalls(j.realm(), "notify.read"), 2);
  ASSERT_TRUE(j.press(kMail, 99999));  // the scene's 返回, above the list pop
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 900, "the town again"));
  settle(j);

  // ---- Announcements: from the player-info pop's tag 3.
  ASSERT_TRUE(j.press(kTopBar, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kInfo); }, 120, "the player info"));
  settle(j, 10);
  ASSERT_TRUE(j.press(kInfo, 3));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kNotice); }, 120, "the announcements"));
  settle(j);
  auto* notice = viewOf<game::ui::sign_page_announcement::View>(j, kNotice);
  ASSERT_TRUE(notice && notice->m_list);
  auto notices = j.control(kNotice)->m_model;
  const auto& shownIds = std::static_pointer_cast<game::ui::sign_page_announcement::Model>(notices)->m_ids;
  EXPECT_EQ(shownIds, (std::vector<std::string>{"1", "2", "5", "4"})) << "by type; the ended one hidden, the endless one shown";
  auto first = std::dynamic_pointer_cast<host::LayoutNode>(notice->m_list->cellAtIndex(0)->getChildByName("row"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getLabelTTF("activity_name")->getString(), "欢迎来到机器人世界");
  EXPECT_EQ(first->getLabelTTF("activity_name")->getFontSize(), 22) << "27 bytes";
  auto scroll = j.member<host::ScrollView>(kNotice, "m_scroll_view");
  ASSERT_TRUE(scroll);
  // The text lies inside what the view scrolls: every heading and text within the container,
  // the last line at its bottom, so the whole text can be read and nothing stands past it.
  EXPECT_TRUE(scroll->isClippingToBounds()) << "drawn only inside the view";
  {
    const engine::Size box = scroll->getContainerSize();
    float lowest = box.height;
    for (const engine::NodePtr& part : scroll->getContainer()->getChildren()) {
      const engine::Rect r = part->boundingBox();
      EXPECT_GE(r.minY(), -0.5f) << "below the text's end";
      EXPECT_LE(r.maxY(), box.height + 0.5f) << "above the text's top";
      EXPECT_LE(r.maxX(), box.width + 0.5f) << "past the text's right edge";
      lowest = std::min(lowest, r.minY());
    }
    EXPECT_LE(lowest, 1.0f) << "the last line ends the text";
  }
  const float top = scroll->getContentOffset().y;
  ASSERT_TRUE(j.tap(notice->m_list->cellAtIndex(3)));
  settle(j, 40);
  EXPECT_GT(scroll->getContentOffset().y, top) << "scrolled down to the last announcement";
  j.shootNow();
  // Dragged up as far as it goes, the text stops with its end at the view's bottom edge.
  const engine::Vec2 mid = scroll->convertToWorldSpace({scroll->getViewSize().width / 2, scroll->getViewSize().height / 2});
  for (int i = 0; i < 3; ++i) {
    j.drag(mid, {mid.x, mid.y + 400});
    settle(j, 60);
  }
  EXPECT_NEAR(scroll->getContentOffset().y, 0, 1) << "the text's end at the view's bottom";
  j.shootNow();
  ASSERT_TRUE(j.press(kNotice, 999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kNotice); }, 60, "the announcements closed"));

  // ---- Activation codes: tag 4, a code typed into the box.
  ASSERT_TRUE(j.press(kInfo, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCodes); }, 120, "the code pop"));
  settle(j);
  const double energyBefore = status(j, "action_point");
  ASSERT_TRUE(j.type(kCodes, "m_edit_bg_node", "新兵 礼包"));
  ASSERT_TRUE(j.press(kCodes, 5));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCodes); }, 300, "redeemed, closed"));
  settle(j, 10);
  EXPECT_EQ(status(j, "action_point"), energyBefore + 30);
  ASSERT_EQ(codesSeen, (std::vector<std::string>{"新兵 礼包"})) << "the code arrives as typed";
  // The same code again: the realm's refusal in the alert, the pop stays.
  ASSERT_TRUE(j.press(kInfo, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCodes); }, 120, "the code pop again"));
  settle(j, 10);
  ASSERT_TRUE(j.type(kCodes, "m_edit_bg_node", "新兵 礼包"));
  ASSERT_TRUE(j.press(kCodes, 5));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("global_pop"); }, 300, "the refusal"));
  settle(j);
  EXPECT_TRUE(j.hasPop(kCodes));
  EXPECT_EQ(status(j, "action_point"), energyBefore + 30) << "nothing granted twice";
  EXPECT_EQ(journey::gameCalls(j.realm(), "code.use_code"), 2);
  j.ctx().framework.static_rootControl->closeView("global_pop");
  ASSERT_TRUE(j.press(kCodes, 4));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCodes); }, 60, "the code pop closed"));
  ASSERT_TRUE(j.press(kInfo, 999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kInfo); }, 60, "the player info closed"));
  settle(j, 10);

  // ---- The older message pop, by name with one mail; its button reads it.
  j.ctx().framework.static_rootControl->openView(
      kMessage, game::makeParams({{"messages", {{"id", "9003"}, {"title", "来自铁壁的问候"}, {"content", "一起组队挑战世界BOSS吧！"},
                                                {"gift", json::array()}, {"send_name", "铁壁"}}}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMessage); }, 60, "the message pop"));
  settle(j);
  EXPECT_EQ(text(j, kMessage, "cell_title"), "铁壁");
  EXPECT_FALSE(j.member(kMessage, "m_gift_node")->isVisible());
  ASSERT_TRUE(j.press(kMessage, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMessage); }, 300, "read, closed"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "notify.read"), 3);

  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  for (const char* part : {"daily_sign", "recharge_tips", "mail_scene", "mail_pop1", "mail_pop2", "announcement",
                           "game_fuli_subui_activation", "message_pop"}) {
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; }))
        << part;
  }
}

}  // namespace

// The earlier activity screens, by name over the town: the weekday scene on today's tab (Friday)
// and another, a card to the list difficulty screen, a cell, the challenge, the battle (type 2)
// and back, then the list's back to the weekday scene; then the oval screen, by name over the
// weekday scene (no screen opens it), a drag to another row and back, its go to the battle, and
// its back to the weekday scene.
//
// Both difficulty screens go back with a reload, which clears the screen gone back to of its
// parameters: a difficulty screen gone back to would be rebuilt without its activity, so the
// oval screen is opened over the weekday scene, which needs none, as the list screen is.
namespace {

constexpr const char* kEarlier = "game_activity";
constexpr const char* kEarlierList = "game_activity/game_activity_second_new";
constexpr const char* kEarlierOval = "game_activity/game_activity_second";
constexpr const char* kWin = "battle_over.battle_win";
constexpr const char* kLose = "battle_over.battle_lose";

void fightBackTo(Journey& j, const char* screen) {
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the battle"));
  const std::string result = journey::fightToResult(j, {kWin, kLose});
  ASSERT_FALSE(result.empty());
  settle(j, 90);
  ASSERT_TRUE(j.press(result, result == kWin ? 500 : 12));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == screen; }, 900, screen));
  settle(j);
}

TEST(SignInMailJourney, EarlierActivityScreens) {
  Journey j({.shotDir = journey::shotDir("earlier_activity"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar) && j.hasPop(kPopMenu); }, 1500, "the town"));
  settle(j);
  j.ctx().framework.static_rootControl->openView(kEarlier);
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kEarlier; }, 600, "the weekday scene"));
  settle(j);
  auto* scene = viewOf<game::ui::game_activity::View>(j, kEarlier);
  ASSERT_TRUE(scene && scene->m_row);
  EXPECT_EQ(scene->m_selectedTab, 5) << "the sample's Friday";
  EXPECT_FALSE(j.button(kEarlier, 5)->isEnabled());
  EXPECT_EQ(scene->m_cardIds, (std::vector<std::string>{"1002", "1006"})) << "the combiner card last";
  EXPECT_EQ(journey::gameCalls(j.realm(), "active.index"), 1);
  // Another tab, then back to Friday.
  ASSERT_TRUE(j.press(kEarlier, 7));
  settle(j, 10);
  EXPECT_TRUE(j.button(kEarlier, 5)->isEnabled());
  EXPECT_FALSE(j.button(kEarlier, 7)->isEnabled());
  ASSERT_TRUE(j.press(kEarlier, 5));
  settle(j, 10);
  scene = viewOf<game::ui::game_activity::View>(j, kEarlier);
  ASSERT_TRUE(scene && !scene->m_cards.empty());
  ASSERT_TRUE(j.tap(scene->m_cards[0]));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kEarlierList; }, 600, "the list difficulty screen"));
  settle(j);
  auto* list = viewOf<game::ui::game_activity_game_activity_second_new::View>(j, kEarlierList);
  ASSERT_TRUE(list && list->m_list);
  EXPECT_EQ(text(j, kEarlierList, "left_label"), "3");
  ASSERT_TRUE(j.tap(list->m_list->cellAtIndex(1)));
  settle(j, 10);
  EXPECT_EQ(text(j, kEarlierList, "physical_label"), "95") << "difficulty 2 selected";
  ASSERT_TRUE(j.tap(list->m_list->cellAtIndex(0)));
  settle(j, 10);
  EXPECT_EQ(text(j, kEarlierList, "physical_label"), "10");
  ASSERT_TRUE(j.press(kEarlierList, 12));
  fightBackTo(j, kEarlierList);
  EXPECT_EQ(text(j, kEarlierList, "left_label"), "2") << "the attempt written back";
  // Back: the weekday scene is rebuilt and asks for the activities' record anew.
  ASSERT_TRUE(j.press(kEarlierList, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kEarlier && !j.hasPop("loading_pop"); }, 600, "the weekday scene again"));
  settle(j);
  EXPECT_EQ(journey::gameCalls(j.realm(), "active.index"), 2);

  // The oval screen: opens on row 3 (difficulty 1), a drag down to row 4 and back, then go.
  j.ctx().framework.static_rootControl->openView(kEarlierOval, game::makeParams({{"key", "1002"}}));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kEarlierOval; }, 600, "the oval difficulty screen"));
  settle(j);
  auto* oval = viewOf<game::ui::game_activity_game_activity_second::View>(j, kEarlierOval);
  ASSERT_TRUE(oval && oval->m_scroll);
  EXPECT_EQ(oval->m_scroll->centredRow()->getTag(), 3);
  EXPECT_EQ(text(j, kEarlierOval, "fight_label"), "3000");
  const engine::Vec2 at = oval->m_scroll->convertToWorldSpace({170, 300});
  j.drag(at, at - engine::Vec2{0, 140}, 10);
  settle(j, 40);
  EXPECT_EQ(oval->m_scroll->centredRow()->getTag(), 4);
  EXPECT_EQ(text(j, kEarlierOval, "fight_label"), "8000") << "difficulty 2 shown";
  j.drag(at, at + engine::Vec2{0, 140}, 10);
  settle(j, 40);
  EXPECT_EQ(oval->m_scroll->centredRow()->getTag(), 3);
  ASSERT_TRUE(j.press(kEarlierOval, 12));
  fightBackTo(j, kEarlierOval);
  EXPECT_EQ(text(j, kEarlierOval, "left_label"), "1");
  ASSERT_TRUE(j.press(kEarlierOval, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kEarlier && !j.hasPop("loading_pop"); }, 600, "the weekday scene at the end"));
  settle(j, 30);
  EXPECT_EQ(journey::gameCalls(j.realm(), "active.index"), 3);
}

}  // namespace
