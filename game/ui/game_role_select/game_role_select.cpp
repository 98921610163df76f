/*
 * Shows a gallery of portraits in which one can be inspected, worn or activated. The model joins
 * the server's `head_status` with the `role_head_icon` table into a sorted list of ids, and the
 * view draws the upper panel and the list from that list, the states and the selected id. Touching
 * a portrait changes only the local selection and redraws; a request goes out only through the
 * button, whose action depends on the selected portrait's state. Replies come back through the
 * control, which updates the model first and then has the view redraw, after an animation in the
 * case of an activation.
 */
#include "game/ui/game_role_select/game_role_select.h"

#include "engine/render/render_texture.h"

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/account/portrait_gallery.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_role_select {

namespace {

constexpr int kButton = 30;
constexpr int kBack = 99999;
constexpr int kCellLayoutTag = 1;
constexpr int kPictureTag = 2;
constexpr int kGlowTag = 1000;
// Used only to work out how far to scroll to the selected portrait on entering.
constexpr engine::Size kScrollCell{218, 255};
constexpr const char* kFallbackPicture = "card_portrait/card_portrait_hadrune.png";

using engine::loose::field;
namespace rules = game::portraits;

// Null or anything else that does not read as an id becomes an empty string, so a missing table
// field shows as blank text.
std::string text(const nlohmann::json& v) { return engine::loose::idText(v).value_or(""); }
std::string number(double v) { return text(nlohmann::json(v)); }

template <class T>
std::shared_ptr<T> member(host::LayoutNode& layout, const std::string& name) {
  return std::dynamic_pointer_cast<T>(layout.getMember(name));
}
void setLabel(host::LayoutNode& layout, const std::string& name, const std::string& value) {
  if (auto label = layout.getLabelTTF(name)) label->setString(value);
}
void setVisible(host::LayoutNode& layout, const std::string& name, bool visible) {
  if (auto node = layout.getMember(name)) node->setVisible(visible);
}

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void Model::onCreate() {
  std::optional<std::string> url =
      urlForKey(ctx(), "user_get_head_status");
  if (!url) {
    cclog("game_role_select: no URL for user_get_head_status");
    return;
  }
  getData(*url);
}

// The states and the table must be in place before the sort at the end, which reads both. A reply
// without a `head_status` object counts as an empty one.
void Model::onEnter() {
  const nlohmann::json* status = m_data ? engine::loose::find(*m_data, "head_status") : nullptr;
  m_headStatus = status && status->is_object() ? *status : nlohmann::json::object();
  m_table = getNativeData("role_head_icon");
  m_selected = currentId();
  // A player record without a portrait selects id "1", so the upper panel has an id to look up.
  if (m_selected.empty()) m_selected = "1";
  m_sorted = rules::sorted(m_table ? *m_table : nlohmann::json::object(), m_headStatus);
}

// Read from the player record at each call instead of being kept, so the button's look follows the
// record as soon as it changes. This is the portrait in use, while `m_selected` is the one being
// looked at.
std::string Model::currentId() const {
  return ctx().game_data ? text(ctx().game_data->getUserStatusDataByKey("head_icon")) : "";
}

int Model::selectedState() const { return rules::stateOf(m_headStatus, m_selected); }

// ---- View ----------------------------------------------------------------------------------

Model& View::model() const { return static_cast<Model&>(*control()->m_model); }

void View::onCreate() {
  ControlPtr control = this->control();
  if (control && control->m_model && control->m_model->m_params) {
    auto& nodes = control->m_model->m_params->nodes;
    if (auto it = nodes.find("screenShoot"); it != nodes.end()) {
      // The view becomes the picture's holder; the parameters let go of it.
      m_snapshot = std::move(it->second);
      nodes.erase(it);
    }
  }
  if (m_snapshot) {
    const engine::Size win = ctx().engine.director.winSize();
    // A rendered picture lies centred on its node's own origin, so that origin goes to the
    // window's centre; any other node is centred by its anchor.
    const bool rendered = std::dynamic_pointer_cast<engine::RenderTexture>(m_snapshot) != nullptr;
    m_snapshot->setAnchorPoint(rendered ? engine::Vec2{0, 0} : engine::Vec2{0.5f, 0.5f});
    m_snapshot->setPosition(win.width / 2, win.height / 2);
    // Order -1 puts the picture behind the layout, which is added at the default order.
    m_rootView->addChild(m_snapshot, -1);
  }
  m_layout = host::LayoutNode::create("ccb/ui_role_select_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // Weak, because the layout holding this callback belongs to the view itself.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("portrait gallery button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
}

// Relies on the model's list and selection being filled already. The panel is drawn before the
// checks, so it appears even when the list cannot be built.
void View::onEnter() {
  refreshUpper();
  engine::NodePtr holder = m_layout ? m_layout->getMember("m_list_view") : nullptr;
  if (!holder || !ctx().table_view_helper) return;
  const engine::Size size = holder->getContentSize();
  std::weak_ptr<viewBase> weak = weak_from_this();
  GridListParams params;
  params.viewSize = size;
  params.totalItem = static_cast<int>(model().m_sorted.size());
  params.row = 1;
  params.column = 4;
  params.direction = host::ScrollViewDirection::Horizontal;
  params.touchPriority = 0;
  params.newCell = [weak](host::TableView& view, int index) {
    // Cells scrolled out of sight are used again, so one may arrive still showing another
    // portrait. A cell is returned even if the view is gone, just not filled.
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->fillCell(*cell, index);
    return cell;
  };
  params.itemOnClick = [weak](std::string_view event, int index, const host::TableViewCellPtr&) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self || event != "ended") return;
    Model& m = self->model();
    if (index < 0 || index >= static_cast<int>(m.m_sorted.size())) return;  // beyond the last
    // The selection is kept as an id, not a place: the redraw sorts the list again and may move
    // the portrait.
    m.m_selected = m.m_sorted[static_cast<size_t>(index)];
    self->refresh();
  };
  m_list = ctx().table_view_helper->create(params);
  if (!m_list) return;
  holder->addChild(m_list);
  m_list->reloadData();
  // The first build scrolls towards the selected portrait.
  const auto& sorted = model().m_sorted;
  const auto place = std::find(sorted.begin(), sorted.end(), model().m_selected);
  if (place != sorted.end()) {
    // The place counts from zero: the third of ten portraits passes 10 and 2. An id that is not in
    // the list leaves the list at its start.
    GameUtil::tableScrollToSpecIndex(m_list.get(), static_cast<double>(sorted.size()),
                                     static_cast<double>(place - sorted.begin()), kScrollCell, true);
  }
}

void View::refresh() {
  refreshUpper();
  reloadList();
}

// Sorts again because an activation changes the states the order is built from. The cell count is
// set before the reload, so that the reload asks for the right number of cells. The selection is
// not scrolled to here, unlike on entering.
void View::reloadList() {
  if (!m_list) return;
  Model& m = model();
  m.m_sorted = rules::sorted(m.m_table ? *m.m_table : nlohmann::json::object(), m.m_headStatus);
  m_list->setNumberOfCellsInTableView(static_cast<int>(m.m_sorted.size()));
  m_list->reloadData();
}

// Serves new and reused cells alike: the layout is created once per cell and found again by its
// tag, so everything that depends on the portrait has to be written on each call, including what
// is switched off.
void View::fillCell(engine::Node& cell, int index) {
  Model& m = model();
  if (index < 0 || index >= static_cast<int>(m.m_sorted.size()) || !m.m_table) return;
  std::shared_ptr<host::LayoutNode> layout =
      std::dynamic_pointer_cast<host::LayoutNode>(cell.getChildByTag(kCellLayoutTag));
  if (!layout) {
    layout = host::LayoutNode::create("ccb/ui_role_select_item.ccbi");
    if (!layout) return;
    cell.addChild(layout, 0, kCellLayoutTag);
  }
  const std::string& id = m.m_sorted[static_cast<size_t>(index)];
  const nlohmann::json& row = (*m.m_table)[id];
  const int state = rules::stateOf(m.m_headStatus, id);
  std::string name = text(field(row, "name"));
  // The name carries the state as a suffix, "can be activated" here and "not activated" below; an
  // activated portrait shows its plain name.
  if (state == rules::kActivatable) name += "(可激活)";
  if (state == rules::kLocked) name += "(未激活)";
  setLabel(*layout, "name_label", name);
  if (engine::NodePtr holder = layout->getMember("card_total_icon")) {
    // Without this a reused cell would collect pictures on top of each other.
    if (auto old = holder->getChildByTag(kPictureTag)) old->removeFromParent();
    const std::string icon = text(field(row, "icon"));
    engine::SpritePtr picture;
    // The icon name comes from table data, so it is checked before it becomes part of a path:
    // "abc" gives "card_portrait/card_portrait_abc.png". A rejected name or a picture that cannot
    // be created leads to the fallback below.
    if (GameUtil::isSafeResourceName(icon)) picture = engine::Sprite::create("card_portrait/card_portrait_" + icon + ".png");
    if (!picture) picture = engine::Sprite::create(kFallbackPicture);
    if (picture) {
      const engine::Size size = holder->getContentSize();
      picture->setPosition(size.width / 2, size.height / 2);
      // The tint multiplies the picture's colours, so black leaves only its silhouette until the
      // portrait is activated.
      if (state != rules::kActivated) picture->setColor({0, 0, 0});
      holder->addChild(picture, 0, kPictureTag);
    }
  }
  // Written for unselected portraits too; otherwise a reused cell could keep the mark of the one
  // it showed before.
  setVisible(*layout, "selected_bg", id == m.m_selected);
}

// Redraws everything above the list for the selected id, which need not be the portrait in use. It
// runs again at each selection and after each reply, so every part first clears or overwrites what
// the last run left.
void View::refreshUpper() {
  if (!m_layout) return;
  host::LayoutNode& l = *m_layout;
  Model& m = model();
  // Stands in for a missing table or row, giving blank texts instead of a failure. The references
  // below may point to it, so it has to live as long as they do.
  const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json& table = m.m_table ? *m.m_table : empty;
  const nlohmann::json* row = engine::loose::find(table, m.m_selected);
  const nlohmann::json& selectedRow = row ? *row : empty;
  const int state = m.selectedState();

  // 1. The large animation.
  if (engine::NodePtr holder = l.getMember("role_node")) {
    holder->removeAllChildren();
    m_roleAnim.reset();
    const std::string anim = text(field(selectedRow, "anim"));
    if (ctx().game_util && GameUtil::isSafeResourceName(anim)) {
      // The callback starts the same section over when the animation reports back, which keeps the
      // figure moving in a loop.
      m_roleAnim = ctx().game_util->createAnimEffect(
          anim, anim, [](host::qxAnimNode& node, int, const std::string&) { node.playSection("daiji2"); });
    }
    if (m_roleAnim) {
      const engine::Size size = holder->getContentSize();
      m_roleAnim->setPosition(size.width / 2, size.height / 2);
      holder->addChild(m_roleAnim);
      m_roleAnim->playSection("daiji2");
    }
  }
  // 2. The selection bonus rows (row 4 is always hidden).
  const std::vector<std::string> bonuses = rules::selectionTexts(selectedRow);
  for (size_t i = 1; i <= 4; ++i) {
    // Two bonuses show rows 1 and 2 and hide 3 and 4; a fourth bonus would not be shown.
    const bool shown = i <= bonuses.size() && i < 4;
    setVisible(l, "effection_node_" + std::to_string(i), shown);
    if (shown) setLabel(l, "effection_detail_" + std::to_string(i), bonuses[i - 1]);
  }
  // 3. Activation bonus and totals.
  const auto figures = rules::activationFigures(table, m.m_headStatus, m.m_selected);
  const bool activated = state == rules::kActivated;
  for (size_t i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    const auto& f = figures[i - 1];
    setLabel(l, "active_property_value_1_" + n, number(f.total));
    setLabel(l, "active_property_value_2_" + n, "+" + number(f.own));
    setLabel(l, "total_property_value_" + n, number(f.total));
    setVisible(l, "active_property_value_1_" + n, !activated);
    engine::NodePtr rowNode = l.getMember("active_property_node_" + n);
    engine::NodePtr plus = l.getMember("active_property_value_2_" + n);
    // Once activated, the total beside it is hidden and the own bonus moves left: in a row 200
    // wide it sits at 120 instead of 166.
    if (rowNode && plus) plus->setPositionX(rowNode->getContentSize().width * (activated ? 0.6f : 0.83f));
  }
  // 4. The count.
  setLabel(l, "role_active_count",
           std::to_string(rules::activatedCount(m.m_headStatus)) + "/" + std::to_string(table.size()));
  // 5. The detail.
  if (auto detail = l.getLabelTTF("get_detail_label")) {
    // A locked portrait shows its `get_target_story`, aligned left; one that is activated or can
    // be activated shows its `story`, centred.
    if (state == rules::kLocked) {
      detail->setString(text(field(selectedRow, "get_target_story")));
      detail->setHorizontalAlignment(engine::TextHAlignment::Left);
    } else {
      detail->setString(text(field(selectedRow, "story")));
      detail->setHorizontalAlignment(engine::TextHAlignment::Center);
    }
  }
  setVisible(l, "get_detail_1", state == rules::kLocked);
  // 6. The button.
  if (auto button = l.getControlButton("btn_select")) {
    if (auto parent = button->getParent()) {
      // Takes back the glow and the grey of the previous selection; both sit on the button's
      // parent and would otherwise carry over to a portrait that has neither.
      if (auto glow = parent->getChildByTag(kGlowTag)) glow->removeFromParent();
      parent->setGrey(false);
    }
    // The control calls the same rule with the same two inputs when the button is touched, so the
    // text shown and the action taken agree.
    const rules::ButtonLook look = rules::buttonLook(state, m.m_selected == m.currentId());
    setLabel(l, "btn_text", look.text);
    button->setEnabled(look.touchable);
    if (look.greyed && button->getParent()) button->getParent()->setGrey(true);
    if (look.glow && ctx().game_util) ctx().game_util->addTipsAnimByType(button.get(), "btn_ok");
  }
}

// Plays the activation effect over the selected portrait, section "impact" and then "impact1", and
// calls `done` at the end of the second. The caller's redraw hangs on `done`, so it is also called
// at once when no animation could be created.
void View::playActivation(std::function<void()> done) {
  if (m_activation) {
    m_activation->removeFromParent();
    m_activation.reset();
  }
  Model& m = model();
  auto place = std::find(m.m_sorted.begin(), m.m_sorted.end(), m.m_selected);
  // Null when the portrait is not in the list or its cell is scrolled out of sight; the effect
  // then plays at the fixed point below.
  host::TableViewCellPtr cell =
      m_list && place != m.m_sorted.end() ? m_list->cellAtIndex(static_cast<int>(place - m.m_sorted.begin())) : nullptr;
  if (ctx().game_util) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_activation = ctx().game_util->createAnimEffect(
        "kapaikaiqi", "kapaikaiqi",
        [weak, done](host::qxAnimNode& node, int, const std::string& section) {
          if (section == "impact") {
            node.playSection("impact1");
            return;
          }
          auto self = std::static_pointer_cast<View>(weak.lock());
          // Called whether or not the view still exists, so `done` has to check for itself what it
          // touches.
          if (done) done();
          // A later activation may have put its own animation here meanwhile; only the one that is
          // ending may be cleared.
          if (self && self->m_activation.get() == &node) {
            // Removed on the next frame: the animation is still reporting this end.
            auto anim = self->m_activation;
            self->m_activation.reset();
            anim->setVisible(false);
            anim->scheduleOnce([anim](float) { anim->removeFromParent(); }, 0);
          }
        });
  }
  if (!m_activation) {
    if (done) done();
    return;
  }
  engine::Vec2 at{480, 320};
  if (cell) {
    const engine::Size size = m_list->rectForIndex(cell->getIdx()).size;
    // The cell's centre goes through world space because the effect hangs on the root node, not
    // inside the scrolling list. The fixed point above is in world space too, so one conversion
    // below serves both.
    at = cell->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  m_activation->setPosition(m_rootView->convertToNodeSpace(at));
  // Order 1000 puts the effect above the layout and its list.
  m_rootView->addChild(m_activation, 1000);
  m_activation->playSection("impact");
}

// ---- Control -------------------------------------------------------------------------------

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kBack) {
    goBack();
  } else if (msg == kButton) {
    // Worked out afresh at the touch from the current selection; a look whose action is neither of
    // the two does nothing.
    const rules::ButtonLook look =
        rules::buttonLook(model().selectedState(), model().m_selected == model().currentId());
    if (look.action == rules::ButtonAction::select) select();
    if (look.action == rules::ButtonAction::activate) activate();
  }
}

