/*
 * Draws four banners and opens the screen behind the one pressed, if the player's level allows it.
 * The view builds the layout, then the control's onEnter passes it the player's level to set locks
 * and labels; the view asks the control in turn for each banner's opening level. Both the drawing
 * and the press use bannerLevel and playerLevel, so the two tests have to stay in agreement.
 */
#include "game/ui/game_zhengzhan/game_zhengzhan.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_zhengzhan {

namespace {

constexpr const char* kLayout = "ccb/ui_zhengzhan_scene.ccbi";
constexpr const char* kSheet = "activity/activity.plist";
constexpr engine::Vec2 kPointOffset{155, 60};

// The banners' screens: the workshop, the nation war, and the town walking to the arena or
// the tower.
void openBanner(controlBase& c, int banner) {
  switch (banner) {
    case 1:
      c.openView("soldier");
      break;
    case 2:
      c.openView("worldwar");
      break;
    case 3:
      c.openView("game_main_scene", makeParams({{"id", 3}}));
      break;
    case 4:
      c.openView("game_main_scene", makeParams({{"id", 8}, {"par", {{"move", 44444}}}}));
      break;
    default:
      break;
  }
}

}  // namespace

void View::onCreate() {
  // Both sheets enter the frame cache before the layout is created; keep this order for frames the
  // layout takes from them.
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(kSheet);
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("hub button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
}

// Needs the layout from onCreate and a live control, and does nothing without either. Each node is
// looked up by banner number and skipped when the layout lacks it.
void View::showBanners(int level) {
  ControlPtr c = control();
  if (!m_layout || !c) return;
  auto& hub = static_cast<Control&>(*c);
  for (int i = 1; i <= kBanners; ++i) {
    const int open = hub.bannerLevel(i);
    // Reaching the level is enough: with an opening level of 10, a player at 9 is locked out and
    // one at 10 is let in.
    const bool locked = level < open;
    if (engine::NodePtr node = m_layout->getMember(fmt::format("node_{}", i))) node->setGrey(locked);
    auto button = m_layout->getControlButton(fmt::format("activity_btn_{}", i));
    if (button) button->setEnabled(!locked);
    if (engine::NodePtr lock = m_layout->getMember(fmt::format("lock_node_{}", i))) lock->setVisible(locked);
    const std::string limit = fmt::format("{}级开启", open);
    // The label may be of either font kind, so both lookups are tried and the one that finds
    // nothing is skipped. The text is set on open banners too.
    if (auto label = m_layout->getLabelBMFont(fmt::format("level_limit_{}", i))) label->setString(limit);
    if (auto label = m_layout->getLabelTTF(fmt::format("level_limit_{}", i))) label->setString(limit);
    if (i == kBanners && button && !locked && ctx().game_util && ctx().game_mark_data) {
      ctx().game_util->addRedPointOnParent(button.get(), ctx().game_mark_data->getTipsStatus("zhengzhan"), kPointOffset);
    }
  }
}

// Rows are keyed by the number as text, so banner 2 reads row "2". A missing table, row or level
// gives 0, which leaves the banner open to a player of level 1.
int Control::bannerLevel(int banner) const {
  TablePtr table = ctx().config.getConfigTable("banner_info");
  // The row points into the table, which the local `table` keeps alive until the return.
  const json* row = table ? engine::loose::find(*table, std::to_string(banner)) : nullptr;
  return row ? engine::loose::wholeInt(engine::loose::toNumber(engine::loose::field(*row, "lvl")).value_or(0)) : 0;
}

int Control::playerLevel() const {
  json level = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("level") : json();
  // A level that cannot be read as a number counts as 1, the lowest standing, instead of failing.
  return engine::loose::wholeInt(engine::loose::toNumber(level).value_or(1), 1);
}

void Control::onEnter() {
  ctx().game_sound.playMusic(GameSound::music().at("background_home"), true);
  if (auto* v = static_cast<View*>(m_view.get())) v->showBanners(playerLevel());
}

void Control::onHandle(const MsgKey& msg, const json&) {
  std::optional<int64_t> tag = msg.number();
  if (!tag) return;
  // Tested before the range check below, which would drop this tag.
  if (*tag == kBackTag) {
    // Cleared before going back, so the entry is already reset when the previous screen loads
    // again.
    if (ctx().game_mark_data) ctx().game_mark_data->clearTipsStatus("zhengzhan");
    goBack(true);
    return;
  }
  // Limits the tag to 1 to 4, so the narrowing to int loses nothing.
  if (*tag < 1 || *tag > kBanners) return;
  const int banner = static_cast<int>(*tag);
  // The level is worked out afresh at the press, not taken from what the buttons showed on
  // entering.
  if (bannerLevel(banner) <= playerLevel()) openBanner(*this, banner);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_zhengzhan
