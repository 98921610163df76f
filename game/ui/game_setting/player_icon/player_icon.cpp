/*
 * Lets the player pick one portrait from a grid and sends the choice to the server. The model
 * loads the portrait table and its sorted ids, and the grid is built from them when the control
 * enters, so they must be ready by then. A cell's index is its position in that id list, and both
 * drawing and tapping use it to get back to the id. The model's selected id decides which cell is
 * framed and what is sent, while the view's picked id decides what is reported after a successful
 * reply.
 */
#include "game/ui/game_setting/player_icon/player_icon.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_setting_player_icon {

namespace {

constexpr int kClose = 1;
constexpr int kConfirm = 2;
// Node tags inside a grid cell, unrelated to the button tags above that arrive as messages.
constexpr int kFrameTag = 10;
constexpr int kIconTag = 11;

std::string text(const nlohmann::json& v) { return engine::loose::idText(v).value_or(""); }

}  // namespace

// Plain key order would put "10" before "2", so the ids are sorted again by value: "10", "2", "x"
// becomes "2", "10", "x". A null table or one that is not an object gives an empty list.
std::vector<std::string> portraitIds(const nlohmann::json* table) {
  std::vector<std::string> ids;
  if (!table || !table->is_object()) return ids;
  for (auto it = table->begin(); it != table->end(); ++it) ids.push_back(it.key());
  // Two non-numeric ids compare as equal, and the stable sort then leaves them in key order.
  std::stable_sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    auto na = engine::loose::toNumber(std::string_view(a));
    auto nb = engine::loose::toNumber(std::string_view(b));
    if (na && nb) return *na < *nb;
    return na.has_value() && !nb.has_value();
  });
  return ids;
}

void Model::onEnter() {
  m_headIcons = getNativeData("role_head_icon");
  m_ids = portraitIds(m_headIcons.get());
  m_selected = ctx().game_data ? text(ctx().game_data->getUserStatusDataByKey("head_icon")) : "";
}

Model& View::model() const { return static_cast<Model&>(*control()->m_model); }

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_player_headicon_select.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The layout stores this callback and the view holds the layout, so a strong pointer here would
  // keep both alive in a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("portrait pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
}

void View::buildGrid() {
  engine::NodePtr holder = m_layout ? m_layout->getMember("m_node_itemsbg") : nullptr;
  if (!holder || !ctx().table_view_helper || !control()) return;
  holder->removeAllChildren();
  const engine::Size size = holder->getContentSize();
  // The same four by three split as the column and row counts given to the list below, so keep
  // them in step. A 400 x 300 holder gives 100 x 100 cells with their content centred at 50, 50.
  const engine::Size cell{size.width / 4, size.height / 3};
  std::weak_ptr<viewBase> weak = weak_from_this();

  auto fill = [weak, cell](host::TableViewCell& node, int index) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return;
    // Cells are reused and also redrawn in place after a tap, so the former portrait and frame
    // have to go first.
    node.removeAllChildren();
    Model& m = self->model();
    if (index < 0 || index >= static_cast<int>(m.m_ids.size()) || !m.m_headIcons) return;
    const std::string& id = m.m_ids[static_cast<size_t>(index)];
    // The ids were taken from the keys of this same table, so the row exists.
    const nlohmann::json& row = (*m.m_headIcons)[id];
    if (id == m.m_selected) {
      engine::SpriteFramePtr selection = self->ctx().engine.frames.spriteFrameByName("public_9_32X32.png");
      if (auto frame = selection ? engine::Sprite::createWithSpriteFrame(selection) : nullptr) {
        frame->setScale(3);
        frame->setPosition(cell.width / 2, cell.height / 2);
        node.addChild(frame, -1, kFrameTag);
      }
    }
    if (auto icon = engine::Sprite::create("card/card_" + text(engine::loose::field(row, "icon")) + ".png")) {
      icon->setScale(0.35f);
      icon->setPosition(cell.width / 2, cell.height / 2);
      node.addChild(icon, 0, kIconTag);
    }
  };

  GridListParams params;
  params.viewSize = size;
  params.totalItem = static_cast<int>(model().m_ids.size());
  params.row = 3;
  params.column = 4;
  params.direction = host::ScrollViewDirection::Vertical;
  params.touchPriority = -1;
  params.newCell = [fill](host::TableView& view, int index) {
    host::TableViewCellPtr node = view.dequeueCell();
    if (!node) node = host::TableViewCell::create();
    fill(*node, index);
    return node;
  };
  params.itemOnClick = [weak, fill](std::string_view event, int index, const host::TableViewCellPtr&) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self || event != "ended") return;
    Model& m = self->model();
    if (index < 0 || index >= static_cast<int>(m.m_ids.size())) return;
    // Copied before the selection changes, because the loop below needs the old id to find the
    // cell that loses its frame.
    const std::string old = m.m_selected;
    m.m_selected = m.m_ids[static_cast<size_t>(index)];
    self->m_picked = m.m_selected;
    // Move the frame: redraw the cell that carried it and the tapped one.
    for (const auto& visible : self->m_grid ? self->m_grid->visibleCells() : std::vector<host::TableViewCellPtr>{}) {
      const int at = visible->getIdx();
      // An old cell that has scrolled out of view is not redrawn here; newCell fills it from the
      // current selection when it comes back. Tapping the selected cell again meets both
      // conditions but draws it once.
      if (at == index || (at >= 0 && at < static_cast<int>(m.m_ids.size()) && m.m_ids[static_cast<size_t>(at)] == old)) {
        fill(*visible, at);
      }
    }
    self->updateMsg("select", {{"num", m.m_selected}});
  };
  m_grid = ctx().table_view_helper->create(params);
  if (!m_grid) return;
  holder->addChild(m_grid);
  m_grid->reloadData();
}

void Control::onEnter() { view().buildGrid(); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kClose) {
    closeView();
  } else if (msg == kConfirm) {
    std::optional<std::string> url = urlForKey(ctx(), "user_set_head");
    if (!url) return;
    const std::string selected = static_cast<Model&>(*m_model).m_selected;
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(*url, {{"icon_id", selected}}, [weak](TablePtr) {
      // The reply may arrive after the pop has gone or been destroyed, and then nothing is
      // reported or closed.
      auto self = std::static_pointer_cast<Control>(weak.lock());
      if (!self || self->isDestroyed()) return;
      nlohmann::json data = nlohmann::json::object();
      const std::string& picked = self->view().m_picked;
      if (!picked.empty()) data["player_icon_id"] = picked;
      self->updateMsg("icon_changed", data, "game_setting/player_info");
      self->closeView();
    });
  }
  // "select": the pick is already the view's; nothing more to do.
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_setting_player_icon
