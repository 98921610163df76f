/*
 * Builds two reward tracks from config and the server's record, shows the selected one as a grid
 * and claims a reward when its cell is tapped. A tap travels from the cell's button through the
 * view's updateMsg to the control, which lets the rules decide what it means. A successful claim
 * changes the model's record, rebuilds both lists and then sends the message that redraws the
 * grid. That order matters, because redraw reads the built lists for the cells and not the record.
 * Positions count from 1 on their way from cell to control.
 */
#include "game/ui/daily_sign/daily_sign.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"

namespace game::ui::daily_sign {

namespace loose = engine::loose;
namespace rules = game::sign_in;

namespace {

constexpr const char* kDotKind = "daily_sign";
// Both tracks claim under this one key, so they share a single in-flight slot in m_claims and a
// luxury claim also waits for a daily one.
constexpr const char* kClaim = "claim";
const engine::Size kCellSize{120, 140};

// Returns a copy, with an empty object for a missing table, so the list builders need no null
// check.
json configTable(AppContext& cx, const char* name) {
  TablePtr table = cx.config.getConfigTable(name);
  return table ? *table : json::object();
}

void writeDot(AppContext& cx, const char* sub, bool on) {
  if (cx.game_mark_data) cx.game_mark_data->updateTipsStatus(kDotKind, sub, json(on ? 1 : 0));
}

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "daily_award_all_reward");
  getData(url.value_or(""), json::object());
}

void Model::onEnter() {
  // A reply that is not an object is ignored. The record thus stays an object, which the claim
  // callbacks need because they write to it by key.
  if (m_data && m_data->is_object()) m_record = *m_data;
  m_tab = rules::kDailyTab;
  rebuild();
}

void Model::rebuild() {
  AppContext& cx = ctx();
  m_daily = rules::dailyList(configTable(cx, "daily_award_loop"), m_record);
  m_luxury = rules::luxuryList(configTable(cx, "month_award_coin"), m_record);
  // The dot is optional: true writes 1, false writes 0, and no value leaves the stored mark as it
  // was.
  if (m_daily.dot) writeDot(cx, "101", *m_daily.dot);
  if (m_luxury.dot) writeDot(cx, "102", *m_luxury.dot);
}

// ---- Control -------------------------------------------------------------------------------

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = shop::modelOf<Model>(this);
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (!model || !view) return;
  if (msg == 99999) {
    updateMsg("getTipsInfo", nullptr, "parent");
    closeView();
  } else if (msg == rules::kDailyTab || msg == rules::kLuxuryTab) {
    // The comparison above has already matched a numeric key, so number() can be dereferenced. The
    // choice keeps m_tab to the two known tabs, on which current() depends.
    model->m_tab = *msg.number() == rules::kLuxuryTab ? rules::kLuxuryTab : rules::kDailyTab;
    view->redraw();
  } else if (msg == "go_get") {
    // Data that does not convert to a number becomes 0, which is no cell's position because
    // positions start at 1.
    tap(loose::wholeInt(loose::toNumber(data).value_or(0)));
  } else if (msg == "get_reward_success") {
    view->redraw();
  } else if (msg == "recharge_tip") {
    openView(kRechargeTips);
  }
}

void Control::tap(int position) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  // This refers to the model's own list, which a rebuild replaces, so do not keep it for use in a
  // reply callback.
  const rules::TrackList& list = model->current();
  std::optional<rules::TapAction> action = rules::tapAction(list, position, model->m_tab, model->m_record);
  if (!action) return;
  switch (*action) {
    case rules::TapAction::describe: {
      // Turns the position into an index, so position 3 reads entries[2]. It relies on tapAction
      // answering describe just for positions inside the list.
      const json& award = rules::firstAward(list.entries[static_cast<size_t>(position - 1)].reward);
      if (award.is_array() && award.size() >= 2 && ctx().game_util)
        ctx().game_util->openDescriptionPopView(award[0], award[1], *this);
      break;
    }
    case rules::TapAction::claimDaily:
      claimDaily();
      break;
    case rules::TapAction::claimLuxury:
      claimLuxury();
      break;
    case rules::TapAction::rechargeTips:
      updateMsg("recharge_tip");
      break;
  }
}

