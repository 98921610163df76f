/*
 * Runs the nation-war ranking pop, three of the tab pages it opens over itself, and the reward
 * strip and portrait helpers. A tab's tag reaches the outer control, which closes the page named
 * in m_open, opens the new one and has the view mark the button. The duel and siege pages share
 * one view and control, steered by the Ranking their model carries, which names the requests,
 * config table and layouts. On such a page the control tells reward buttons and the claim button
 * apart by tag.
 */
#include "game/ui/worldwar/worldrank/worldrank.h"

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/guide_toolkit.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::worldwar_worldrank {

namespace loose = engine::loose;
namespace ww = game::ui::worldwar;

namespace {

// Pairs a tab button's tag with the page it opens. The tag minus 10 is the number in the button
// and node names, so 13 goes with m_tab_btn_3 and m_node3.
struct Tab {
  int tag;
  const char* view;
};
constexpr Tab kTabs[] = {{11, kMerits}, {12, kOfficial}, {13, kDuels}, {14, kSieges}};
// The sheet of the invisible reward buttons' frame.
constexpr const char* kButtonSheet = "ccbResources/ui_world_war.plist";

}  // namespace

// Rebuilds the strip from scratch, spacing the rewards evenly between the holder's edges: with 3
// rewards and a width of 400 the step is 100 and they stand at 100, 200 and 300. Anything but an
// array leaves the holder empty.
void drawRewardRow(viewBase& view, engine::Node& holder, const json& rewards) {
  AppContext& cx = view.ctx();
  cx.engine.frames.addSpriteFramesWithFile(kButtonSheet);
  holder.removeAllChildren();
  holder.setScale(0.8f);
  if (!rewards.is_array() || !cx.game_util) return;
  const float step = holder.getContentSize().width / static_cast<float>(std::max<std::size_t>(rewards.size(), 1) + 1);
  std::weak_ptr<viewBase> weak = view.weak_from_this();
  int i = 0;
  for (const json& tuple : rewards) {
    // Counted before anything can be skipped, so a reward without an icon or button still keeps
    // its place and its tag.
    ++i;
    auto shown = cx.game_util->getRewardByItemTable(tuple);
    const engine::Vec2 at{step * static_cast<float>(i), holder.getContentSize().height * 0.6f};
    if (shown && shown->icon) {
      shown->icon->setPosition(at);
      holder.addChild(shown->icon);
    }
    LabelParams lp;
    lp.lableType = "ttf";
    lp.text = "×" + loose::numberText(shown ? shown->count : 0);
    lp.fontSize = 12;
    lp.color = engine::Color3B{255, 255, 255};
    if (auto label = cx.game_util->createLabelTTF(lp)) {
      label->setPosition(at.x, at.y - 50);
      holder.addChild(label);
    }
    // A fully transparent button laid over the icon takes the tap.
    auto button = cx.game_util->createCCControlButton("public_weapon.png", "", guarded("rank reward tap", [weak](host::ControlButton& b) {
                                                        if (auto v = weak.lock()) v->updateMsg(b.getTag());
                                                      }));
    if (!button) continue;
    // The tag carries the reward's place counted from 1, which the page's control turns back into
    // an array index.
    button->setTag(ww::kRewardTagBase + i);
    button->setPreferredSize({80, 80});
    button->setOpacity(0);
    button->setPosition(at);
    holder.addChild(button);
  }
}

// Adds to the holder without clearing it, so a caller that draws more than once has to remove the
// old portrait. The holder's own scale multiplies in: 0.7 with a portrait scale of 0.5 shows it at
// 0.35.
void addOwnPortrait(AppContext& ctx, engine::Node& holder, float scale) {
  engine::NodePtr portrait = game::createOwnBigImgHalf(ctx);
  if (!portrait) return;
  portrait->setScale(scale);
  portrait->setPosition(holder.getContentSize().width / 2, holder.getContentSize().height / 2);
  holder.addChild(portrait);
}

void View::onCreate() {
  consumeTouch(true);
  m_layout = host::LayoutNode::create("ccb/ui_world_rank.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  showTab(11);
  // The duel tab opens first.
  updateMsg(13);
}

// Highlights and disables the chosen tab's button, so it cannot be pressed again while its page is
// open, and frees the others. The chosen tab's node goes to z -1, the others to 1.
void View::showTab(int tag) {
  if (!m_layout) return;
  for (const Tab& t : kTabs) {
    const int n = t.tag - 10;
    const bool chosen = t.tag == tag;
    if (auto b = m_layout->getControlButton("m_tab_btn_" + std::to_string(n))) {
      b->setHighlighted(chosen);
      b->setEnabled(!chosen);
    }
    if (engine::NodePtr node = m_layout->getMember("m_node" + std::to_string(n))) node->setZOrder(chosen ? -1 : 1);
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (!msg.isNumber()) return;
  const auto tag = *msg.number();
  if (tag == 1) {
    // The page is a screen of its own, so it is closed before the pop beneath it.
    closeView(m_open);
    closeView();
    return;
  }
  for (const Tab& t : kTabs) {
    if (t.tag != tag) continue;
    // m_open still names the old page here; that page has to be closed before the name is replaced
    // below.
    closeView(m_open);
    openView(t.view);
    m_open = t.view;
    if (auto* v = dynamic_cast<View*>(m_view.get())) v->showTab(t.tag);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldrank

namespace game::ui::worldwar_worldrank_fightrank {

namespace loose = engine::loose;
namespace ww = game::ui::worldwar;
using game::shop::setText;

// The fields are positional: the list request, the claim request, the level table, the reply's
// progress field, the page and row layouts, the row's name label, and whether rows show a
// portrait.
const Ranking kDuelRanking{"get_single_rank", "get_single_reward", "dynasty_vs_rank", "single_win",
                           "ccb/ui_world_fight.ccbi", "ccb/ui_world_fight_item.ccbi", "m_name", true};
const Ranking kSiegeRanking{"get_city_rank", "get_city_reward", "dynasty_siege_rank", "get_city",
                            "ccb/ui_world_siege.ccbi", "ccb/ui_world_siege_item.ccbi", "m_official_name", false};

namespace {

constexpr float kRowsInView = 3;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

std::string textOf(const json& v) { return loose::idText(v).value_or(""); }

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), ranking.key)); }

// Gives the reply's `data`, or an empty object when there is no reply or `data` is no object. The
// fallback is static because a reference to it is returned.
const json& Model::inner() const {
  static const json kNone = json::object();
  const json& d = loose::field(m_data ? *m_data : kNone, "data");
  return d.is_object() ? d : kNone;
}

void View::onCreate() {
  // A tab page lies over the rank pop, whose tab bar and close button stay usable beneath it:
  // the page's own layer is off, and the rank pop takes every touch the page leaves.
  consumeTouch(false);
  ControlPtr c = control();
  if (!c) return;
  auto& m = static_cast<Model&>(*c->m_model);
  const Ranking& r = m.ranking;
  m_layout = host::LayoutNode::create(r.layout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  const json& data = m.inner();
  TablePtr levels = ctx().config.getConfigTable(r.levels);
  const json& row = levels ? loose::field(*levels, textOf(loose::field(data, "do_level"))) : json();
  // With 3 wins and a need_num of 10 the labels read "3/10" and "3".
  const std::string wins = textOf(loose::field(data, r.progress));
  setText(*m_layout, "m_name", textOf(loose::field(row, "story")));
  setText(*m_layout, "m_max_count", wins + "/" + textOf(loose::field(row, "need_num")));
  setText(*m_layout, "m_fight_count", wins);
  if (engine::NodePtr holder = m_layout->getMember("reward_node"))
    worldwar_worldrank::drawRewardRow(*this, *holder, loose::field(data, "reward"));
  engine::NodePtr holder = m_layout->getMember("m_fightitem_table");
  if (!holder) return;
  // The handlers capture their own copy of the rows, so the list stays as it was built and does
  // not reach back into the model.
  const json top = loose::field(data, "top").is_array() ? loose::field(data, "top") : json::array();
  const engine::Size size = holder->getContentSize();
  AppContext* cx = &ctx();
  host::TableViewHandler handler;
  handler.numberOfCells = [top](host::TableView&) { return static_cast<int>(top.size()); };
  handler.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, size.height / kRowsInView}; };
  const Ranking* rp = &r;
  handler.cellAtIndex = [top, size, cx, rp](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    cell->removeAllChildren();
    if (index < 0 || static_cast<std::size_t>(index) >= top.size()) return cell;
    auto item = host::LayoutNode::create(rp->rowLayout);
    if (!item) return cell;
    const json& e = top[static_cast<std::size_t>(index)];
    setText(*item, rp->rowName, textOf(loose::field(e, "name")));
    setText(*item, "m_level", textOf(loose::field(e, "level")));
    setText(*item, "m_exploit", textOf(loose::field(e, "score")));
    setText(*item, "m_index", textOf(loose::field(e, "rank")));
    if (rp->portrait) {
      if (engine::NodePtr hero = item->getMember("hero_node")) {
        hero->setScale(0.7f);
        worldwar_worldrank::addOwnPortrait(*cx, *hero, 0.5f);
      }
    }
    cell->addChild(item);
    return cell;
  };
  m_list = host::TableView::create(size, handler);
  m_list->setTouchPriority(-1);
  holder->addChild(m_list);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (!msg.isNumber()) return;
  const auto tag = *msg.number();
  const json& rewards = loose::field(model().inner(), "reward");
  // Reward tags are tested first and return at once, so they do not reach the claim check below.
  if (auto i = ww::rewardIndexOfTag(static_cast<int>(tag))) {
    // The place counts from 1, so its last valid value equals the array's size and the element
    // sits one lower.
    if (rewards.is_array() && static_cast<std::size_t>(*i) <= rewards.size() && ctx().game_util)
      ctx().game_util->lookItemDetal(rewards[static_cast<std::size_t>(*i - 1)], *this);
    return;
  }
  if (tag != 11 || model().m_claiming) return;
  model().m_claiming = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), model().ranking.claim), json::object(), [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    // Cleared before the null check, so a claim without a reply can be tried again.
    self->model().m_claiming = false;
    if (!reply) return;
    if (self->ctx().game_util)
      self->ctx().game_util->rewardTipsByRewardTable(loose::field(loose::field(*reply, "data"), "reward"));
    self->updateMsg("refreshUI", nullptr, "parent");
  }, false, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldrank_fightrank

namespace game::ui::worldwar_worldrank_siegerank {
// The siege page is the duel page with another model. The shared view and control cast m_model to
// the Model of fightrank, so the Model named here has to derive from it.
ScreenFactory screenFactory() {
  return makeScreen<Model, worldwar_worldrank_fightrank::Control, worldwar_worldrank_fightrank::View>();
}
}  // namespace game::ui::worldwar_worldrank_siegerank

namespace game::ui::worldwar_worldrank_exploitrank {

void View::onCreate() {
  // A tab page lies over the rank pop, whose tab bar and close button stay usable beneath it:
  // the page's own layer is off, and the rank pop takes every touch the page leaves.
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/ui_world_exploit.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  engine::NodePtr holder = m_layout->getMember("m_list");
  if (!holder) return;
  const engine::Size size = holder->getContentSize();
  host::TableViewHandler handler;
  // The list is one cell as large as the table, with the table's touches switched off below; no
  // reply data is read here.
  handler.numberOfCells = [](host::TableView&) { return 1; };
  handler.cellSize = [size](host::TableView&, int) { return size; };
  handler.cellAtIndex = [](host::TableView&, int, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    cell->removeAllChildren();
    auto row = host::LayoutNode::create("ccb/ui_world_exploit_rank.ccbi");
    if (!row) return cell;
    if (auto b = row->getControlButton("m_task_btn")) b->setTouchEnabled(true);
    // The row slides in from 200 below its place over 5 s whenever it is built.
    row->setPosition(0, -200);
    row->runAction(engine::MoveTo::create(5, {0, 0}));
    cell->addChild(row);
    return cell;
  };
  m_list = host::TableView::create(size, handler);
  m_list->setTouchEnabled(false);
  holder->addChild(m_list);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldrank_exploitrank
