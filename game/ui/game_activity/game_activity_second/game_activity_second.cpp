/*
 * Lets the player pick a difficulty of one activity by scrolling an oval list, shows that
 * difficulty's details and starts its battle. The choice is kept in the model as m_row, a row
 * number that also counts the blank rows at the ends, and ovalDifficulty turns it into a
 * difficulty from 1 up or into nothing. When the scroll stops on a real row the view writes m_row
 * and refreshes the panel; the control reads the same m_row to start the battle. The config id
 * behind a difficulty is m_details[difficulty - 1].
 */
#include "game/ui/game_activity/game_activity_second/game_activity_second.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/activity/daily_activity.h"
#include "game/activity/earlier_activity.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/game_activity/earlier_screens.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/oval_scroll_view.h"

namespace game::ui::game_activity_game_activity_second {

namespace loose = engine::loose;
namespace rules = game::activity;
namespace shared = game::ui::earlier_activity;

namespace {
constexpr float kBossWidth = 300;
constexpr int kRewards = 5;
constexpr float kRewardIcon = 100;

// A member or frame that does not exist leaves the picture as it is.
void showFrame(AppContext& cx, host::LayoutNode& layout, std::string_view member, const std::string& frame) {
  if (auto sprite = layout.getSprite(member))
    if (auto f = cx.engine.frames.spriteFrameByName(frame)) sprite->setDisplayFrame(f);
}
}  // namespace

void Model::onCreate() { getData(); }

void Model::onEnter() {
  AppContext& cx = ctx();
  m_key = m_params ? loose::idText(loose::field(m_params->data, "key")).value_or("") : "";
  m_chapter = rules::firstChapter(shared::configRow(cx, "active", m_key)).value_or("");
  const json& chapterRow = shared::configRow(cx, "active_chapter", m_chapter);
  // Cleared first so that entering again does not append the ids a second time.
  m_details.clear();
  const json& details = loose::field(chapterRow, "active_detail");
  // Ids that idText cannot read are left out and the ones after them move up, so difficulty
  // numbers follow m_details and not the config array.
  if (details.is_array())
    for (const json& d : details)
      if (auto id = loose::idText(d)) m_details.push_back(*id);
  const json record = shared::record(cx);
  m_left = rules::attemptsLeft(record, chapterRow, m_chapter);
  const int n = static_cast<int>(m_details.size());
  m_row = rules::rememberedTag(record, m_chapter, 3);
  // A remembered row that is blank or outside this chapter's list falls back to 3. Even row 3 may
  // name no difficulty when the list is empty, so later users of m_row test the result again.
  if (!rules::ovalDifficulty(m_row, n)) m_row = 3;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  if (msg == 99999) {
    goBack(true);
  } else if (msg == 12) {
    // Checked here as well as by the button's state: without attempts or a real difficulty no
    // battle opens. Difficulty 2 sends m_details[1] as active_id, while `tag` carries the row
    // number itself.
    std::optional<int> difficulty = rules::ovalDifficulty(model->m_row, static_cast<int>(model->m_details.size()));
    if (model->m_left <= 0 || !difficulty) return;
    // The difficulty's active_detail id, as the other difficulty screens send it (the realm
    // takes only a difficulty of the chapter's list).
    openView("battle", makeParams({{"battle_type", 2},
                                   {"active_id", model->m_details[static_cast<size_t>(*difficulty - 1)]},
                                   {"chapter", model->m_chapter},
                                   {"stage_name", loose::field(shared::configRow(ctx(), "active", model->m_key), "active_name")},
                                   {"tag", model->m_row}}));
  }
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  cx.engine.frames.addSpriteFramesWithFile("huodong/huodong.plist");
  m_layout = host::LayoutNode::create("ccb/ui_activity_scene_1.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  shop::setButtonActive(*m_layout, "go_btn", model->m_left > 0);

  engine::NodePtr holder = m_layout->getMember("bg_list_node");
  if (!holder) return;
  const int n = static_cast<int>(model->m_details.size());
  m_scroll = host::OvalScrollView::create({340, 600});
  m_scroll->setPosition(30, 20);
  const std::vector<rules::OvalRow> rows = rules::ovalRows(n);
  m_scroll->setContainerSize({340, kRowStep * static_cast<float>(rows.size())});
  for (const rules::OvalRow& r : rows) {
    auto item = host::LayoutNode::create("ccb/ui_activity_item_1.ccbi");
    if (!item) continue;
    item->setTag(r.row);
    item->setAnchorPoint({0.15f, 0.5f});
    // Rows count from 1: row 1 stands at y = 60 and row 3 at 60 + 2 x kRowStep.
    item->setPosition(170, 60 + kRowStep * static_cast<float>(r.row - 1));
    // A blank row still takes its place and tag, so that row numbers keep matching positions; it
    // shows unlock_sprite in place of the difficulty.
    const bool blank = r.difficulty == 0;
    shop::setShown(*item, "cell_node", !blank);
    shop::setShown(*item, "unlock_sprite", blank);
    if (!blank) {
      const json& detail = shared::configRow(cx, "active_detail", model->m_details[static_cast<size_t>(r.difficulty - 1)]);
      showFrame(cx, *item, "title_label", loose::idText(loose::field(detail, "active_name")).value_or("") + ".png");
      // With stars = 2 the first two sprites are shown and the rest hidden.
      for (int s = 1; s <= rules::kOvalStars; ++s) shop::setShown(*item, "star_sprite_" + std::to_string(s), s <= r.stars);
    }
    m_scroll->addRow(item);
  }
  // The handler is kept by m_scroll, which the view owns, so it holds the view weakly.
  std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
  m_scroll->setEventHandler([weak](std::string_view event, const engine::NodePtr& row) {
    auto v = weak.lock();
    if (!v || !v->m_layout) return;
    // light_node is hidden while the list moves; stoppedOn shows it again.
    if (event == "scrollBegin") {
      shop::setShown(*v->m_layout, "light_node", false);
    } else if (event == "scrollEnd" && row) {
      v->stoppedOn(row->getTag());
    }
  });
  holder->addChild(m_scroll);
  m_scroll->scrollToRow(model->m_row);
  // Fills the panel for the starting row directly, without relying on a scroll event to do it.
  showPanel();
}

void View::stoppedOn(int row) {
  auto model = shop::modelOf<Model>(control().get());
  if (!model || !m_layout) return;
  // Shown before the test below, so the light also returns after a stop on a blank row. m_row then
  // still holds the last real row, and that is the one a battle would use.
  shop::setShown(*m_layout, "light_node", true);
  if (!rules::ovalDifficulty(row, static_cast<int>(model->m_details.size()))) return;  // a blank end changes nothing
  model->m_row = row;
  showPanel();
}

void View::showPanel() {
  AppContext& cx = ctx();
  auto model = shop::modelOf<Model>(control().get());
  if (!model || !m_layout) return;
  std::optional<int> difficulty = rules::ovalDifficulty(model->m_row, static_cast<int>(model->m_details.size()));
  if (!difficulty) return;
  const json& detail = shared::configRow(cx, "active_detail", model->m_details[static_cast<size_t>(*difficulty - 1)]);
  const json& row = shared::configRow(cx, "active", model->m_key);
  // A negative count is shown as 0.
  shop::setText(*m_layout, "left_label", loose::numberText(std::max(model->m_left, 0.0)));
  shop::setText(*m_layout, "physical_label", loose::numberText(loose::toNumber(loose::field(row, "physical")).value_or(0)));
  shop::setText(*m_layout, "fight_label", loose::numberText(loose::toNumber(loose::field(detail, "combat_need")).value_or(0)));
  showFrame(cx, *m_layout, "difficult_label", loose::idText(loose::field(detail, "active_name")).value_or("") + ".png");
  if (engine::NodePtr anim = m_layout->getMember("anim_node")) shared::showBoss(cx, detail, *anim, kBossWidth);
  if (engine::NodePtr rewards = m_layout->getMember("reward_node")) {
    const engine::Size s = rewards->getContentSize();
    std::vector<shared::RewardPlace> places;
    // The y terms add up to half the holder's height plus 10: for a height of 120 they are 10 + 10
    // + 50 = 70.
    for (int k = 0; k < kRewards; ++k)
      places.push_back({rules::equalGapLeft(k, s.width, kRewardIcon, kRewards) + kRewardIcon / 2,
                        (s.height - kRewardIcon) / 2 + 10 + kRewardIcon / 2});
    // A copy, so cutting it leaves the config row whole; of 7 rewards the first 5 stay.
    json list = loose::field(detail, "reward");
    if (list.is_array() && list.size() > kRewards) list.erase(list.begin() + kRewards, list.end());
    shared::showRewards(cx, *rewards, list, places, kRewardIcon, 5);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_second
