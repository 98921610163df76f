// The first hour of a new player: a new account plays the tutorial's first stage, summon and
// line-up (tests/journey/new_player_steps.h), the line-up's completion paid, the tutorial's next
// phases skipped (the stages, then a hero's level-up), then what a first hour holds, each step by
// real touches and with a screenshot: the card won in the first stage (its first-clear reward) put into the
// line-up and levelled with chips bought through the quick buy, a summon and its "再来一次",
// the free equipment summon, a purchase in the shop, the daily sign-in, a mail read for its
// gifts, a mission's reward claimed, every stage of the faction's first two chapters fought in
// turn, a sweep paid with the mail's tickets, the line-up's fourth position, opened by the level
// the stages reached, filled, the summoned piece worn by the leading card through its slot, and
// an arena fight played to its result. Every step that pays
// is checked to change the player's holdings (money, diamonds, experience, level, energy,
// items, cards, pieces: tests/journey/holdings.h) by exactly what its screen announced, and the
// level the stages reach is the one the role table gives for their experience. No step ends on
// a refusal: every reply of the game server the journey's touches caused is a success.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/chapter/chapter.h"
#include "game/ui/chapter/stage/stage.h"
#include "game/ui/daily_sign/daily_sign.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/shop/shop_price.h"
#include "game/gacha/gacha_rules.h"
#include "game/heroes/level_up_rules.h"
#include "game/ui/gacha/gacha_scene.h"
#include "game/ui/quick_to_buy/quick_buy_item/quick_buy_item.h"
#include "game/ui/battle_over/battle_win/battle_win.h"
#include "game/ui/battle_over/pvp_result/pvp_result.h"
#include "game/ui/pops/stage_raid_pop/raid_reward/raid_reward.h"
#include "game/campaign/campaign_rules.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/ui/gacha/summon_result_pop.h"
#include "game/ui/gacha/summon_support.h"
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"
#include "game/ui/game_formation/formation_summary/formation_summary.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "game/ui/game_pvp_scene/game_pvp_scene.h"
#include "game/mail/mail_rules.h"
#include "game/ui/sign_page/mail_scene/mail_scene.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/snap_scroll_view.h"
#include "host/ui/table_view.h"
#include "realm/handlers.h"
#include "tests/journey/gallery_touches.h"
#include "tests/journey/holdings.h"
#include "tests/journey/new_player_steps.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kPicker = "game_formation.formation_alignment_pop";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kLevelUp = "hero_new.card_level_up";
constexpr const char* kQuickBuy = "quick_to_buy.quick_buy_item";
constexpr const char* kSummon = "gacha";
constexpr const char* kCardPanel = "gacha.card_gacha";
constexpr const char* kEnergy = "gacha.card_gacha.card_energy_gacha";
constexpr const char* kResult = "gacha.card_gacha.gacha_pop";
constexpr const char* kEquipPanel = "gacha.equip_gacha";
constexpr const char* kEquipDiamond = "gacha.equip_gacha.equip_taikongquan_gacha";
constexpr const char* kEquipResult = "gacha.equip_gacha.equip_gacha_pop";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
constexpr const char* kArena = "game_pvp_scene";
constexpr const char* kPvp = "battle_over.pvp_result";
constexpr const char* kShop = "game_shop_scene.shop_general";
constexpr const char* kSign = "daily_sign";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kMail = "sign_page/mail_scene";
constexpr const char* kList = "sign_page/mail_scene/mail_pop1";
constexpr const char* kLetter = "sign_page/mail_scene/mail_pop2";
constexpr const char* kMissions = "game_mission_scene";
constexpr const char* kBranchTab = "game_mission_scene.main_mission";
constexpr const char* kChapter = "chapter";
constexpr const char* kStage = "chapter.stage";
constexpr const char* kStagePop = "pops.stage_raid_pop";
constexpr const char* kRaidCount = "pops.stage_raid_pop.goto_raid";
constexpr const char* kRaidResult = "pops.stage_raid_pop.raid_reward";

// The refusals of the game server: every method answered through a wrapper that keeps the
// method and message of each reply that is not a success.
struct Refusals {
  std::mutex mutex;
  std::vector<std::string> seen;
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(seen, {});
  }
};

// The number a label shows (-1 for none).
double shownNumber(const std::shared_ptr<engine::LabelTTF>& label) {
  return label ? engine::loose::toNumber(std::string_view(label->getString())).value_or(-1) : -1;
}

void watchRefusals(Journey& j, const std::shared_ptr<Refusals>& refusals) {
  for (const auto& [method, handler] : realm::game_handlers()) {
    j.realm().set_handler(realm::Server::game, method,
                          [refusals, method = method, handler = handler](const realm::Request& r, realm::Player& p) {
                            realm::Reply reply = handler(r, p);
                            if (reply.status != "0") {
                              std::lock_guard<std::mutex> lock(refusals->mutex);
                              refusals->seen.push_back(method + ": " + reply.msg);
                            }
                            return reply;
                          });
  }
}

class FirstHourJourney : public ::testing::Test {
 protected:
  FirstHourJourney() : j({.shotDir = journey::shotDir("first_hour")}) { watchRefusals(j, refusals); }

