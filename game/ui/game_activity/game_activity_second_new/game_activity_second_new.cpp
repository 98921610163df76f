/*
 * Builds a difficulty picker whose detail panel follows the selected cell of a list. Entering the
 * screen reads config rows and the cached activity record into the model, and the view then builds
 * the list and panel from it. A cell tap travels as a "select" message through the control to
 * View::select, which changes the model and redraws. The selected position counts from 1, so it is
 * reduced by 1 wherever it indexes the ids. Attempts left are worked out once on entry, and the
 * button and panel use that stored number.
 */
#include "game/ui/game_activity/game_activity_second_new/game_activity_second_new.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/activity/activity_gallery.h"
#include "game/activity/daily_activity.h"
#include "game/activity/earlier_activity.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/game_activity/earlier_screens.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::game_activity_game_activity_second_new {

namespace loose = engine::loose;
namespace rules = game::activity;
namespace shared = game::ui::earlier_activity;

namespace {
constexpr float kCellHeight = 100;
constexpr float kBossWidth = 400;
// showPanel lists four places by hand, so this cap and that list have to change together.
constexpr int kRewards = 4;
constexpr float kRewardIcon = 90;
}  // namespace

void Model::onCreate() { getData(); }

void Model::onEnter() {
  AppContext& cx = ctx();
  m_key = m_params ? loose::idText(loose::field(m_params->data, "key")).value_or("") : "";
  const json& row = shared::configRow(cx, "active", m_key);
  m_chapter = rules::firstChapter(row).value_or("");
  const json& chapterRow = shared::configRow(cx, "active_chapter", m_chapter);
  // Emptied first so that a second onEnter does not append the same ids again. Entries without a
  // usable id are skipped, so positions count the kept ids and not the config entries.
  m_details.clear();
  const json& details = loose::field(chapterRow, "active_detail");
  if (details.is_array())
    for (const json& d : details)
      if (auto id = loose::idText(d)) m_details.push_back(*id);
  const json record = shared::record(cx);
  m_left = rules::attemptsLeft(record, chapterRow, m_chapter);
  m_selected = rules::rememberedTag(record, m_chapter, 1);
  // The remembered tag may not fit the current list: with 3 difficulties a tag of 5 fails the size
  // test and 0 the lower one, and both become 1. An empty list also leaves 1 here although it has
  // no first element, so code that indexes with m_selected has to check m_details first.
  if (m_selected < 1 || static_cast<size_t>(m_selected) > m_details.size()) m_selected = 1;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  if (msg == 99999) {
    goBack(true);
  } else if (msg == "select") {
    // Data that cannot be read as a number becomes 0, which View::select drops as below 1.
    if (auto view = std::dynamic_pointer_cast<View>(m_view)) view->select(loose::wholeInt(loose::toNumber(data).value_or(0)));
  } else if (msg == 12) {
    // The view disables the button when no attempts are left, and the test is repeated here before
    // the battle opens. The empty check keeps the index below valid, because m_selected is 1 even
    // without difficulties.
    if (model->m_left <= 0 || model->m_details.empty()) return;
    const std::string& id = model->m_details[static_cast<size_t>(model->m_selected - 1)];
    openView("battle", makeParams({{"battle_type", 2},
                                   {"active_id", id},
                                   {"chapter", model->m_chapter},
                                   {"stage_name", loose::field(shared::configRow(ctx(), "active", model->m_key), "active_name")},
                                   {"tag", model->m_selected}}));
  }
}