// Asks the server to use the selected portrait. The reply's content is not read here: the redraw
// compares the selection with the player record again, and the button follows from that.
void Control::select() {
  std::optional<std::string> url = urlForKey(ctx(), "user_set_head");
  if (!url) return;
  // The reply may come after the screen has closed, so the request holds the control weakly and
  // the reply checks that it still exists and is not destroyed.
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(*url, {{"icon_id", model().m_selected}}, [weak](TablePtr) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    self->view().refresh();
  }, /*smallLoading=*/true);
}

// Asks the server to activate the selected portrait. The new states are stored as soon as the
// reply comes, but the redraw waits for the animation to end, so the silhouette stays until then.
void Control::activate() {
  std::optional<std::string> url = urlForKey(ctx(), "user_active_head");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(*url, {{"icon_id", model().m_selected}}, [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    const nlohmann::json* status = data ? engine::loose::find(*data, "head_status") : nullptr;
    // A reply without a `head_status` object leaves the known states as they are; the animation
    // and the redraw still follow.
    if (status && status->is_object()) self->model().m_headStatus = *status;
    // The list is still in its old order here, so the animation finds the cell the player is
    // looking at; the redraw afterwards may move it. The control is checked again because the
    // screen can close while the animation plays.
    self->view().playActivation([weak] {
      auto again = std::static_pointer_cast<Control>(weak.lock());
      if (again && !again->isDestroyed()) again->view().refresh();
    });
  }, /*smallLoading=*/true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_role_select
