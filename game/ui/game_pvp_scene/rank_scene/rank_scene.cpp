#include "game/ui/game_pvp_scene/rank_scene/rank_scene.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_list_helper.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/extern.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_pvp_scene_rank_scene {

namespace loose = engine::loose;
namespace arena = game::arena;

namespace {

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "arena_top"), json{{"page", 0}}); }

void Model::onEnter() { m_pager.setFirst(m_data ? loose::field(*m_data, "top") : json()); }

void View::onCreate() {
  // The screen beneath takes no touch while the pop-up is open.
  consumeTouch(true);
  ctx().engine.frames.addSpriteFramesWithFile("pvp/pvp.plist");
  m_layout = host::LayoutNode::create("ccb/ui_pvp_rank.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("arena ranking close", [weak](host::ControlButton&) {
    if (auto self = weak.lock()) self->updateMsg("closeClick");
  }));
  engine::NodePtr holder = m_layout->getMember("reward_node");
  if (!holder) return;
  auto modelOf = [](const std::shared_ptr<viewBase>& v) -> Model* {
    ControlPtr c = v ? v->control() : nullptr;
    return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
  };
  const float width = holder->getContentSize().width;
  host::TableViewHandler handler;
  handler.numberOfCells = [weak, modelOf](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m ? m->m_pager.rows() : 0;
  };
  handler.cellSize = [width](host::TableView&, int) { return engine::Size{width, arena::kArenaRowHeight}; };
  handler.cellAtIndex = [weak, modelOf](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    auto self = weak.lock();
    Model* m = modelOf(self);
    if (!m || index >= m->m_pager.rows()) return cell;
    GameListHelper helper(self->ctx());
    RowPtr row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1));
    if (!row) {
      row = helper.createRankListItem();
      if (!row) return cell;
      row->setTag(1);
      cell->addChild(row);
    }
    helper.updateRankListItem(row.get(), json(), m->m_pager.row(index));
    return cell;
  };
  handler.cellTouched = [weak, modelOf](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    auto self = weak.lock();
    Model* m = modelOf(self);
    if (!m || !cell || cell->getIdx() < 0 || cell->getIdx() >= m->m_pager.rows()) return;
    self->updateMsg("user_info", {{"uid", loose::field(m->m_pager.row(cell->getIdx()), "uid")}});
  };
  handler.canRefresh = [weak, modelOf](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m && m->m_pager.canRefresh();
  };
  handler.refresh = [weak](host::TableView&) {
    auto self = weak.lock();
    if (auto c = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr) c->requestNextPage();
  };
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  holder->addChild(m_list);
  m_list->reloadData();
}

void View::appended(int added) {
  if (!m_list) return;
  m_list->reloadData();
  m_list->setContentOffset({0, arena::appendedOffset(added, arena::kArenaRowHeight)});
}

void Control::requestNextPage() {
  std::optional<int> page = model().m_pager.requestNext();
  if (!page) return;
  const int asked = *page;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "arena_top"), json{{"page", asked}}, [weak, asked](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    if (!reply) {
      self->model().m_pager.failed(asked);
      return;
    }
    std::optional<int> added = self->model().m_pager.apply(asked, loose::field(*reply, "top"));
    if (!added) return;
    if (auto* v = dynamic_cast<View*>(self->m_view.get())) v->appended(*added);
  }, false, true);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == "closeClick") {
    closeView();
  } else if (msg == "user_info") {
    std::weak_ptr<controlBase> weak = weak_from_this();
    m_model->getNetData(urlOf(ctx(), "user_info"), json{{"uid", loose::field(data, "uid")}}, [weak](TablePtr reply) {
      auto self = weak.lock();
      if (!self || !reply) return;
      self->openView("main_rank_scene/main_rank_info", makeParams({{"data", *reply}}));
    }, true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pvp_scene_rank_scene