void View::onCreate() {
  AppContext& cx = ctx();
  // Both sheets are registered before any cell is built, since the cells look up their frames by
  // name and keep their current picture when a name is not found.
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  cx.engine.frames.addSpriteFramesWithFile("huodong/huodong.plist");
  m_layout = host::LayoutNode::create("ccb/ui_activity_scene_new_1.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  shop::setText(*m_layout, "fight_label", loose::numberText(shared::statusNumber(cx, "combat")));
  // Set once for the whole screen: attempts belong to the chapter, so choosing another difficulty
  // does not change them.
  const bool attempts = model->m_left > 0;
  if (auto label = m_layout->getMember("tiaozhan_label")) label->setGrey(!attempts);
  if (auto button = m_layout->getControlButton("tiaozhan_btn")) button->setEnabled(attempts);

  engine::NodePtr holder = m_layout->getMember("bg_list_node");
  if (!holder) return;
  const float width = holder->getContentSize().width;
  // The view owns the list and the list keeps these callbacks, so a strong pointer in them would
  // form a cycle that keeps both alive.
  std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
  host::TableViewHandler h;
  h.numberOfCells = [weak](host::TableView&) {
    auto v = weak.lock();
    auto m = v ? shop::modelOf<Model>(v->control().get()) : nullptr;
    return m ? static_cast<int>(m->m_details.size()) : 0;
  };
  h.cellSize = [width](host::TableView&, int) { return engine::Size{width, kCellHeight}; };
  // The reusable cell passed as the third argument is ignored and a new one is built each time, so
  // nothing from an earlier difficulty needs clearing. A bad index or a lost view gives an empty
  // cell, not null.
  h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    auto v = weak.lock();
    auto m = v ? shop::modelOf<Model>(v->control().get()) : nullptr;
    if (!m || index < 0 || static_cast<size_t>(index) >= m->m_details.size()) return cell;
    auto item = host::LayoutNode::create("ccb/ui_activity_item_new_1.ccbi");
    if (!item) return cell;
    AppContext& c = v->ctx();
    const json& detail = shared::configRow(c, "active_detail", m->m_details[static_cast<size_t>(index)]);
    shop::setText(*item, "cell_zhangdouli_label", loose::numberText(loose::toNumber(loose::field(detail, "combat_need")).value_or(0)));
    // The index counts from 0 and the selection from 1: with m_selected at 2, index 1 takes
    // huodong_difficulty_2_s.png and index 0 takes huodong_difficulty_1_n.png.
    const bool selected = index + 1 == m->m_selected;
    if (auto bg = item->getSprite("cell_bg_sprite"))
      if (auto f = c.engine.frames.spriteFrameByName(fmt::format("huodong_difficulty_{}_{}.png", index + 1, selected ? "s" : "n")))
        bg->setDisplayFrame(f);
    item->setName("item");
    cell->addChild(item);
    return cell;
  };
  h.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    if (auto v = weak.lock(); v && cell) v->updateMsg("select", cell->getIdx() + 1);
  };
  m_list = host::EventListView::create(holder->getContentSize(), std::move(h));
  m_list->setPosition(0, -5);
  m_list->setTouchPriority(1);
  holder->addChild(m_list);
  m_list->reloadData();
  showPanel();
}

// The model changes before the reload because the rebuilt cells compare themselves with m_selected
// to pick their picture. A position outside the list leaves both selection and panel as they were.
void View::select(int position) {
  auto model = shop::modelOf<Model>(control().get());
  if (!model || position < 1 || static_cast<size_t>(position) > model->m_details.size()) return;
  model->m_selected = position;
  if (m_list) m_list->reloadData();  // keeps its offset
  showPanel();
}

void View::showPanel() {
  AppContext& cx = ctx();
  auto model = shop::modelOf<Model>(control().get());
  if (!model || !m_layout || model->m_details.empty()) return;
  const json& detail = shared::configRow(cx, "active_detail", model->m_details[static_cast<size_t>(model->m_selected - 1)]);
  // A negative count is shown as 0, while m_left itself keeps its value.
  shop::setText(*m_layout, "left_label", loose::numberText(std::max(model->m_left, 0.0)));
  shop::setText(*m_layout, "physical_label", loose::numberText(loose::toNumber(loose::field(detail, "action_point")).value_or(0)));
  const int kind = rules::activityKind(shared::configRow(cx, "active", model->m_key));
  if (engine::NodePtr anim = m_layout->getMember("anim_node"))
    shared::showBoss(cx, detail, *anim, (kind == 3 || kind == 4) ? std::nullopt : std::optional<float>(kBossWidth));
  if (engine::NodePtr rewards = m_layout->getMember("reward_node")) {
    const engine::Size s = rewards->getContentSize();
    std::vector<shared::RewardPlace> places;
    // Places are shares of the strip's size: in a strip 400 wide and 100 high they fall at x 40,
    // 140, 240 and 340, all at y 55.
    for (float share : {0.10f, 0.35f, 0.60f, 0.85f}) places.push_back({s.width * share, s.height * 0.55f});
    // Taken as a copy because surplus entries are erased from it and the config row must stay
    // whole. Of 6 rewards the last two go, so the list never outgrows the places.
    json list = loose::field(detail, "reward");
    if (list.is_array() && list.size() > kRewards) list.erase(list.begin() + kRewards, list.end());
    shared::showRewards(cx, *rewards, list, places, kRewardIcon, 60 - kRewardIcon / 2);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_second_new
