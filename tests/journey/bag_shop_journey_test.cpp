// The bag and shops journey: the sample realm's returning player logs in, reaches the town and
// goes through the pop menu's real entries into the bag: the items (a detail, a use through the count pop, an item used at
// once, a sale of a larger stack through the sale pop and of a single piece through the
// confirmation), the use-or-sell pop and the item detail pop over the bag by name; the cards
// and equipment bags with their tabs. The shop scene, the honour shop and the VIP scene, which
// no town button opens, are opened by name over the town and used. Each balance moves by the
// price the screen showed, and every screen passed leaves a screenshot.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/journey/gallery_touches.h"
#include "tests/journey/journey_runner.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kBag = "game_pack_scene";
constexpr const char* kItems = "game_pack_scene.pack_item";
constexpr const char* kUsePop = "game_pack_scene.pack_item_use_pop";
constexpr const char* kSellPop = "game_pack_scene.pack_item_sell_pop";
constexpr const char* kDetailPop = "game_pack_scene.pack_item_pop";

namespace menu = game::ui::game_main_scene_main_pop_menu;

using journey::shotDir;

class BagWalk {
 public:
  explicit BagWalk(Journey& j) : j_(j) {}

  double status(const char* key) {
    return engine::loose::toNumber(j_.ctx().game_data->getUserStatusDataByKey(key)).value_or(-1);
  }
  double owned(const std::string& item) { return j_.ctx().game_data->getItemCountByCid(item); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) j_.frame();
  }
  bool town() {
    return j_.waitFor([&] { return j_.screen() == kTown && j_.hasPop(kTopBar) && j_.hasPop(kPopMenu); }, 900,
                      "the town");
  }
  bool pop(const std::string& view, bool open = true) {
    return j_.waitFor([&] { return j_.hasPop(view) == open; }, 300, (open ? "open " : "closed ") + view);
  }
  // Waits until the realm has answered that many calls of the method (and a few frames more,
  // for the reply to be merged).
  bool answered(const std::string& method, long count) {
    const bool ok = j_.waitFor([&] { return calls(method) >= count; }, 300, method);
    frames(20);
    return ok;
  }
  long calls(const std::string& method) { return journey::gameCalls(j_.realm(), method); }
  // Runs `buy` (a press that sends `method` once) and gives what it cost in money and coin
  // together, once the realm has answered.
  double spentBy(const std::string& method, const std::function<void()>& buy) {
    const double before = status("money") + status("coin");
    const long sent = calls(method);
    buy();
    EXPECT_TRUE(answered(method, sent + 1));
    return before - status("money") - status("coin");
  }

  // The pop menu's entry `index` of bar `bar`, pressed as a finger does.
  void menuEntry(int bar, int index) {
    auto& control = static_cast<menu::Control&>(*j_.control(kPopMenu));
    ASSERT_TRUE(j_.press(kPopMenu, bar));
    ASSERT_TRUE(j_.waitFor([&] { return control.cur_btntag == bar; }, 30, "the menu list"));
    frames(15);
    auto& view = static_cast<menu::View&>(*control.m_view);
    engine::NodePtr entry = view.m_showPop->getChildByTag(index);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->getName(), "live");
    ASSERT_TRUE(j_.tap(entry));
  }

  // The bag through the pop menu's entry, shown with its first panel.
  bool openBag(int bar, int index, const std::string& panel) {
    menuEntry(bar, index);
    const bool ok =
        j_.waitFor([&] { return j_.screen() == kBag && j_.hasPop(panel); }, 600, "the bag with " + panel);
    frames(30);
    return ok;
  }

  // The grid cell of the view whose "name_label" reads `name` (the first on the shown page).
  std::shared_ptr<host::LayoutNode> cell(const std::string& view, const std::string& name) {
    return cellWhere(view, [&](host::LayoutNode& layout) {
      auto label = std::dynamic_pointer_cast<engine::LabelTTF>(layout.getMember("name_label"));
      return label && label->getString() == name;
    });
  }
  // The first shown layout of the view that passes `test`.
  std::shared_ptr<host::LayoutNode> cellWhere(const std::string& view,
                                              const std::function<bool(host::LayoutNode&)>& test) {
    return journey::layoutWhere(j_, view, test);
  }
  static std::string labelOf(host::LayoutNode& layout, const char* member) {
    if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(layout.getMember(member))) return l->getString();
    if (auto b = std::dynamic_pointer_cast<engine::LabelBMFont>(layout.getMember(member))) return b->getString();
    return "<none>";
  }
  // A shop cell that can be bought (its buy button shown, not sold out).
  // With `pieces`: one with at least that many left, or without a limit.
  std::shared_ptr<host::LayoutNode> buyableCell(const std::string& view, int pieces = 1) {
    return cellWhere(view, [pieces](host::LayoutNode& layout) {
      auto buy = layout.getControlButton("btn_buy");
      auto soldOut = layout.getMember("node_sold_out");
      if (!buy || !buy->isVisible() || !buy->isEnabled() || (soldOut && soldOut->isVisible())) return false;
      auto limit = layout.getMember("canbuy_box");
      if (pieces <= 1 || !limit || !limit->isVisible()) return true;
      return engine::loose::toNumber(json(labelOf(layout, "label_canbuy_count"))).value_or(0) >= pieces;
    });
  }
  std::string text(const std::string& view, const char* member) {
    if (auto l = j_.member<engine::LabelTTF>(view, member)) return l->getString();
    if (auto b = j_.member<engine::LabelBMFont>(view, member)) return b->getString();
    return "<none>";
  }

 private:
  Journey& j_;
};

