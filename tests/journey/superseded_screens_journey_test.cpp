// The older summon, merge and reborn screens and the developer screens, each opened by name over
// the town (no live screen opens them), with real touches and a screenshot of each screen and
// pop. Summons: "equip_gacha" refuses the ten (the sample's coin covers none) with its own tip,
// draws an energy single and reveals it; its own pop by name; then, with the coin raised by a
// hook on the realm's draw, "game_gacha" draws a single, again, a ten (the cells fly, a touch
// closes) and the diamond single. Smelting: the town's merge button to the smelting scene and
// back; the merge pops by name; the reborn's earlier control: the material area, the picker, a
// worn piece refused, the card with history reborn through the preview. Developer screens: the
// tab demo's "second" twice and back; the prototype's walk four tiles east, a blocked tile, back.
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/table_view_helper.h"
#include "game/smelting/smelting_rules.h"
#include "game/ui/game_gacha/gacha_pop/old_result_pop.h"
#include "game/ui/game_gacha/old_summon_scene.h"
#include "game/ui/ronglian/merge_reward_pops.h"
#include "game/ui/ronglian/reborn_screens.h"
#include "game/ui/test/tab_bar_demo.h"
#include "game/ui/test_zhucheng/town_prototype.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "realm/handlers.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kPop = "game_gacha.gacha_pop";
constexpr const char* kBackup = "ronglian.reborn.control_backup";
constexpr const char* kMaterials = "ronglian.reborn_material_pop";
constexpr const char* kMaterialCards = "ronglian.reborn_material_pop.material_card";
constexpr const char* kMaterialEquip = "ronglian.reborn_material_pop.material_equip";
constexpr const char* kPreview = "ronglian.reborn_preview_pop";
constexpr const char* kHistory = "1010-261229080200-g00010";

namespace rb = game::ui::ronglian_reborn_material_pop;

