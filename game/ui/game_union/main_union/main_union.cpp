/*
 * Shows a joined guild with its member rows, the management pop that lies on it, and a separate
 * leave screen. The guild's data arrives as screen parameters and is read by the view through the
 * control's model. Row taps and panel buttons come back to the control as named messages, layout
 * buttons as numbers. The model's manage_union_open flag records whether the pop is up, so opening
 * and closing must both go through the main control.
 */
#include "game/ui/game_union/main_union/main_union.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/guild/guild_rules.h"
#include "game/guild/guild_screens.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_union_main_union {

namespace loose = engine::loose;
namespace rules = game::guild;

namespace {
constexpr int kRowTag = 1;
constexpr int kBack = 99999;
constexpr int kCloseManage = 6;
constexpr int kOpenManage = 7;
}  // namespace

// Returns a copy; without parameters it is an empty object, so callers can look up fields either
// way.
json Model::guild() const { return m_params ? m_params->data : json::object(); }

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/union/main_union.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("guild main button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  // The labels are filled once, here, so the control and its model have to exist before the view
  // is created; otherwise they are filled from an empty object.
  ControlPtr c = control();
  const json guild = c && c->m_model ? static_cast<Model&>(*c->m_model).guild() : json::object();
  rules::setLabel(*m_layout, "union_name", rules::countText(loose::field(guild, "name")));
  rules::setLabel(*m_layout, "cur_count", rules::countText(loose::field(guild, "player_count")));
  rules::setLabel(*m_layout, "max_count", rules::mainMaxText(guild));
  rules::setLabel(*m_layout, "address_count", rules::countText(loose::field(guild, "id")));
  rules::putPortrait(ctx(), *m_layout, "renwu_node", guild);

  engine::NodePtr holder = m_layout->getMember("list_node");
  // From here on a missing holder leaves m_list null, which memberRow and showLeavePanel both
  // check.
  if (!holder) return;
  const float width = holder->getContentSize().width;
  host::TableViewHandler handler;
  handler.numberOfCells = [](host::TableView&) { return rules::kMemberRows; };
  // The width is captured by value because the handler outlives this call.
  handler.cellSize = [width](host::TableView&, int) { return engine::Size{width, rules::kMemberRowHeight}; };
  handler.cellAtIndex = [](host::TableView&, int, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell already holds its row under kRowTag, so the layout is built once per cell. The
    // rows show no data of their member, which is why the index is not used and nothing is
    // refreshed on reuse.
    if (!cell->getChildByTag(kRowTag)) {
      if (auto row = host::LayoutNode::create("ccb/union/main_union_item.ccbi")) {
        row->setTag(kRowTag);
        cell->addChild(row);
      }
    }
    return cell;
  };
  handler.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    auto self = weak.lock();
    // The index is checked against the fixed row count, then posted counting from 1: index 2 goes
    // out as member 3.
    if (!self || !cell || cell->getIdx() < 0 || cell->getIdx() >= rules::kMemberRows) return;
    self->updateMsg("memberTouched", cell->getIdx() + 1);
  };
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  holder->addChild(m_list);
  m_list->reloadData();
}

std::shared_ptr<host::LayoutNode> View::memberRow(int number) const {
  // Turns the number from 1 back into a cell index, so member 3 reads cell 2. The result is null
  // without a list, a cell or a row in it.
  host::TableViewCellPtr cell = m_list ? m_list->cellAtIndex(number - 1) : nullptr;
  return cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag)) : nullptr;
}

// Works in two passes: first the panels come off the visible rows, then a new one goes on the row
// asked for. If that row or its "btn_node" is missing, the old panels are gone and none is shown.
void View::showLeavePanel(int number) {
  if (!m_list) return;
  // Every built row loses its panel, the tapped one too (a second tap on a row leaves one panel).
  for (const host::TableViewCellPtr& cell : m_list->visibleCells()) {
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag));
    if (engine::NodePtr node = row ? row->getMember("btn_node") : nullptr) node->removeChildByTag(rules::kLeavePanelTag);
  }
  std::shared_ptr<host::LayoutNode> row = memberRow(number);
  engine::NodePtr node = row ? row->getMember("btn_node") : nullptr;
  if (!node) return;
  std::shared_ptr<host::LayoutNode> panel = host::LayoutNode::create("ccb/union/leave_union_item.ccbi");
  if (!panel) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  panel->bindCallback("onMainBtnClick", guarded("guild leave", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg("out", b.getTag());
  }));
  // The tag carries the row: member 3 gives kLeaveTagBase + 3. It travels as the data of "out",
  // but the handler sends the same request whatever its value.
  if (auto button = panel->getControlButton("present_btn")) button->setTag(rules::kLeaveTagBase + number);
  // This tag is what the removal pass above searches for; a panel without it would stay on its
  // row.
  panel->setTag(rules::kLeavePanelTag);
  node->addChild(panel);
}

void Control::closeManage() {
  // With the pop closed there is no view to receive the message, so nothing is sent.
  if (!model().manage_union_open) return;
  // The pop is closed by a message addressed to its view name; its own control then calls
  // closeView.
  updateMsg("close_manage_union", nullptr, rules::kManageView);
  model().manage_union_open = false;
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == kBack) {
    goBack();
  } else if (msg == kCloseManage) {
    closeManage();
  } else if (msg == kOpenManage) {
    // A second press while the pop is up must not open another one.
    if (model().manage_union_open) return;
    model().manage_union_open = true;
    openView(rules::kManageView);
  } else if (msg == "memberTouched") {
    // get<int> throws on JSON that is not a number, so other data is dropped first.
    if (!data.is_number_integer()) return;
    closeManage();
    if (auto* v = dynamic_cast<View*>(m_view.get())) v->showLeavePanel(data.get<int>());
  } else if (msg == "out") {
    m_model->getNetData(rules::urlOf(ctx(), "guild_quit"), json::object(), [](TablePtr) {});
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union_main_union

namespace game::ui::game_union_main_union_main_manage_union {

void View::onCreate() {
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/union/main_manage_union.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("guild manage button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  // The pop's own buttons post numbers, which match nothing here; only the main screen's message
  // closes it.
  if (msg == "close_manage_union") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union_main_union_main_manage_union

namespace game::ui::game_union_main_union_leave_union {

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/union/leave_union_item.ccbi");
  if (!m_layout) return;
  // The panel is small: the page gives it a backdrop, a title and its question, and holds it in
  // the middle of the screen.
  m_rootView->addChild(engine::LayerColor::create(kLeaveBackdrop));
  auto title = engine::LabelTTF::create(std::string(kLeaveTitle), "Arial-BoldMT", 30);
  title->setName("leave_title");
  title->setColor({255, 220, 120});
  title->setPosition(480, 420);
  m_rootView->addChild(title);
  auto question = engine::LabelTTF::create(std::string(kLeaveQuestion), "Helvetica", 22);
  question->setName("leave_question");
  question->setPosition(480, 350);
  m_rootView->addChild(question);
  const engine::Size size = m_layout->getContentSize();
  // Half the size is taken off so that the panel's middle falls on (480, 260): a panel of 200 by
  // 100 is placed at (380, 210).
  m_layout->setPosition(480 - size.width / 2, 260 - size.height / 2);
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("guild leave screen", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union_main_union_leave_union