void Control::claimDaily() {
  auto model = shop::modelOf<Model>(this);
  std::optional<json> token = model ? rules::dailyToken(model->m_record) : std::nullopt;
  if (!token) return;
  // The callback gets the control as an argument and looks the model up again, so it holds on to
  // neither while the reply is awaited.
  shop::sendGuarded(*this, m_claims, kClaim, "get_daily_reward", {{"reward", *token}}, [](controlBase& c, const json& reply) {
    auto m = shop::modelOf<Model>(&c);
    if (!m) return;
    if (c.ctx().game_util) c.ctx().game_util->rewardTipsByJsonData(loose::field(reply, "reward"));
    json& tokens = m->m_record["reward"];
    // Takes the first token off before the rebuild, so the new list is made from what remains:
    // ["a", "b"] becomes ["b"]. A missing "reward" reads as null here and nothing is erased.
    if (tokens.is_array() && !tokens.empty()) tokens.erase(tokens.begin());
    m->rebuild();
    // Written after rebuild, which may set the same dot from the list, so that the cleared value
    // is the one that stays.
    writeDot(c.ctx(), "101", false);
    c.updateMsg("get_reward_success");
  });
}

void Control::claimLuxury() {
  shop::sendGuarded(*this, m_claims, kClaim, "get_coin_award", json::object(), [](controlBase& c, const json& reply) {
    auto m = shop::modelOf<Model>(&c);
    if (!m) return;
    if (c.ctx().game_util) c.ctx().game_util->rewardTipsByJsonData(loose::field(reply, "reward"));
    // Copies just the keys the reply carries. With coin_days alone in the reply, the record keeps
    // its old coin_status and coin_pay_rmb.
    for (const char* key : {"coin_status", "coin_days", "coin_pay_rmb"})
      if (const json* v = loose::find(reply, key)) m->m_record[key] = *v;
    m->rebuild();
    writeDot(c.ctx(), "102", false);
    c.updateMsg("get_reward_success");
  });
}

// ---- View ----------------------------------------------------------------------------------

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  cx.engine.frames.addSpriteFramesWithFile("mail/mail.plist");
  m_layout = host::LayoutNode::create("ccb/ui_dailysign_scene.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  // The pop's own layer answers after the cells: a touch that no cell takes (between cells,
  // say) stops there and never reaches the screen beneath.
  if (auto* root = dynamic_cast<engine::Layer*>(m_rootView.get())) {
    root->setTouchPriority(kRootPriority);
    root->setCoversBeneath(true);  // and before the town beneath, whatever its numbers
  }

  // Touches that begin outside the reward area stop here; those inside reach the cells.
  std::weak_ptr<host::LayoutNode> layout = m_layout;
  // Lower priority numbers are asked first, so the filter at 10 sees a touch before the cells at
  // 11 and the root layer at 12.
  m_filter = engine::Layer::create();
  m_filter->registerScriptTouchHandler(
      [layout](engine::TouchEvent event, float x, float y) {
        // The start of a touch decides who owns it; later events of a touch taken by the filter
        // need no new test.
        if (event != engine::TouchEvent::Began) return true;
        auto l = layout.lock();
        engine::NodePtr area = l ? l->getMember("node_rewards") : nullptr;
        // Without a reward area there is nothing to let through, so the filter takes the touch.
        if (!area) return true;
        const engine::Size size = area->getContentSize();
        const engine::Vec2 local = area->convertToNodeSpace({x, y});
        const bool inside = local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
        // False passes the touch on to the cells. The edges count as inside: in an area 600 wide,
        // x = 600 passes and x = 601 is taken.
        return !inside;
      },
      false, kFilterPriority, true);
  m_filter->setTouchEnabled(true);
  m_rootView->addChild(m_filter, 100);

  if (engine::NodePtr board = m_layout->getMember("node_tab_board")) {
    VQTabBar::Options options;
    options.font = "title_font.fnt";
    options.width1 = 143;
    options.width2 = 183;
    options.height = 65;
    options.norImg = "btn_menu_n.png";
    options.selImg = "btn_menu_s.png";
    // The tab callback needs the bar, which does not exist until create returns, so it shares this
    // holder and the holder is filled afterwards. The pointer inside is weak, or the bar would own
    // itself through its callback.
    auto self = std::make_shared<std::weak_ptr<VQTabBar>>();
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_tabs = VQTabBar::create(cx.engine.frames, {{rules::kDailyTab, "每日签到"}, {rules::kLuxuryTab, "豪华签到"}},
                              [weak, self](int tag) {
                                auto v = weak.lock();
                                if (!v) return;
                                if (auto b = self->lock()) b->switchToTag(tag);
                                v->updateMsg(tag);
                              },
                              options);
    if (m_tabs) {
      *self = m_tabs;
      board->addChild(m_tabs);
      m_tabs->switchToTag(rules::kDailyTab);
    }
  }
  redraw();
}