class SupersededJourney : public ::testing::Test {
 protected:
  // Each journey keeps its screenshots in a folder of its own.
  SupersededJourney()
      : j({.shotDir = journey::shotDir(std::string("superseded_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
           .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  double status(const char* key) { return engine::loose::toNumber(store().getUserStatusDataByKey(key)).value_or(-1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  bool toTown() {
    j.startClient();
    const bool ok = j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town");
    frames(30);
    return ok;
  }
  // Opens a screen by name from the current full screen; waits for a full screen or a pop of it.
  bool openByName(const char* view, json params = json::object()) {
    game::ControlPtr root = j.control(j.screen());
    if (!root) return false;
    root->openView(view, game::makeParams(std::move(params)));
    const bool ok = j.waitFor([&] { return j.screen() == view || j.hasPop(view); }, 400, view);
    frames(10);
    return ok;
  }
  bool pop(const std::string& view, bool open = true) {
    return j.waitFor([&] { return j.hasPop(view) == open; }, 600, (open ? "open " : "closed ") + view);
  }
  bool answered(const char* method, long count) {
    const bool ok = j.waitFor([&] { return journey::gameCalls(j.realm(), method) >= count; }, 400, method);
    frames(8);
    return ok;
  }
  std::string text(const char* view, const char* name) {
    if (auto b = j.member<engine::LabelBMFont>(view, name)) return b->getString();
    return "<none>";
  }
  bool tips(const std::string& t) {
    return std::any_of(j.logLines().begin(), j.logLines().end(), [&](const std::string& l) { return l.find(t) != std::string::npos; }) ||
           sceneShows(t);
  }
  bool sceneShows(const std::string& t) {
    bool found = false;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      if (auto l = dynamic_cast<const engine::LabelTTF*>(n); l && l->getString() == t) found = true;
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (engine::Scene* s = j.ctx().engine.director.getRunningScene()) walk(static_cast<const engine::Node*>(s));
    return found;
  }
  std::shared_ptr<game::ui::old_summon::SceneModel> summonModel(const char* view) {
    auto c = j.control(view);
    return c ? std::dynamic_pointer_cast<game::ui::old_summon::SceneModel>(c->m_model) : nullptr;
  }
  std::shared_ptr<game::ui::old_summon_result::PopView> popView(const char* view) {
    auto c = j.control(view);
    return c ? std::dynamic_pointer_cast<game::ui::old_summon_result::PopView>(c->m_view) : nullptr;
  }
  void expectOwned(const json& ids, size_t n) {
    ASSERT_EQ(ids.size(), n);
    for (const json& id : ids) EXPECT_TRUE(store().getCardDataById(id.get<std::string>())) << id;
  }
  // Turns the picker's gallery to the page of the index and taps its cell.
  bool tapCell(const char* view, int index) {
    auto c = j.control(view);
    auto v = c ? std::dynamic_pointer_cast<rb::TabView>(c->m_view) : nullptr;
    auto g = v ? v->m_grid.gallery() : nullptr;
    if (!g) return false;
    auto& touches = j.ctx().engine.director.getTouchDispatcher();
    const int page = index / 8 + 1;
    for (int guard = 0; g && g->getPage() < page && guard < 12; ++guard) {
      auto tv = g->getView();
      engine::Vec2 at = tv->convertToWorldSpace({tv->getContentSize().width / 2, tv->getContentSize().height / 2});
      touches.touchBegan(2, at);
      for (int s = 1; s <= 5; ++s) {
        touches.touchMoved(2, {at.x - 40.0f * s, at.y - 3.0f * s});
        j.frame();
      }
      touches.touchEnded(2, {at.x - 200, at.y - 15});
      frames(60);
      g = v->m_grid.gallery();
    }
    if (!g) return false;
    auto tv = g->getView();
    for (const auto& child : tv->getContainer()->getChildren()) {
      auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
      if (!cell || cell->getIdx() != index % 8) continue;
      engine::Vec2 at = cell->convertToWorldSpace({tv->getContentSize().width / 8, tv->getContentSize().height / 4});
      touches.touchBegan(1, at);
      touches.touchEnded(1, at);
      frames(4);
      return true;
    }
    return false;
  }

  Journey j;
};

TEST_F(SupersededJourney, TheOlderSummonScenesDrawAndReveal) {
  // The hook: the next draw first raises the player's coin past the ten's price.
  auto coinHook = std::make_shared<double>(0);
  realm::Handler draw = realm::gacha_handlers().at("gacha.get_gacha");
  j.realm().set_handler(realm::Server::game, "gacha.get_gacha", [draw, coinHook](const realm::Request& r, realm::Player& p) {
    if (*coinHook > 0) {
      p.data["user_status"]["coin"] = *coinHook;
      *coinHook = 0;
    }
    return draw(r, p);
  });
  ASSERT_TRUE(toTown());

  // The copy: the ten is refused with its own tip, the energy single draws and reveals.
  ASSERT_TRUE(openByName("equip_gacha"));
  ASSERT_TRUE(j.waitFor([&] { return summonModel("equip_gacha") != nullptr; }, 300, "the copy"));
  frames(20);
  ASSERT_TRUE(j.press("equip_gacha", 302));
  frames(6);
  EXPECT_TRUE(sceneShows("钻石不足，请充值!!!"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "gacha.get_gacha"), 0);
  const double energy = store().getItemCountByCid("21");
  ASSERT_TRUE(j.press("equip_gacha", 300));
  ASSERT_TRUE(answered("gacha.get_gacha", 1));
  ASSERT_TRUE(pop(kPop));
  EXPECT_EQ(energy - store().getItemCountByCid("21"), 1);
  expectOwned(summonModel("equip_gacha")->responseData["new_card"], 1);
  frames(120);  // the reveal
  j.shootNow();
  ASSERT_TRUE(j.tap(j.member(kPop, "btn_cut")));
  ASSERT_TRUE(pop(kPop, false));
  // Its own pop, which no screen opens.
  const std::string owned = summonModel("equip_gacha")->responseData["new_card"][0].get<std::string>();
  ASSERT_TRUE(openByName("equip_gacha.equip_gacha_pop", {{"data", {{"new_card", {owned}}}}, {"btntag", 300}}));
  frames(120);
  ASSERT_TRUE(j.tap(j.member("equip_gacha.equip_gacha_pop", "btn_cut")));
  ASSERT_TRUE(pop("equip_gacha.equip_gacha_pop", false));
  ASSERT_TRUE(j.press("equip_gacha", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
  frames(20);

  // The card scene, the coin raised at the next draw.
  *coinHook = 9000;
  ASSERT_TRUE(openByName("game_gacha"));
  ASSERT_TRUE(j.waitFor([&] { return summonModel("game_gacha") != nullptr; }, 300, "the card scene"));
  frames(20);
  long draws = journey::gameCalls(j.realm(), "gacha.get_gacha");
  ASSERT_TRUE(j.press("game_gacha", 300));
  ASSERT_TRUE(answered("gacha.get_gacha", ++draws));
  ASSERT_TRUE(pop(kPop));
  EXPECT_EQ(status("coin"), 9000);
  expectOwned(summonModel("game_gacha")->responseData["new_card"], 1);
  {
    // The countdown reads the realm's seconds for the diamond single.
    const json& free = summonModel("game_gacha")->responseData["gacha_freetimes"]["2001"];
    const double seconds = engine::loose::toNumber(free).value_or(0);
    EXPECT_EQ(text("game_gacha", "time_label"), game::gacha::old_summon::countdownText(seconds));
  }
  frames(150);  // the robot turns
  j.shootNow();
  ASSERT_TRUE(j.press(kPop, 11));  // one more draw of the same kind
  ASSERT_TRUE(answered("gacha.get_gacha", ++draws));
  ASSERT_TRUE(pop(kPop));
  frames(60);
  ASSERT_TRUE(j.tap(j.member(kPop, "btn_cut")));
  ASSERT_TRUE(pop(kPop, false));
  frames(20);
  // The ten: its price as shown, the cells, then a touch.
  const double price = engine::loose::toNumber(std::string_view(text("game_gacha", "cost_Hfire_label"))).value_or(-1);
  const double coin = status("coin");
  ASSERT_TRUE(j.press("game_gacha", 302));
  ASSERT_TRUE(answered("gacha.get_gacha", ++draws));
  ASSERT_TRUE(pop(kPop));
  EXPECT_EQ(coin - status("coin"), price);
  expectOwned(summonModel("game_gacha")->responseData["new_card"], 10);
  ASSERT_TRUE(j.waitFor([&] { auto v = popView(kPop); return v && v->m_touchClosing; }, 900, "the tenth arrival"));
  frames(30);
  j.shootNow();
  j.tapAt({480, 600});
  ASSERT_TRUE(pop(kPop, false));
  frames(20);
  // The diamond single.
  ASSERT_TRUE(j.press("game_gacha", 301));
  ASSERT_TRUE(answered("gacha.get_gacha", ++draws));
  ASSERT_TRUE(pop(kPop));
  frames(60);
  ASSERT_TRUE(j.tap(j.member(kPop, "btn_cut")));
  ASSERT_TRUE(pop(kPop, false));
  frames(30);  // "node_appear" brings the scene's controls back
  ASSERT_TRUE(j.press("game_gacha", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
}

TEST_F(SupersededJourney, TheMergePopsAndTheRebornsEarlierControl) {
  ASSERT_TRUE(toTown());
  ASSERT_TRUE(j.press(kTown, 204));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "ronglian"; }, 400, "the smelting scene"));
  frames(30);
  ASSERT_TRUE(j.press("ronglian", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
  frames(20);

  // The merge pops: the opening effect, then cancel; the card pop closed at once.
  std::vector<std::string> extra;
  for (const json& id : *store().getCardsIdTable()) {
    if (extra.size() < 3) extra.push_back(id.get<std::string>());
  }
  ASSERT_TRUE(openByName("ronglian/equip_merge_reward_pop", {{"equip", {"e0007"}}, {"reward", {{"cards", extra}}}}));
  auto merge = [&](const char* view) {
    auto c = j.control(view);
    return c ? std::dynamic_pointer_cast<game::ui::merge_reward::PopView>(c->m_view) : nullptr;
  };
  ASSERT_TRUE(j.waitFor([&] { auto v = merge("ronglian/equip_merge_reward_pop"); return v && v->m_resultShown; }, 900, "kaishi"));
  frames(10);
  j.shootNow();
  ASSERT_TRUE(j.press("ronglian/equip_merge_reward_pop", 3));
  ASSERT_TRUE(pop("ronglian/equip_merge_reward_pop", false));
  ASSERT_TRUE(openByName("ronglian/hero_merge_reward_pop", {{"cards", {extra.front()}}}));
  ASSERT_TRUE(j.press("ronglian/hero_merge_reward_pop", 2));
  ASSERT_TRUE(pop("ronglian/hero_merge_reward_pop", false));

  // The reborn's earlier control over the live reborn view.
  ASSERT_TRUE(openByName(kBackup));
  frames(10);
  ASSERT_TRUE(j.touch(kBackup, "material_layer"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMaterials) && j.hasPop(kMaterialCards); }, 400, "the picker"));
  frames(20);
  engine::NodePtr title = j.member(kMaterials, "title_node");
  auto bar = title ? std::dynamic_pointer_cast<game::VQTabBar>(title->getChildByTag(1)) : nullptr;
  ASSERT_TRUE(bar && bar->m_btnTable.size() == 3u);
  ASSERT_TRUE(j.tap(bar->m_btnTable[1]));
  ASSERT_TRUE(pop(kMaterialEquip));
  frames(20);
  const auto pieces = rb::materialList(j.ctx(), 2);
  const auto worn = std::find(pieces.begin(), pieces.end(), "e0001");
  ASSERT_NE(worn, pieces.end());
  ASSERT_TRUE(tapCell(kMaterialEquip, static_cast<int>(worn - pieces.begin())));
  ASSERT_TRUE(pop(kMaterials, false));
  frames(10);
  auto model = [&] {
    auto c = j.control(kBackup);
    return c ? std::dynamic_pointer_cast<game::ui::ronglian_reborn::Model>(c->m_model) : nullptr;
  };
  ASSERT_TRUE(model());
  EXPECT_EQ(model()->materialId, "e0001") << "the picker's answer reached the earlier control";
  ASSERT_TRUE(j.press(kBackup, 11));
  frames(4);
  EXPECT_TRUE(sceneShows("已装备，请先卸下再重生"));
  EXPECT_FALSE(j.hasPop(kPreview));
  frames(60);
  // The card with history.
  ASSERT_TRUE(j.touch(kBackup, "material_layer"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMaterials) && j.hasPop(kMaterialCards); }, 400, "the picker"));
  frames(20);
  const auto cards = rb::materialList(j.ctx(), 1);
  const auto at = std::find(cards.begin(), cards.end(), kHistory);
  ASSERT_NE(at, cards.end());
  ASSERT_TRUE(tapCell(kMaterialCards, static_cast<int>(at - cards.begin())));
  ASSERT_TRUE(pop(kMaterials, false));
  frames(10);
  EXPECT_EQ(model()->materialId, kHistory);
  ASSERT_TRUE(j.press(kBackup, 11));
  ASSERT_TRUE(pop(kPreview));
  frames(10);
  auto preview = j.control(kPreview);
  auto pm = preview ? std::dynamic_pointer_cast<game::ui::ronglian_reborn_preview_pop::Model>(preview->m_model) : nullptr;
  ASSERT_TRUE(pm);
  const json returns = pm->m_list;
  auto kinds = [&] {
    std::map<std::string, int> out;
    for (const json& id : *store().getCardsIdTable()) {
      game::CardEntry card = store().getCardDataById(id.get<std::string>());
      if (card) ++out[engine::loose::idText(card.card->at("c_id")).value_or("")];
    }
    return out;
  };
  std::map<std::string, int> kindsBefore = kinds();
  ASSERT_TRUE(j.press(kPreview, 12));
  ASSERT_TRUE(answered("cards.reborn", 1));
  ASSERT_TRUE(pop(kPreview, false));
  frames(10);
  EXPECT_EQ(model()->materialId, "0") << "no material after the reborn";
  std::map<std::string, int> kindsAfter = kinds();
  for (const json& r : returns) {
    if (r.is_array() && r.size() >= 2 && r[0] == 1) {
      const std::string kind = engine::loose::idText(r[1]).value_or("");
      EXPECT_GT(kindsAfter[kind], kindsBefore[kind]) << "returned card kind " << kind << " owned";
    } else if (r.is_array() && r.size() >= 2 && r[0] == 3) {
      EXPECT_GT(store().getItemCountByCid(engine::loose::idText(r[1]).value_or("")), 0) << r;
    }
  }
  j.control(kBackup)->closeView();
  frames(10);
}

TEST_F(SupersededJourney, TheDeveloperScreens) {
  ASSERT_TRUE(toTown());
  ASSERT_TRUE(openByName("test"));
  auto demo = [&] {
    auto c = j.control("test");
    return c ? std::dynamic_pointer_cast<game::ui::test::View>(c->m_view) : nullptr;
  };
  ASSERT_TRUE(demo() && demo()->tagContrNode);
  auto second = demo()->tagContrNode->m_btnTable[1];
  ASSERT_TRUE(j.tap(second));
  frames(6);
  EXPECT_EQ(demo()->tagContrNode->getCurrentTag(), 200);
  ASSERT_TRUE(j.tap(second));
  frames(6);
  EXPECT_EQ(demo()->tagContrNode->getCurrentTag(), 200) << "the same tab again changes nothing";
  ASSERT_TRUE(j.press("test", 999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
  frames(20);

  ASSERT_TRUE(openByName("test_zhucheng"));
  auto map = [&] {
    auto c = j.control("test_zhucheng");
    return c ? std::dynamic_pointer_cast<game::ui::test_zhucheng::View>(c->m_view) : nullptr;
  };
  ASSERT_TRUE(map() && map()->m_character);
  const game::town::Cell start = map()->heroTile();
  auto screenOf = [&](int x, int y) { return map()->m_mapLayer->getPosition() + map()->m_geometry.cellPoint({x + 1, y + 1}); };
  // A walkable tile four east: the walk ends standing east.
  j.tapAt(screenOf(start.x + 4, start.y));
  ASSERT_TRUE(j.waitFor([&] { return map()->heroTile() == game::town::Cell{start.x + 4, start.y} &&
                                     map()->m_character->getCurSectionName() == "daiji3"; }, 300, "the walk east"));
  j.shootNow();
  // A blocked tile: nothing starts.
  const int walks = map()->m_walks;
  j.tapAt(screenOf(5, 17));
  frames(30);
  EXPECT_EQ(map()->m_walks, walks);
  EXPECT_EQ(map()->m_character->getCurSectionName(), "daiji3");
  ASSERT_TRUE(j.press("test_zhucheng", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
}

}  // namespace