  game::GameData& store() { return *j.ctx().game_data; }
  double status(const char* key) { return engine::loose::toNumber(store().getUserStatusDataByKey(key)).value_or(-1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  bool idle() {
    return j.waitFor([&] { return !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop"); }, 600, "the requests");
  }
  long calls(const char* method) { return journey::gameCalls(j.realm(), method); }
  bool answered(const char* method, long count) {
    const bool ok = j.waitFor([&] { return calls(method) >= count; }, 600, method);
    frames(10);
    return ok && idle();
  }
  // The level-up's confirm pressed and its cards.strengthen answered, with the frame after it shot.
  bool levelUp() {
    const long sent = calls("cards.strengthen");
    if (!j.press(kLevelUp, 1042) || !answered("cards.strengthen", sent + 1)) return false;
    frames(60);
    j.shootNow();
    return true;
  }
  // A step ends without a refusal: none from the server, no alert open.
  void expectNoRefusal(const char* step) {
    for (const std::string& r : refusals->take()) ADD_FAILURE() << step << ": refused: " << r;
    EXPECT_FALSE(j.hasPop("global_pop")) << step << ": an alert is open";
  }
  // The pointer's phase skipped, once the server has recorded the step the skip reports.
  void skipPhase(int recorded) {
    frames(20);
    ASSERT_TRUE(journey::skipTutorialPhase(j));
    ASSERT_TRUE(j.waitFor([&] { return engine::loose::toNumber(store().getUserStatusDataByKey("guide")["1"]).value_or(-1) >= recorded; },
                          600, "the skip recorded"));
    ASSERT_TRUE(idle());
  }
  bool town() {
    return j.waitFor([&] { return j.screen() == journey::kTown && j.hasPop(kPopMenu); }, 900, "the town");
  }

  // Puts a card into an open, empty line-up position by a touch on it and on the card in the
  // picker; waits out the save and the pop announcing a chain the card completed.
  void place(int position, const std::string& card) {
    ASSERT_TRUE(j.touch(kLineUp, "formation_pos_" + std::to_string(position)));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 300, "the card picker"));
    frames(10);
    std::optional<int> index = store().getIndexByCardId(card);
    ASSERT_TRUE(index);
    ASSERT_TRUE(journey::tapGalleryCell(j, kPicker, *index));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker); }, 600, "the picker closing"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("lianxie_trigger_pop"); }, 600, "the chain announced"));
    frames(60);
    j.shootNow();
  }
  // The chapter map, shown and taking touches, then chapter 1's stage map.
  bool stageMap() {
    auto chapter = [&] { return std::dynamic_pointer_cast<game::ui::chapter::View>(j.control(kChapter)->m_view); };
    if (!j.waitFor([&] { return j.screen() == kChapter && j.control(kChapter) && chapter()->m_strip &&
                                chapter()->m_strip->isTouchEnabled(); },
                   900, "the chapter map"))
      return false;
    frames(20);
    if (!j.tap(chapter()->m_strip->getCenteredCard())) return false;
    const bool ok = j.waitFor([&] { return j.screen() == kStage && stages() && stages()->m_bottomLayer &&
                                           stages()->m_bottomLayer->isTouchEnabled(); },
                              900, "the stage map");
    frames(40);
    return ok;
  }
  std::shared_ptr<game::ui::chapter_stage::View> stages() {
    auto c = j.control(kStage);
    return c ? std::dynamic_pointer_cast<game::ui::chapter_stage::View>(c->m_view) : nullptr;
  }
  bool openStage(const std::string& id) {
    game::ui::chapter_stage::StageBlock* b = stages() ? stages()->getBlockByStageid(id) : nullptr;
    if (!b) return false;
    // The map scrolls to the current stage as it shows; a stage off the screen is dragged into view.
    frames(60);
    for (int drag = 0; drag < 4; ++drag) {
      const engine::Size size = b->picture->getContentSize();
      const float x = b->picture->convertToWorldSpace({size.width / 2, size.height / 2}).x;
      if (x >= 100 && x <= 860) break;
      j.drag({480, 300}, {480 + std::clamp(480 - x, -400.0f, 400.0f), 300}, 10);
      frames(40);
    }
    if (!j.tap(b->picture)) return false;
    const bool ok = j.waitFor([&] { return j.hasPop(kStagePop); }, 300, "the stage pop of " + id);
    frames(15);
    return ok;
  }
  // Fights the open battle as a new player does (no auto button): every combiner skill cast as
  // soon as it is ready, dialogues touched through; true on a win.
  bool fightToWin() {
    j.waitFor([&] { return j.hasPop("battle_over.battle_win") || j.hasPop("battle_over.battle_lose"); }, 40000,
              "the battle's result", [&] {
                if (j.frames() % 20 != 0 || j.screen() != "battle") return;
                if (j.hasPop(journey::kDrama)) {
                  journey::touchDialogue(j);
                } else {
                  journey::castReadySkill(j);
                }
              });
    return j.hasPop("battle_over.battle_win");
  }
  // A summon's result, once its reveal has shown the result's buttons.
  bool revealed(const char* result) {
    return j.waitFor(
        [&] {
          auto c = j.control(result);
          auto r = c ? std::dynamic_pointer_cast<game::ui::gacha_result::ResultView>(c->m_view) : nullptr;
          return r && r->controlsShown();
        },
        900, std::string("the reveal of ") + result);
  }
  // Closes a summon's result (its 关闭), then the summon pop beneath it.
  bool closeSummon(const char* result, const char* summon) {
    if (!j.press(result, 12) || !j.waitFor([&] { return !j.hasPop(result); }, 300, "the result closing")) return false;
    if (!j.press(summon, 99999) || !j.waitFor([&] { return !j.hasPop(summon); }, 300, "the summon closing")) return false;
    frames(20);
    return true;
  }
  // The summon scene's tab of the given tag, touched.
  bool summonTab(int tag) {
    auto c = j.control(kSummon);
    auto v = c ? std::dynamic_pointer_cast<game::ui::gacha::View>(c->m_view) : nullptr;
    return v && v->tagContrNode && j.tap(v->tagContrNode->getChildByTag(tag));
  }

  std::shared_ptr<Refusals> refusals = std::make_shared<Refusals>();
  Journey j;
};