void View::redraw() {
  AppContext& cx = ctx();
  auto model = shop::modelOf<Model>(control().get());
  if (!model || !m_layout) return;
  if (m_tabs && cx.game_util && cx.game_mark_data) {
    // Buttons and parameters are read in parallel, so the loop stops at the shorter list. A tab's
    // tag as text, such as "101", is the same key that rebuild writes its dot under.
    for (size_t i = 0; i < m_tabs->m_btnTable.size() && i < m_tabs->m_params.size(); ++i) {
      const std::string sub = std::to_string(m_tabs->m_params[i].tag);
      cx.game_util->addRedPointOnParent(m_tabs->m_btnTable[i].get(), cx.game_mark_data->getTipsStatus(kDotKind, sub), {40, 20});
    }
  }
  shop::setText(*m_layout, "blabel_title", model->m_tab == rules::kLuxuryTab ? "豪华签到领奖" : "每日签到领奖");

  auto scroll = m_layout->getScrollView("scroll_rewards");
  // Cleared before the check for the scroll view, so no cells of the former tab remain listed when
  // it is missing.
  m_cells.clear();
  if (!scroll) return;
  scroll->getContainer()->removeAllChildren();
  const rules::TrackList& list = model->current();
  const rules::Grid grid = rules::grid(static_cast<int>(list.entries.size()), kCellSize, scroll->getViewSize());
  scroll->setContainerSize(grid.container);
  for (size_t i = 0; i < list.entries.size(); ++i) {
    auto cell = makeCell(list.entries[i], static_cast<int>(i + 1));
    if (!cell) continue;
    // Placed by list index, so a cell that failed to load leaves its gap and the others keep their
    // places. In m_cells the later cells then move up by one.
    cell->setPosition(grid.origins[i]);
    scroll->getContainer()->addChild(cell);
    m_cells.push_back(cell);
  }
  // Aligns the container's top with the view's top: a view 300 high over a container 500 high
  // gives an offset of -200. A container 200 high gives 100, which lifts the short grid to the
  // top.
  scroll->setContentOffset({0, scroll->getViewSize().height - grid.container.height});
}

std::shared_ptr<host::LayoutNode> View::makeCell(const rules::SignInEntry& entry, int position) {
  AppContext& cx = ctx();
  auto cell = host::LayoutNode::create("ccb/ui_dailysign_cell_node.ccbi");
  if (!cell) return nullptr;
  const bool current = entry.sign == rules::Sign::current;
  const bool done = entry.sign == rules::Sign::done;
  if (auto day = cell->getLabelBMFont("blabel_day")) {
    day->setFntFile(current ? "font/title_font_orange.fnt" : "font/comm_literal.fnt");
    day->setString("第" + std::to_string(position) + "天");
  }
  // The day reads over the reward's picture, which is taller than its holder.
  if (engine::NodePtr info = cell->getMember("node_day_info")) info->setZOrder(1);
  const json& award = rules::firstAward(entry.reward);
  if (engine::NodePtr holder = cell->getMember("node_item")) {
    holder->removeAllChildren();
    std::optional<RewardDisplay> shown = cx.game_util ? cx.game_util->getRewardByItemTable(award) : std::nullopt;
    if (shown && shown->icon) {
      shown->icon->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(shown->icon);
    }
  }
  // The count is the award's third element. A shorter award, or a count that is not a number,
  // shows as "x0".
  const double count = award.is_array() && award.size() >= 3 ? loose::toNumber(award[2]).value_or(0) : 0;
  shop::setText(*cell, "label_count", "x" + loose::numberText(count));
  shop::setShown(*cell, "sprite_select", current);
  shop::setShown(*cell, "sprite_done", done);
  // Passes done either way, so cells that are not done are set to their normal colours.
  for (const char* member : {"blabel_day", "node_day_info", "node_item"})
    if (engine::NodePtr n = cell->getMember(member)) n->setGrey(done);
  std::optional<std::string> badge = rules::vipBadge(entry.reward);
  shop::setShown(*cell, "sprite_vipsign", badge.has_value());
  if (badge) shop::setText(*cell, "blabel_sign_info", *badge);
  if (auto button = cell->getControlButton("btn_click")) {
    // The tag carries the position: the click callback below reads it back from the sender, so it
    // need not capture it.
    button->setTag(position);
    button->setTouchPriority(kCellPriority);
    // The button only catches the cell's touches: drawn, it would cover the day, the reward and
    // its count.
    button->setOpacity(0);
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  cell->bindCallback("onMainBtnClick", guarded("daily sign cell", [weak](host::ControlButton& sender) {
                       if (auto v = weak.lock()) v->updateMsg("go_get", sender.getTag());
                     }));
  return cell;
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::daily_sign