bool shotOf(const Journey& j, const std::string& part) {
  return std::any_of(j.shots().begin(), j.shots().end(),
                     [&](const std::filesystem::path& p) { return p.filename().string().find(part) != std::string::npos; });
}

TEST(BagShopJourney, ThePlayerUsesSellsAndBuysFromTheTownsRealButtons) {
  Journey j({.shotDir = shotDir("bag_shop"), .account = journey::kSampleAccount});
  // The items entry of the pop menu is open at every level: the sample player at its own.
  BagWalk walk(j);
  j.startClient();
  ASSERT_TRUE(walk.town());
  ASSERT_TRUE(walk.answered("user.main_page", 1));

  // ---- The items bag: menu "item". ----
  ASSERT_TRUE(walk.openBag(2, 3, kItems));

  // A tap on a cell: the detail pop, closed by a touch outside its panel.
  auto box = walk.cell(kItems, "补给箱");
  ASSERT_TRUE(box);
  ASSERT_TRUE(j.tap(box->getMember("bg_quality_list_item")));
  ASSERT_TRUE(walk.pop(kDetailPop));
  walk.frames(20);
  EXPECT_EQ(walk.text(kDetailPop, "item_name"), "补给箱");
  j.tapAt({20, 20});
  ASSERT_TRUE(walk.pop(kDetailPop, false));

  // Use on a stack of two: the use pop, one piece chosen, the energy rises by the item's amount.
  const double energy = walk.status("action_point");
  auto potion = walk.cell(kItems, "体力药剂");
  ASSERT_TRUE(potion);
  ASSERT_TRUE(j.tap(potion->getControlButton("btn_use")));
  ASSERT_TRUE(walk.pop(kUsePop));
  walk.frames(20);
  EXPECT_EQ(walk.text(kUsePop, "item_own_count"), "2");
  EXPECT_EQ(walk.text(kUsePop, "change_num"), "1");
  ASSERT_TRUE(j.press(kUsePop, 11));
  ASSERT_TRUE(walk.answered("item.use", 1));
  EXPECT_FALSE(j.hasPop(kUsePop));
  EXPECT_GT(walk.status("action_point"), energy);
  EXPECT_EQ(walk.owned("34"), 1);

  // Item 11 is used at once, one piece: the money rises by its 5,000.
  const double money = walk.status("money");
  auto bag = walk.cell(kItems, "金币袋");
  ASSERT_TRUE(bag);
  ASSERT_TRUE(j.tap(bag->getControlButton("btn_use")));
  ASSERT_TRUE(walk.answered("item.use", 2));
  EXPECT_FALSE(j.hasPop(kUsePop));
  EXPECT_EQ(walk.status("money"), money + 5000);

  // Sale mode (tag 11): a stack of two through the sale pop (the stepper up and down again),
  // at the price it shows.
  ASSERT_TRUE(j.press(kItems, 11));
  walk.frames(20);
  auto boxes = walk.cell(kItems, "补给箱");
  ASSERT_TRUE(boxes);
  ASSERT_TRUE(j.tap(boxes->getMember("bg_quality_list_item")));
  ASSERT_TRUE(walk.pop(kSellPop));
  walk.frames(10);
  ASSERT_TRUE(j.press(kSellPop, 1));
  walk.frames(10);
  EXPECT_EQ(walk.text(kSellPop, "change_num"), "2");
  ASSERT_TRUE(j.press(kSellPop, -1));
  walk.frames(10);
  EXPECT_EQ(walk.text(kSellPop, "change_num"), "1");
  const std::string shown = walk.text(kSellPop, "item_price_2");
  EXPECT_EQ(shown, "200");
  double before = walk.status("money");
  ASSERT_TRUE(j.press(kSellPop, 12));
  ASSERT_TRUE(walk.answered("item.sell", 1));
  EXPECT_EQ(walk.status("money"), before + std::stod(shown)) << "the price shown is the price paid";
  EXPECT_EQ(walk.owned("13"), 1);

  // A single piece: the confirmation, then the sale.
  walk.frames(10);
  potion = walk.cell(kItems, "体力药剂");
  ASSERT_TRUE(potion);
  ASSERT_TRUE(j.tap(potion->getMember("bg_quality_list_item")));
  ASSERT_TRUE(walk.pop("global_pop"));
  walk.frames(10);
  before = walk.status("money");
  ASSERT_TRUE(j.press("global_pop", 2));
  ASSERT_TRUE(walk.answered("item.sell", 2));
  EXPECT_EQ(walk.status("money"), before + 10);
  EXPECT_EQ(walk.owned("34"), 0);
  ASSERT_TRUE(j.press(kItems, 1102));  // back to list mode
  walk.frames(10);

  // The use-or-sell pop over the bag, by name: its use is relayed through the bag to the tab,
  // whose use pop then uses the last box (its seeded draw pays out).
  j.ctx().framework.static_rootControl->openView("pops/item_use_sell_pop", game::makeParams({{"item_id", "13"}}));
  ASSERT_TRUE(walk.pop("pops/item_use_sell_pop"));
  walk.frames(20);
  ASSERT_TRUE(j.touch("pops/item_use_sell_pop", "item_use_btn"));
  ASSERT_TRUE(walk.pop(kUsePop));
  walk.frames(10);
  ASSERT_TRUE(j.press(kUsePop, 11));
  ASSERT_TRUE(walk.answered("item.use", 3));
  EXPECT_EQ(walk.owned("13"), 0);

  // The item detail pop and the campaign's copy of it, which no screen opens, by name over the
  // bag: the box's picture, name and story; a touch closes each.
  for (const char* name : {"pops/item_details_pop", "pops/stage_details_pop"}) {
    SCOPED_TRACE(name);
    j.ctx().framework.static_rootControl->openView(name, game::makeParams({{"item_id", "13"}}));
    ASSERT_TRUE(walk.pop(name));
    walk.frames(20);
    EXPECT_EQ(walk.text(name, "item_name_label"), "补给箱");
    EXPECT_EQ(walk.text(name, "item_text_label"), "军需处的补给箱");
    j.tapAt({480, 320});
    ASSERT_TRUE(walk.pop(name, false));
  }

  // Back to the town.
  ASSERT_TRUE(j.press(kBag, 99999));
  ASSERT_TRUE(walk.town());

  // ---- The cards bag: menu "card", then its fragments tab (104): fragment 201 makes a
  // legendary card (the reveal); 87 costs more money than the player has, so the money quick
  // buy sells the packs, and the synthesis it was waiting for is asked again. ----
  ASSERT_TRUE(walk.openBag(2, 1, "game_pack_scene.pack_card"));
  ASSERT_TRUE(j.press(kBag, 104));
  constexpr const char* kCardPatch = "game_pack_scene.pack_card_patch";
  ASSERT_TRUE(walk.pop(kCardPatch));
  ASSERT_TRUE(walk.answered("item.view", 1));
  EXPECT_FALSE(j.hasPop("game_pack_scene.pack_card")) << "one tab panel at a time";
  {
    auto thunder = walk.cell(kCardPatch, "雷霆碎片");
    ASSERT_TRUE(thunder);
    ASSERT_TRUE(j.tap(thunder->getControlButton("btn_synthetic")));
    ASSERT_TRUE(walk.pop("global_pop"));
    walk.frames(10);
    const double money = walk.status("money");
    ASSERT_TRUE(j.press("global_pop", 2));
    ASSERT_TRUE(walk.answered("item.exchange", 1));
    EXPECT_EQ(walk.status("money"), money - 500) << "the synthesis costs what the confirmation said";
    EXPECT_TRUE(j.member(kCardPatch, "chuanqi_card_layer")->isVisible()) << "a legendary card is revealed";
    walk.frames(60);
    j.tapAt({480, 320});  // the reveal goes on a touch
    walk.frames(30);
  }
  {
    const double owned = walk.owned("87");
    auto fist = walk.cell(kCardPatch, "钢拳碎片");
    ASSERT_TRUE(fist);
    ASSERT_TRUE(j.tap(fist->getControlButton("btn_synthetic")));
    constexpr const char* kMoneyPop = "quick_to_buy.quick_buy_money";
    ASSERT_TRUE(walk.pop(kMoneyPop));
    walk.frames(20);
    const double coin = walk.status("coin");
    const std::string cost = walk.text(kMoneyPop, "need_cost_coin");
    const long buys = walk.calls("shop.shop_buy");
    ASSERT_TRUE(j.press(kMoneyPop, 102));
    ASSERT_TRUE(walk.answered("shop.shop_buy", buys + 1));
    EXPECT_FALSE(j.hasPop(kMoneyPop));
    EXPECT_EQ(engine::loose::numberText(coin - walk.status("coin")), cost) << "the packs cost what the pop showed";
    ASSERT_TRUE(walk.pop("global_pop")) << "the waiting synthesis is asked again";
    walk.frames(10);
    ASSERT_TRUE(j.press("global_pop", 2));
    ASSERT_TRUE(walk.answered("item.exchange", 2));
    EXPECT_LT(walk.owned("87"), owned);
  }
  ASSERT_TRUE(j.press(kBag, 99999));
  ASSERT_TRUE(walk.town());

  // ---- The equipment bag: menu "equip", then its modules (106) and fragments (105) tabs. ----
  ASSERT_TRUE(walk.openBag(2, 2, "game_pack_scene.pack_equip"));
  ASSERT_TRUE(j.press(kBag, 106));
  ASSERT_TRUE(walk.pop("game_pack_scene.pack_mozu"));
  walk.frames(30);
  ASSERT_TRUE(j.press(kBag, 105));
  ASSERT_TRUE(walk.pop("game_pack_scene.pack_equip_patch"));
  ASSERT_TRUE(walk.answered("item.view", 2));
  ASSERT_TRUE(j.press(kBag, 99999));
  ASSERT_TRUE(walk.town());
  for (const char* screen : {"game_pack_scene_pack_card.png", "game_pack_scene_pack_card_patch", "quick_to_buy_quick_buy_money",
                             "game_pack_scene_pack_equip.png", "game_pack_scene_pack_mozu", "game_pack_scene_pack_equip_patch"}) {
    EXPECT_TRUE(shotOf(j, screen)) << screen;
  }

  // ---- The shop scene, by name over the town: a purchase in the general shop, then the
  // mysterious shop's tab and a purchase there. ----
  j.ctx().framework.static_rootControl->openView("game_shop_scene");
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_shop_scene" && j.hasPop("game_shop_scene.shop_general"); },
                        600, "the shop scene"));
  walk.frames(30);
  {
    auto goods = walk.buyableCell("game_shop_scene.shop_general");
    ASSERT_TRUE(goods);
    const std::string price = BagWalk::labelOf(*goods, "label_need_count");
    const double spent = walk.spentBy("shop.shop_buy", [&] { EXPECT_TRUE(j.tap(goods->getControlButton("btn_buy"))); });
    EXPECT_EQ(engine::loose::numberText(spent), price) << "the balance falls by the price shown";
  }
  {
    // A tap on a cell with two pieces left or no limit: the buy-count pop, two pieces, at the
    // total it shows.
    auto goods = walk.buyableCell("game_shop_scene.shop_general", 2);
    ASSERT_TRUE(goods);
    ASSERT_TRUE(j.tap(goods->getMember("bg_quality_list_item")));
    constexpr const char* kCountPop = "pops.shop_general_pop";
    ASSERT_TRUE(walk.pop(kCountPop));
    walk.frames(20);
    ASSERT_TRUE(j.press(kCountPop, 1));
    walk.frames(10);
    EXPECT_EQ(walk.text(kCountPop, "label_buy_count"), "2");
    const std::string total = walk.text(kCountPop, "label_need_money");
    const double spent = walk.spentBy("shop.shop_buy", [&] { EXPECT_TRUE(j.press(kCountPop, 12)); });
    EXPECT_FALSE(j.hasPop(kCountPop));
    EXPECT_EQ(engine::loose::numberText(spent), total) << "the two pieces cost the total shown";
  }
  ASSERT_TRUE(j.press("game_shop_scene", 102));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_shop_scene.shop_mysterious"); }, 600, "the mysterious shop"));
  walk.frames(30);
  {
    auto goods = walk.buyableCell("game_shop_scene.shop_mysterious");
    ASSERT_TRUE(goods);
    const double spent =
        walk.spentBy("shop.stochastic_shop_buy", [&] { EXPECT_TRUE(j.tap(goods->getControlButton("btn_buy"))); });
    EXPECT_GT(spent, 0) << "the goods were paid for";
    // A tap on a cell shows the goods' detail; any button closes it.
    auto shown = walk.cellWhere("game_shop_scene.shop_mysterious",
                                [](host::LayoutNode& layout) { return layout.getMember("bg_quality_list_item") != nullptr; });
    ASSERT_TRUE(shown);
    ASSERT_TRUE(j.tap(shown->getMember("bg_quality_list_item")));
    ASSERT_TRUE(walk.pop("pops.shop_mysterious_pop"));
    walk.frames(20);
    auto close = walk.cellWhere("pops.shop_mysterious_pop", [](host::LayoutNode&) { return true; });
    ASSERT_TRUE(close);
    std::shared_ptr<host::ControlButton> any;
    std::function<void(const engine::NodePtr&)> find = [&](const engine::NodePtr& n) {
      if (any || !n) return;
      if (auto b = std::dynamic_pointer_cast<host::ControlButton>(n); b && b->isVisible()) any = b;
      for (const auto& c : n->getChildren()) find(c);
    };
    find(close);
    ASSERT_TRUE(any);
    ASSERT_TRUE(j.tap(any));
    ASSERT_TRUE(walk.pop("pops.shop_mysterious_pop", false));
  }
  ASSERT_TRUE(j.press("game_shop_scene", 99999));
  ASSERT_TRUE(walk.town());

  // ---- The honour shop, by name: a purchase in honour, then a confirmed refresh in diamonds. ----
  j.ctx().framework.static_rootControl->openView("game_shop_pvp");
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_shop_pvp"; }, 600, "the honour shop"));
  walk.frames(30);
  {
    auto goods = walk.buyableCell("game_shop_pvp");
    ASSERT_TRUE(goods);
    const std::string price = BagWalk::labelOf(*goods, "label_need_count");
    const double honour = walk.status("honor_point");
    const long buys = walk.calls("shop.pvp_shop_buy");
    ASSERT_TRUE(j.tap(goods->getControlButton("btn_buy")));
    ASSERT_TRUE(walk.answered("shop.pvp_shop_buy", buys + 1));
    EXPECT_EQ(engine::loose::numberText(honour - walk.status("honor_point")), price);
    const double coin = walk.status("coin");
    ASSERT_TRUE(j.press("game_shop_pvp", 201));
    ASSERT_TRUE(walk.pop("global_pop"));
    walk.frames(10);
    ASSERT_TRUE(j.press("global_pop", 2));
    ASSERT_TRUE(walk.answered("shop.refresh_pvp_shop", 1));
    EXPECT_LT(walk.status("coin"), coin) << "the refresh cost diamonds";
  }
  ASSERT_TRUE(j.press("game_shop_pvp", 99999));
  ASSERT_TRUE(walk.town());

  // ---- The VIP scene, by name: both pages, then back. ----
  j.ctx().framework.static_rootControl->openView("user_vip");
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "user_vip" && j.hasPop("user_vip.vip_privilege"); }, 600,
                        "the VIP scene"));
  walk.frames(20);
  ASSERT_TRUE(j.press("user_vip", 102));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("user_vip.vip_privilege"); }, 120, "the second page"));
  walk.frames(20);
  ASSERT_TRUE(j.press("user_vip", 101));
  ASSERT_TRUE(walk.pop("user_vip.vip_privilege"));
  ASSERT_TRUE(j.press("user_vip", 99999));
  ASSERT_TRUE(walk.town());

  // ---- The item quick buy, as the workshop's shield asks it (the workshop is not built
  // yet): item 30 cannot be used, so the pop only buys, at the cost it shows. ----
  j.ctx().game_util->quick_to_buy_common_func({{"openType", kTown}, {"buy_type", 2}});
  {
    constexpr const char* kItemPop = "quick_to_buy.quick_buy_item";
    ASSERT_TRUE(walk.pop(kItemPop));
    walk.frames(20);
    EXPECT_FALSE(j.member(kItemPop, "use_node")->isVisible()) << "no use for an item that cannot be used";
    const std::string cost = walk.text(kItemPop, "item_cost_coin_count");
    const double shields = walk.owned("30");
    const double spent = walk.spentBy("shop.shop_buy", [&] { EXPECT_TRUE(j.press(kItemPop, 102)); });
    EXPECT_FALSE(j.hasPop(kItemPop));
    EXPECT_EQ(engine::loose::numberText(spent), cost);
    EXPECT_EQ(walk.owned("30"), shields + 1);
  }

  // ---- The synthesis result pop in both forms, by name (the fragment tabs reveal in place):
  // a card's and an equipment piece's, each closed by its button. ----
  {
    game::JsonPtr cards = j.ctx().game_data->getTableCardsData();
    game::JsonPtr equips = j.ctx().game_data->getEquipData();
    ASSERT_TRUE(cards && cards->is_object() && !cards->empty());
    ASSERT_TRUE(equips && equips->is_object() && !equips->empty());
    constexpr const char* kResult = "game_pack_scene.pack_patch_synthetic_pop";
    for (const auto& [kind, record] : std::vector<std::pair<const char*, json>>{
             {"card_patch", cards->begin().value()}, {"equip_patch", equips->begin().value()}}) {
      SCOPED_TRACE(kind);
      j.ctx().framework.static_rootControl->openView(
          kResult, game::makeParams({{"openType", kind}, {"syntheticed_data", record}}));
      ASSERT_TRUE(walk.pop(kResult));
      walk.frames(90);  // the reveal plays
      ASSERT_TRUE(j.press(kResult, 12));
      ASSERT_TRUE(walk.pop(kResult, false));
    }
  }
  EXPECT_TRUE(shotOf(j, "quick_to_buy_quick_buy_item"));
  EXPECT_TRUE(shotOf(j, "game_pack_scene_pack_patch_synthetic_pop"));

  for (const char* screen : {"_game_shop_scene+game_shop_scene_shop_general", "game_shop_scene_shop_mysterious",
                             "pops_shop_general_pop", "pops_shop_mysterious_pop",
                             "_game_shop_pvp", "_user_vip"}) {
    EXPECT_TRUE(shotOf(j, screen)) << screen;
  }
  for (const char* screen : {"_game_pack_scene+game_pack_scene_pack_item", "pack_item_pop", "pack_item_use_pop",
                             "pack_item_sell_pop", "global_pop", "pops_item_use_sell_pop", "pops_item_details_pop"}) {
    EXPECT_TRUE(shotOf(j, screen)) << screen;
  }
}

}  // namespace
