/*
 * Lays out the activities in a gallery of two by two cells and opens the screen a tapped card
 * leads to. The view fixes the card ids in m_cards when it is created; the gallery's callbacks
 * then ask for cells and report taps by index into that list. A tap becomes a message with the
 * activity's id, and the control checks the level and works out the route from that id. Card
 * contents come from config `active`, the player's level and the red-dot marks.
 */
#include "game/ui/game_activity/game_activity_scene/game_activity_scene.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/activity/activity_gallery.h"
#include "game/activity/daily_activity.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_activity_game_activity_scene {

namespace loose = engine::loose;
namespace rules = game::activity;

namespace {

// A missing table gives a static null value, so the returned reference stays valid and fields read
// from it fall back to the callers' defaults.
const json& activeRow(AppContext& cx, const std::string& id) {
  static const json none;
  TablePtr active = cx.config.getConfigTable("active");
  return active ? loose::field(*active, id) : none;
}

double playerLevel(AppContext& cx) {
  return cx.game_data ? loose::toNumber(cx.game_data->getUserStatusDataByKey("level")).value_or(0) : 0;
}

}  // namespace

void Control::onEnter() { ctx().game_sound.playMusic(GameSound::music().at("background_home"), true); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  AppContext& cx = ctx();
  if (msg == 99999) {
    if (cx.game_mark_data) cx.game_mark_data->clearTipsStatus("active_show");
    goBack();
    return;
  }
  // The three names are treated alike: the route is worked out below from the id and kind, not
  // from the name or the `data` list of the message.
  if (!(msg == "selActivity" || msg == "selActivityHeti" || msg == "selActivityUniverse")) return;
  const std::string id = loose::idText(loose::field(data, "activity_id")).value_or("");
  const json& row = activeRow(cx, id);
  if (playerLevel(cx) < rules::minimumLevel(row)) {
    if (cx.game_util) cx.game_util->addMoveTips("当前等级不足!");
    return;
  }
  const rules::GalleryRoute route = rules::galleryRoute(id, rules::activityKind(row));
  // Only a route to a building carries a parameter; the others open their view without one.
  if (route.building) {
    openView(route.view, makeParams({{"id", *route.building}}));
  } else {
    openView(route.view);
  }
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("activity/activity.plist");
  m_layout = host::LayoutNode::create("ccb/activity/ui_activity_scene_new.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  engine::NodePtr holder = m_layout->getMember("table_list_node");
  if (!holder || !cx.table_view_helper) return;
  holder->removeAllChildren();
  TablePtr active = cx.config.getConfigTable("active");
  // Has to be filled before the gallery is made, since the cell count and both callbacks depend on
  // it.
  m_cards = rules::galleryCards(active ? *active : json::object());

  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.row = 2;
  p.column = 2;
  p.totalItem = rules::gallerySize(static_cast<int>(m_cards.size()));
  p.touchPriority = -2;
  p.showPageIndex = 1;
  // The view owns the gallery and the gallery keeps the callbacks, so they hold the view weakly to
  // avoid a cycle.
  std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
  // Captured by value below because p is moved away later; a 640 x 800 view gives 320 x 400 cells
  // with the card centred at (160, 200).
  const engine::Size cellSize{p.viewSize->width / 2, p.viewSize->height / 2};
  p.newCell = [weak, cellSize](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell can still hold the card of its earlier index, so it is emptied first; a
    // blank index then leaves it empty.
    cell->removeAllChildren();
    auto self = weak.lock();
    if (!self) return cell;
    if (auto card = self->fillCard(index)) {
      card->setPosition(cellSize.width / 2, cellSize.height / 2);
      cell->addChild(card);
    }
    return cell;
  };
  p.itemOnClick = [weak](std::string_view event, int index, const host::TableViewCellPtr&) {
    auto self = weak.lock();
    // The gallery may have more cells than m_cards has ids, which is why the index is checked here
    // as in fillCard.
    if (!self || event != "ended" || index < 0 || index >= static_cast<int>(self->m_cards.size())) return;
    const std::string& id = self->m_cards[static_cast<size_t>(index)];
    const int kind = rules::activityKind(activeRow(self->ctx(), id));
    json data = {{"activity_id", id}};
    if (kind == rules::kCombinerKind) {
      TablePtr table = self->ctx().config.getConfigTable("active");
      data["data"] = rules::combinerActivities(table ? *table : json::object());
    }
    self->updateMsg(rules::galleryRoute(id, kind).message, data);
  };
  m_gallery = cx.table_view_helper->createGallery3(std::move(p));
  holder->addChild(m_gallery);
}

std::shared_ptr<host::LayoutNode> View::fillCard(int index) {
  if (index < 0 || index >= static_cast<int>(m_cards.size())) return nullptr;
  AppContext& cx = ctx();
  auto card = host::LayoutNode::create("ccb/activity/ui_activity_item_new.ccbi");
  if (!card) return nullptr;
  const std::string& id = m_cards[static_cast<size_t>(index)];
  const json& row = activeRow(cx, id);
  const double minimum = rules::minimumLevel(row);
  // The same comparison as the control's gate, so a grey card is one whose tap is refused: with a
  // minimum of 30, level 29 is locked and level 30 is not.
  const bool locked = playerLevel(cx) < minimum;
  if (auto banner = card->getSprite("activety_sprite")) {
    const std::string frame = loose::idText(loose::field(row, "banner")).value_or("") + ".png";
    // A banner name without a frame leaves the layout's own picture in place.
    if (auto f = cx.engine.frames.spriteFrameByName(frame)) banner->setDisplayFrame(f);
  }
  engine::NodePtr cellNode = card->getMember("cell_node");
  if (cellNode) cellNode->setGrey(locked);
  shop::setShown(*card, "lock_node", locked);
  shop::setText(*card, "level_limit", fmt::format("{}级开启", loose::wholeNumber(minimum)));
  shop::setText(*card, "open_time_label", "开放时间:" + loose::idText(loose::field(row, "open_time_word")).value_or(""));
  shop::setText(*card, "reward_describe_label", loose::idText(loose::field(row, "button")).value_or(""));
  if (!locked && cellNode && cx.game_util && cx.game_mark_data)
    cx.game_util->addRedPointOnParent(cellNode.get(), cx.game_mark_data->getTipsStatus("active_show", id), {155, 90});
  return card;
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_scene