TEST_F(FirstHourJourney, ANewPlayerPlaysTheFirstHourByTouches) {
  std::string piece;  // the free equipment summon's piece
  ASSERT_NO_FATAL_FAILURE(journey::playFirstLessons(j));
  // The town completes the line-up (its pop pays what board 300 listed) and points at the next
  // task, 402, whose layer holds every other touch. This hour goes its own way: the pointer's
  // skip ends that phase of the tutorial (the server records 505); the town, shown again,
  // points at the phase the skip reached (a hero's level-up, 605), skipped as well (606).
  {
    const journey::Holdings before = journey::holdings(j);
    ASSERT_NO_FATAL_FAILURE(journey::expectCompletionPays(j, before, journey::boardList(j, 300), "the line-up completed"));
    for (auto [pointed, recorded] : {std::pair{402, 505}, std::pair{605, 606}}) {
      ASSERT_TRUE(journey::throughDialogues(j, [&] { return journey::pointerRect(j).has_value(); }, "the next phase's pointer"));
      EXPECT_EQ(j.ctx().game_guide_controller.getIdByTeam(1), pointed);
      ASSERT_NO_FATAL_FAILURE(skipPhase(recorded));
      if (pointed == 605) break;
      ASSERT_TRUE(j.press(journey::kTown, 200));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == kChapter; }, 900, "the chapter map"));
      frames(30);
      ASSERT_TRUE(j.press(kChapter, 99999));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == journey::kTown; }, 900, "the town"));
    }
  }
  expectNoRefusal("the tutorial's first lessons");
  frames(60);
  ASSERT_TRUE(town());

  // ---- The card won in the first stage goes into the line-up's second position.
  {
    const json team = *store().getTeamData();
    std::string won;
    for (const json& id : *store().getCardsIdTable()) {
      const std::string card = id.get<std::string>();
      if (std::find(team.begin(), team.end(), json(card)) == team.end()) won = card;
    }
    ASSERT_FALSE(won.empty()) << "the first stage grants a card";
    ASSERT_TRUE(j.press(journey::kTown, 203));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLineUp); }, 600, "the formation"));
    frames(20);
    ASSERT_EQ((*store().getTeamData())[1], "0") << "the second position is open and empty";
    ASSERT_NO_FATAL_FAILURE(place(2, won));
    EXPECT_EQ((*store().getTeamData())[1], won);
    expectNoRefusal("the won card into the line-up");

    // ---- The hero just placed levelled: no chip of the fourth slot owned, so its touch offers
    // the quick buy, which sells that chip (item 10, 500 experience); after the tutorial's chip
    // one is enough to bring the card to the player's level, so one is bought and fed once the
    // purchase's tip has floated away, and the level-up confirmed.
    const std::string hero = won;
    const double level = store().getCardDataById(hero).card->at("level").get<double>();
    ASSERT_TRUE(j.touch(kLineUp, "formation_pos_2"));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the member summary"));
    // The level-up lesson points at the summary's level-up button (607): skipped (610), this
    // hour feeds the hero its own way.
    ASSERT_TRUE(j.waitFor([&] { return journey::pointerRect(j).has_value(); }, 300, "the level-up lesson's pointer"));
    ASSERT_NO_FATAL_FAILURE(skipPhase(610));
    frames(20);
    ASSERT_TRUE(j.press(kSummary, 102));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLevelUp); }, 300, "the level-up"));
    frames(20);
    // ---- The experience chips the tutorial paid feed the hero first: the second slot's chip
    // (item 8), one touch and the confirm; the card's experience, counted over the levels it
    // passes, rises by that chip's figure.
    {
      const std::string chip = std::to_string(game::heroes::kFeedSlots[1].itemId);
      const double chips = store().getItemCountByCid(chip);
      ASSERT_GT(chips, 0) << "the tutorial paid experience chips";
      const json levels = *j.ctx().config.getConfigTable("level_up");
      const auto total = [&] {
        const game::CardEntry entry = store().getCardDataById(hero);
        double sum = entry.card->at("exp").get<double>();
        for (double l = 1; l < entry.card->at("level").get<double>(); ++l)
          sum += game::heroes::levelRequirement(levels, *entry.detail, l);
        return sum;
      };
      const double exp = total();
      const double each = j.ctx().config.getConfigTable("item")->at(chip).at("use_effect").at(0).get<double>();
      ASSERT_TRUE(j.touch(kLevelUp, "m_material_node_2"));
      frames(20);
      j.shootNow();
      ASSERT_TRUE(levelUp());
      EXPECT_EQ(store().getItemCountByCid(chip), chips - 1) << "one chip spent";
      EXPECT_EQ(total(), exp + each) << "the card gained the chip's experience";
      expectNoRefusal("the tutorial's chip fed");
    }
    {
      ASSERT_TRUE(j.touch(kLevelUp, "m_material_node_4"));
      ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kQuickBuy); }, 300, "the quick buy"));
      frames(20);
      j.shootNow();
      // The pop announces one piece of its goods row at the offer's price in the row's currency.
      auto& offer = static_cast<game::ui::quick_to_buy_quick_buy_item::Model&>(*j.control(kQuickBuy)->m_model);
      ASSERT_TRUE(offer.m_offer.priceRow) << "the quick buy sells the chip";
      const json goods = j.ctx().config.getConfigTable("shop")->at(*offer.m_offer.priceRow);
      const std::optional<game::shop::Currency> currency = game::shop::currencyOf(goods.at("need_sort"));
      ASSERT_TRUE(currency);
      json bought = goods.at("shop_reward");
      bought.push_back({currency->field == "coin" ? 5 : 4, 0, -offer.m_offer.price});
      const journey::Holdings before = journey::holdings(j);
      const long buys = calls("shop.shop_buy");
      ASSERT_TRUE(j.press(kQuickBuy, 102));
      ASSERT_TRUE(answered("shop.shop_buy", buys + 1));
      EXPECT_EQ(journey::holdings(j), journey::announced(j, before, bought)) << "the chip bought at its price";
      ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kQuickBuy); }, 300, "the quick buy closing"));
      frames(150);
      ASSERT_TRUE(j.hold(kLevelUp, "m_material_node_4", 30));
      frames(20);
    }
    j.shootNow();
    ASSERT_TRUE(levelUp());
    EXPECT_GT(store().getCardDataById(hero).card->at("level").get<double>(), level) << "the hero levelled";
    expectNoRefusal("a hero levelled with a bought material");

    ASSERT_TRUE(j.press(kLevelUp, 99999));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLevelUp); }, 300, "the level-up closing"));
    // The summary shows itself again over the line-up; its 关闭 closes it, and the line-up's
    // 返回 leaves.
    frames(90);
    j.shootNow();
    {
      auto summary = std::dynamic_pointer_cast<game::ui::game_formation_formation_summary::View>(j.control(kSummary)->m_view);
      ASSERT_TRUE(summary && summary->m_layout);
      EXPECT_TRUE(summary->m_layout->isVisible()) << "the summary is drawn again, not open and hidden";
    }
    ASSERT_TRUE(j.press(kSummary, 99999));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSummary); }, 300, "the summary closing"));
    frames(30);
    j.shootNow();
    ASSERT_TRUE(j.press(kLineUp, 99999));
    ASSERT_TRUE(town());
  }

  // ---- A summon and its "再来一次": the energy pop's single, then the result's again.
  {
    ASSERT_TRUE(j.press(journey::kTown, 110));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kSummon && j.hasPop(kCardPanel); }, 600, "the summon scene"));
    frames(30);
    ASSERT_TRUE(j.press(kCardPanel, 300));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEnergy); }, 300, "the energy summon"));
    frames(20);
    const long draws = calls("gacha.get_gacha");
    // A draw takes the price of its summon row (its first `consume`: nothing for the tutorial's
    // draw, energy blocks for the energy single) and brings the cards its result reveals.
    auto drawPaid = [&](const journey::Holdings& before) {
      std::string type;
      for (const realm::Request& r : j.realm().requests())
        if (r.method == "gacha.get_gacha") type = r.param("gacha_type");
      const json price = j.ctx().config.getConfigTable("gacha")->at(type).at("consume").at(0);
      json rows = json::array({{price[0], price[1], -price[2].get<double>()}});
      auto& result = static_cast<game::ui::gacha_result::ResultModel&>(*j.control(kResult)->m_model);
      for (const std::string& card : result.drawn())
        rows.push_back({1, store().getCardDataById(card).card->at("c_id"), 1});
      EXPECT_EQ(journey::holdings(j), journey::announced(j, before, rows)) << "the draw of " << type;
    };
    journey::Holdings beforeDraw = journey::holdings(j);
    ASSERT_TRUE(j.press(kEnergy, 400));
    ASSERT_TRUE(answered("gacha.get_gacha", draws + 1));
    ASSERT_TRUE(revealed(kResult));
    drawPaid(beforeDraw);
    frames(20);
    j.shootNow();
    beforeDraw = journey::holdings(j);
    ASSERT_TRUE(j.press(kResult, 11));  // 再来一次
    ASSERT_TRUE(answered("gacha.get_gacha", draws + 2));
    ASSERT_TRUE(j.hasPop(kResult));
    ASSERT_TRUE(revealed(kResult));
    drawPaid(beforeDraw);
    frames(20);
    j.shootNow();
    expectNoRefusal("a summon and its again");
    ASSERT_TRUE(closeSummon(kResult, kEnergy));
    // The panel beneath shows the state after the draws: the energy single's price and the
    // energy blocks left, as the energy pop said.
    frames(30);
    j.shootNow();
    {
      const json offer = game::ui::gacha_support::cachedReply(j.ctx(), "card_gacha_card");
      const std::string type = game::gacha::fillSlots(offer.value("gacha_all", json::object()), '1', '2').single;
      ASSERT_FALSE(type.empty() || game::gacha::isTutorialDraw(type)) << "the tutorial's draw is made: " << type;
      const json single = j.ctx().config.getConfigTable("gacha")->at(type).at("consume").at(0);
      auto label = [&](const char* name) {
        auto l = j.member<engine::LabelTTF>(kCardPanel, name);
        return l ? l->getString() : std::string("<none>");
      };
      EXPECT_EQ(label("cost_one_energy_label"), engine::loose::numberText(single.at(2).get<double>()));
      EXPECT_EQ(label("own_energy_label"),
                engine::loose::numberText(store().getItemCountByCid(engine::loose::idText(single.at(1)).value_or(""))));
    }

    // ---- The new player's free equipment summon: the equipment tab, its diamond single.
    ASSERT_TRUE(summonTab(102));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEquipPanel) && !j.hasPop(kCardPanel); }, 600, "the equipment panel"));
    frames(30);
    ASSERT_TRUE(j.press(kEquipPanel, 301));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEquipDiamond); }, 300, "the equipment summon"));
    frames(20);
    j.shootNow();
    const double coin = status("coin");
    const long pieces = calls("equip_gacha.get_gacha");
    ASSERT_TRUE(j.press(kEquipDiamond, 200));
    ASSERT_TRUE(answered("equip_gacha.get_gacha", pieces + 1));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEquipResult); }, 300, "the equipment result"));
    const json drawn = game::ui::gacha_support::cachedReply(j.ctx(), "equip_gacha_taikongquan");
    ASSERT_EQ(drawn["new_equip"].size(), 1u);
    piece = drawn["new_equip"][0][1].get<std::string>();
    ASSERT_TRUE(store().getEquipDataById(piece));
    EXPECT_EQ(status("coin"), coin) << "the first equipment summon is free";
    ASSERT_TRUE(revealed(kEquipResult));
    frames(20);
    j.shootNow();
    expectNoRefusal("the free equipment summon");
    ASSERT_TRUE(closeSummon(kEquipResult, kEquipDiamond));

    // ---- A purchase in the shop, the summon scene's third tab.
    ASSERT_TRUE(summonTab(103));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kShop); }, 600, "the shop"));
    ASSERT_TRUE(idle());
    frames(30);
    auto goods = journey::layoutWhere(j, kShop, [](host::LayoutNode& layout) {
      auto buy = layout.getControlButton("btn_buy");
      auto soldOut = layout.getMember("node_sold_out");
      return buy && buy->isVisible() && buy->isEnabled() && !(soldOut && soldOut->isVisible());
    });
    ASSERT_TRUE(goods) << "a cell to buy";
    const double price = shownNumber(goods->getLabelTTF("label_need_count"));
    const journey::Holdings before = journey::holdings(j);
    const long buys = calls("shop.shop_buy");
    ASSERT_TRUE(j.tap(goods->getControlButton("btn_buy")));
    ASSERT_TRUE(answered("shop.shop_buy", buys + 1));
    frames(20);
    j.shootNow();
    // The cell's goods row, one piece, at the price the cell shows in the row's currency.
    std::string bought, count;
    for (const realm::Request& r : j.realm().requests())
      if (r.method == "shop.shop_buy") bought = r.param("shop_id"), count = r.param("count");
    EXPECT_TRUE(count.empty() || count == "1") << "the cell buys one piece";
    const json row = j.ctx().config.getConfigTable("shop")->at(bought);
    const std::optional<game::shop::Currency> currency = game::shop::currencyOf(row.at("need_sort"));
    ASSERT_TRUE(currency);
    json paid = row.at("shop_reward");
    paid.push_back({currency->field == "coin" ? 5 : 4, 0, -price});
    EXPECT_EQ(journey::holdings(j), journey::announced(j, before, paid)) << "the purchase of " << bought;
    expectNoRefusal("a purchase in the shop");
    ASSERT_TRUE(j.press(kShop, 99999));
    ASSERT_TRUE(town());
  }

  // ---- The daily sign-in: today's cell claimed.
  {
    const long asked = calls("daily_award.all_reward");
    ASSERT_TRUE(j.press(journey::kTown, 101));
    auto* sign = static_cast<game::ui::daily_sign::View*>(nullptr);
    ASSERT_TRUE(j.waitFor(
        [&] {
          auto c = j.control(kSign);
          sign = c ? dynamic_cast<game::ui::daily_sign::View*>(c->m_view.get()) : nullptr;
          return sign && !sign->m_cells.empty() && calls("daily_award.all_reward") > asked && !j.hasPop("small_loading_pop");
        },
        600, "the sign-in with its record"));
    frames(30);
    // Today's cell: the one marked current (the cells are made again after a claim).
    std::optional<size_t> today;
    for (size_t i = 0; i < sign->m_cells.size(); ++i) {
      auto mark = sign->m_cells[i]->getMember("sprite_select");
      if (mark && mark->isVisible()) today = i;
    }
    ASSERT_TRUE(today) << "a current day";
    const long claims = calls("reward.get_daily_reward");
    const journey::Holdings beforeClaim = journey::holdings(j);
    ASSERT_TRUE(j.tap(sign->m_cells[*today]->getControlButton("btn_click")));
    ASSERT_TRUE(answered("reward.get_daily_reward", claims + 1));
    {
      // Today's cell shows its loop day's row: its first award, doubled where the row's VIP level
      // is reached, is what the claim grants.
      std::string token;
      for (const realm::Request& r : j.realm().requests())
        if (r.method == "reward.get_daily_reward") token = r.param("reward");
      const std::string score = token.substr(token.find('-') + 1);  // the token is "<day>-<loop day>"
      auto loop = j.ctx().config.getConfigTable("daily_award_loop");
      ASSERT_TRUE(loop && loop->contains(score)) << token;
      json award = loop->at(score).at("award").at(0);
      const json extra = loop->at(score).value("vip_extra", json::array());
      if (!extra.empty() && status("vip") >= extra[0][0].get<double>())
        award[2] = award[2].get<double>() * extra[0][1].get<double>();
      EXPECT_EQ(journey::holdings(j), journey::announced(j, beforeClaim, json::array({award}))) << "the day's award";
    }
    ASSERT_TRUE(j.waitFor(
        [&] {
          auto c = j.control(kSign);
          auto* v = c ? dynamic_cast<game::ui::daily_sign::View*>(c->m_view.get()) : nullptr;
          auto done = v && *today < v->m_cells.size() ? v->m_cells[*today]->getMember("sprite_done") : nullptr;
          return done && done->isVisible();
        },
        600, "today claimed"));
    frames(20);
    j.shootNow();
    expectNoRefusal("the sign-in");
    ASSERT_TRUE(j.press(kSign, 99999));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSign); }, 300, "the sign-in closing"));
    frames(20);
  }

  // ---- A mail read for its gifts: the pop menu's social bar, its first entry.
  {
    ASSERT_TRUE(j.press(kPopMenu, 3));
    auto& menu = static_cast<game::ui::game_main_scene_main_pop_menu::Control&>(*j.control(kPopMenu));
    ASSERT_TRUE(j.waitFor([&] { return menu.cur_btntag == 3; }, 30, "the social list"));
    frames(15);
    auto& menuView = static_cast<game::ui::game_main_scene_main_pop_menu::View&>(*menu.m_view);
    ASSERT_TRUE(j.tap(menuView.m_showPop->getChildByTag(1)));
    auto rows = [&]() -> std::shared_ptr<host::TableView> {
      auto c = j.control(kList);
      auto v = c ? std::dynamic_pointer_cast<game::ui::sign_page_mail_scene_mail_pop1::View>(c->m_view) : nullptr;
      return v ? v->m_list : nullptr;
    };
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kMail && rows() && rows()->cellAtIndex(0); }, 600, "the mail list"));
    frames(30);
    j.shootNow();
    const int mails = rows()->numberOfCells();
    ASSERT_TRUE(j.tap(rows()->cellAtIndex(0)));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLetter); }, 300, "the mail"));
    frames(20);
    j.shootNow();
    ASSERT_TRUE(j.member(kLetter, "haveNode")->isVisible()) << "the welcome mail has gifts";
    // The gifts the letter shows are what the reading grants.
    auto& letter = static_cast<game::ui::sign_page_mail_scene_mail_pop2::Model&>(*j.control(kLetter)->m_model);
    const std::optional<json> shown = game::mail::mailAt(letter.listData(), letter.position());
    ASSERT_TRUE(shown);
    const json gifts = engine::loose::field(*shown, "gift");
    ASSERT_FALSE(gifts.empty());
    const journey::Holdings before = journey::holdings(j);
    ASSERT_TRUE(j.press(kLetter, 101));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kList) && !j.hasPop(kLetter) && rows(); }, 600, "read, the list again"));
    frames(20);
    EXPECT_EQ(rows()->numberOfCells(), mails - 1);
    EXPECT_EQ(journey::holdings(j), journey::announced(j, before, gifts)) << "the gifts granted";
    expectNoRefusal("a mail read");
    ASSERT_TRUE(j.press(kMail, 99999));
    ASSERT_TRUE(town());
  }

  // ---- A mission claimed: the missions' branch tab, the first row whose reward is ready.
  {
    ASSERT_TRUE(j.press(journey::kTown, 103));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kBranchTab) && !j.hasPop("loading_pop"); }, 600, "the missions"));
    ASSERT_TRUE(idle());
    frames(30);
    j.shootNow();
    auto ready = journey::layoutWhere(j, kBranchTab, [](host::LayoutNode& layout) {
      auto now = layout.getMember("nowNode");
      auto get = layout.getControlButton("btn_get");
      return now && now->isVisible() && get && get->isVisibleInTree();
    });
    ASSERT_TRUE(ready) << "a mission done in the first stage, its reward ready";
    const journey::Holdings before = journey::holdings(j);
    const long claims = calls("reward.once_award");
    ASSERT_TRUE(j.tap(ready->getControlButton("btn_get")));
    ASSERT_TRUE(answered("reward.once_award", claims + 1));
    frames(30);
    j.shootNow();
    // The claimed row shows its main_mission row's reward: that is what it grants.
    std::string claimed;
    for (const realm::Request& r : j.realm().requests())
      if (r.method == "reward.once_award") claimed = r.param("award_id");
    auto missions = j.ctx().config.getConfigTable("main_mission");
    ASSERT_TRUE(missions && missions->contains(claimed)) << claimed;
    EXPECT_EQ(journey::holdings(j), journey::announced(j, before, missions->at(claimed).at("reward")))
        << "the mission's reward granted";
    expectNoRefusal("a mission claimed");
    ASSERT_TRUE(j.press(kMissions, 99999));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMissions); }, 300, "the missions closing"));
  }

  // ---- The campaign: the stages of the faction's first two chapters, fought in turn; each win
  // pays exactly what the stage pop and the win screen announced (the difficulty's money and
  // experience, the drops and the first-clear reward, the energy the pop names taken and what
  // the levels reached bring), and the level is the one the role table gives for the
  // experience. Then a sweep paid with the mail's tickets, which pays what its rows show.
  const int fourthOpensAt = 3;  // position_lv of the fourth position
  const int arenaOpensAt = 10;  // the arena building's opening level
  {
    std::vector<std::string> span;  // the stages of the first two chapters, in order
    {
      auto chapters = j.ctx().config.getConfigTable("chapter");
      ASSERT_TRUE(chapters);
      std::vector<std::pair<int, const json*>> own;
      for (const auto& [id, row] : chapters->items())
        if (engine::loose::toNumber(row.value("camp", json(0))) == status("role")) own.emplace_back(std::stoi(id), &row);
      std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      ASSERT_GE(own.size(), 2u);
      for (size_t c = 0; c < 2; ++c)
        for (const json& stage : own[c].second->at("stage_team")) span.push_back(engine::loose::idText(stage).value_or(""));
    }
    ASSERT_TRUE(j.press(journey::kTown, 200));
    ASSERT_TRUE(stageMap());
    for (int fight = 0; fight < static_cast<int>(span.size()); ++fight) {
      const json record = *store().getCacheNetData("mapinfo");
      const std::string current = engine::loose::idText(record["next_stage_id"]).value_or("");
      if (std::find(span.begin(), span.end(), current) == span.end()) break;  // the span is played
      SCOPED_TRACE("the fight of " + current);
      if (!stages()->getBlockByStageid(current)) {
        // The next chapter: back to the chapter map, whose strip now centres it.
        ASSERT_TRUE(j.press(kStage, 99999));
        ASSERT_TRUE(stageMap());
      }
      ASSERT_TRUE(openStage(current));
      j.shootNow();
      // What the stage pop announces for its open difficulty: money, experience, energy.
      auto row = journey::layoutWhere(j, kStagePop, [](host::LayoutNode& layout) {
        auto fightButton = layout.getControlButton("btn_fight");
        return layout.getLabelTTF("blabel_coin") && fightButton && fightButton->isVisibleInTree();
      });
      ASSERT_TRUE(row) << "the open difficulty's row";
      const double money = shownNumber(row->getLabelTTF("blabel_coin"));
      const double exp = shownNumber(row->getLabelTTF("blabel_exp"));
      const double energy = shownNumber(std::dynamic_pointer_cast<engine::LabelTTF>(j.member(kStagePop, "blabel_battle_cost")));
      const journey::Holdings before = journey::holdings(j);
      ASSERT_TRUE(j.press(kStagePop, 3001));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the battle of " + current));
      ASSERT_TRUE(fightToWin()) << current << " is won";
      frames(120);
      j.shootNow();
      // The win screen's reward cards are what it announces; they hold the pop's money and
      // experience.
      auto win = std::dynamic_pointer_cast<game::ui::battle_over_battle_win::View>(j.control("battle_over.battle_win")->m_view);
      ASSERT_TRUE(win);
      json rows = json::array();
      double shownMoney = 0, shownExp = 0;
      for (const auto& card : win->m_cards) {
        rows.push_back(card.row);
        if (card.row[0] == 4) shownMoney += card.row[2].get<double>();
        if (card.row[0] == 7) shownExp += card.row[2].get<double>();
      }
      EXPECT_EQ(shownMoney, money) << "the win pays the money the stage pop announced";
      EXPECT_EQ(shownExp, exp) << "the win pays the experience the stage pop announced";
      EXPECT_EQ(journey::holdings(j), journey::announced(j, before, rows, energy));
      ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}}));
      ASSERT_TRUE(j.press("battle_over.battle_win", 500));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == kStage; }, 900, "back on the stage map"));
      frames(40);
      expectNoRefusal(("the fight of " + current).c_str());
    }
    EXPECT_EQ(std::find(span.begin(), span.end(), engine::loose::idText((*store().getCacheNetData("mapinfo"))["next_stage_id"]).value_or("")),
              span.end()) << "both chapters are played";
    // The level the role table gives for the experience of the span: at least the arena's.
    const journey::Holdings played = journey::holdings(j);
    EXPECT_EQ(played.amounts.at("level"), journey::levelRule(j).levelOf(played.amounts.at("experience")));
    ASSERT_GE(status("level"), arenaOpensAt);
    ASSERT_GE(status("level"), fourthOpensAt);

    // The sweep of the current map's first stage: the mail's tickets pay it, and it pays what
    // its rows show (each row's money, experience and items), the tickets and the energy of
    // each sweep taken.
    const double tickets = store().getItemCountByCid("33");
    ASSERT_GT(tickets, 0) << "the welcome mail's sweep tickets";
    ASSERT_FALSE(stages()->m_blocks.empty());
    ASSERT_TRUE(openStage(stages()->m_blocks.front().stageId));
    const double perSweep = shownNumber(std::dynamic_pointer_cast<engine::LabelTTF>(j.member(kStagePop, "blabel_battle_cost")));
    ASSERT_TRUE(j.press(kStagePop, 1001));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRaidCount); }, 300, "the sweep count pop"));
    frames(15);
    j.shootNow();
    const journey::Holdings before = journey::holdings(j);
    const long sweeps = calls("forward.sweep");
    ASSERT_TRUE(j.press(kRaidCount, 1003));
    ASSERT_TRUE(answered("forward.sweep", sweeps + 1));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRaidResult); }, 600, "the sweep result"));
    frames(60);
    j.shootNow();
    auto result = j.control(kRaidResult);
    auto& model = static_cast<game::ui::pops_stage_raid_pop_raid_reward::Model&>(*result->m_model);
    auto& view = static_cast<game::ui::pops_stage_raid_pop_raid_reward::View&>(*result->m_view);
    json rows = json::array();
    ASSERT_EQ(view.m_rows.size(), model.m_rewards.size()) << "a row per sweep";
    for (size_t n = 0; n < view.m_rows.size(); ++n) {
      rows.push_back({4, 0, shownNumber(view.m_rows[n]->getLabelTTF("blabel_coin"))});
      rows.push_back({7, 0, shownNumber(view.m_rows[n]->getLabelTTF("blabel_exp"))});
      for (const json& r : game::campaign::sweepRowRewards(model.m_rewards[n], nullptr, nullptr)) rows.push_back(r);
    }
    const double times = static_cast<double>(model.m_rewards.size());
    rows.push_back({3, "33", -times});
    EXPECT_EQ(journey::holdings(j), journey::announced(j, before, rows, perSweep * times));
    EXPECT_LT(store().getItemCountByCid("33"), tickets) << "tickets spent";
    expectNoRefusal("a sweep");
    ASSERT_TRUE(j.press(kRaidResult, 1001));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRaidResult); }, 300, "the sweep result closing"));
    ASSERT_TRUE(j.press(kStage, 99999));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kChapter; }, 900, "the chapter map"));
    frames(20);
    ASSERT_TRUE(j.press(kChapter, 99999));
    ASSERT_TRUE(town());
  }

  // ---- The fourth position, opened by the level, filled with a card the summons drew.
  {
    ASSERT_TRUE(j.press(journey::kTown, 203));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLineUp); }, 600, "the formation"));
    frames(20);
    ASSERT_EQ((*store().getTeamData())[3], "0") << "the fourth position is open and empty";
    const json team = *store().getTeamData();
    std::string spare;
    for (const json& id : *store().getCardsIdTable())
      if (std::find(team.begin(), team.end(), id) == team.end()) spare = id.get<std::string>();
    ASSERT_FALSE(spare.empty()) << "a card from the summons";
    ASSERT_NO_FATAL_FAILURE(place(4, spare));
    EXPECT_EQ((*store().getTeamData())[3], spare);
    expectNoRefusal("the fourth position filled");

    // ---- The summoned piece worn by the leading card: its summary, the empty slot of the
    // piece's sort, the slot picker, the piece.
    const game::EquipEntry drawn = store().getEquipDataById(piece);
    ASSERT_TRUE(drawn && drawn.info);
    const int sort = engine::loose::wholeInt(engine::loose::toNumber(drawn.info->at("sort")).value_or(0), 0);
    ASSERT_TRUE(sort >= 1 && sort <= 6) << "the piece's slot";
    ASSERT_TRUE(j.touch(kLineUp, "formation_pos_1"));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the leading card's summary"));
    frames(20);
    const json before = (*store().getEquipPosData())["0"];
    ASSERT_FALSE(before.is_array() && before[sort - 1].is_string() && before[sort - 1] != "0") << "the slot is empty";
    ASSERT_TRUE(j.touch(kSummary, sort <= 4 ? "equip_node_" + std::to_string(sort) : "mozu_node_" + std::to_string(sort - 4)));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPicker); }, 300, "the slot picker"));
    frames(20);
    j.shootNow();
    auto picker = std::dynamic_pointer_cast<game::ui::game_formation_explain_info_node_equip_info_pop::Model>(
        j.control(kSlotPicker)->m_model);
    ASSERT_TRUE(picker);
    auto at = std::find(picker->m_candidates.begin(), picker->m_candidates.end(), piece);
    ASSERT_NE(at, picker->m_candidates.end()) << "the summoned piece is offered";
    ASSERT_TRUE(journey::tapGalleryCell(j, kSlotPicker, static_cast<int>(at - picker->m_candidates.begin()) + 1));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSlotPicker); }, 600, "the slot picker closing"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("lianxie_trigger_pop"); }, 600, "the chain announced"));
    frames(60);
    j.shootNow();
    EXPECT_EQ((*store().getEquipPosData())["0"][sort - 1], piece) << "the piece worn by the leading card";
    expectNoRefusal("the summoned piece worn");
    ASSERT_TRUE(j.press(kSummary, 99999));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSummary); }, 300, "the summary closing"));
    frames(20);
    ASSERT_TRUE(j.press(kLineUp, 99999));
    ASSERT_TRUE(town());
  }

  // ---- An arena fight: the arena building, reached by a walk (the story's talk there touched
  // through), its first opponent challenged and the battle played to its result.
  {
    // Back in the town no tutorial pointer holds the touches: the phases after the line-up were
    // skipped at the start of the hour; what the story shows meanwhile is touched through.
    ASSERT_TRUE(journey::throughDialogues(j, [&] {
      return j.frames() % 60 == 0 && !j.hasPop(journey::kDrama) && !j.hasPop(journey::kComplete) && !j.hasPop(journey::kStart);
    }, "the town's pops"));
    frames(30);
    j.shootNow();
    EXPECT_FALSE(j.hasPop(journey::kPointer)) << "no tutorial pointer";
    expectNoRefusal("the town");
    auto& map = static_cast<game::ui::game_main_scene::MapView&>(*j.control(journey::kTown)->m_view);
    for (int attempt = 0; attempt < 4 && j.screen() != kArena; ++attempt) {
      // A little aside each time, so that the town's repeat-tap gate never takes a tap for a repeat.
      j.tapAt(map.m_mapLayer->getPosition() + map.cellCentre(21, 9) + engine::Vec2{12.0f * attempt, 0});
      j.waitFor([&] { return j.screen() == kArena || j.hasPop(journey::kDrama); }, 600, "the walk to the arena");
      journey::throughDialogues(j, [&] { return !j.hasPop(journey::kDrama) && !j.hasPop(journey::kStart); }, "the talk");
      // A talk of the story at the building ends in the town: the next attempt walks in.
      for (int i = 0; i < 60 && j.screen() != kArena; ++i) j.frame();
    }
    ASSERT_EQ(j.screen(), kArena);
    ASSERT_TRUE(idle());
    frames(30);
    j.shootNow();
    auto& arena = static_cast<game::ui::game_pvp_scene::View&>(*j.control(kArena)->m_view);
    ASSERT_TRUE(arena.m_list && arena.m_list->numberOfCells() > 0) << "opponents to challenge";
    // The list at its top (y = view height − content height), as it opens.
    arena.m_list->setContentOffset(
        {0, std::min(0.0f, arena.m_list->getViewSize().height - arena.m_list->getContainer()->getContentSize().height)});
    frames(2);
    auto cell = arena.m_list->cellAtIndex(0);
    auto row = cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1)) : nullptr;
    const journey::Holdings beforeFight = journey::holdings(j);
    ASSERT_TRUE(row && j.tap(row->getControlButton("pvp_cell_btn")));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the arena battle"));
    ASSERT_EQ(journey::fightToResult(j, {kPvp}), kPvp);
    frames(60);
    j.shootNow();
    EXPECT_EQ(calls("arena.battle"), 1);
    expectNoRefusal("an arena fight");
    auto& result = static_cast<game::ui::battle_over_pvp_result::View&>(*j.control(kPvp)->m_view);
    if (result.m_won) {
      ASSERT_TRUE(result.m_pick && j.tap(result.m_pick->backs()[0]));
      ASSERT_TRUE(j.waitFor([&] { return j.member(kPvp, "continue_node")->isVisible(); }, 300, "the way on"));
      frames(20);
      // The touched card shows entry 1 of the pick, the box of the new rank's arena_award row:
      // that entry is what the win paid.
      EXPECT_EQ(result.m_pick->entriesShown()[0], 0);
      const double rank = engine::loose::toNumber(std::string_view(j.member<engine::LabelBMFont>(kPvp, "rank_num_label")->getString())).value_or(-1);
      json pick;
      for (const auto& [id, award] : j.ctx().config.getConfigTable("arena_award")->items())
        if (rank >= award.at("start_rank").get<double>() && rank <= award.at("end_rank").get<double>()) pick = award.at("win_pick");
      ASSERT_TRUE(pick.is_array() && !pick.empty()) << "the rank's row names the pick";
      EXPECT_EQ(journey::holdings(j), journey::announced(j, beforeFight, json::array({pick[0]}))) << "the pick's entry paid";
    } else {
      frames(60);
      EXPECT_EQ(journey::holdings(j), beforeFight) << "a lost arena fight pays nothing";
    }
    ASSERT_TRUE(j.press(kPvp, 9));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kArena; }, 900, "the arena again"));
    ASSERT_TRUE(idle());
    frames(30);
    expectNoRefusal("back in the arena");
    ASSERT_TRUE(j.touch(kArena, "btn_close"));
    ASSERT_TRUE(town());
  }
  frames(30);
  j.shootNow();
}

}  // namespace
