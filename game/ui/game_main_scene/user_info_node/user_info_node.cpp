/*
 * Shows the player's state in a bar at the top of the window and keeps it current through
 * messages. onCreate builds and places the layout; onEnter then fills in the texts, the combat
 * value, the two bars and the portrait. Later "dataChanged" messages reach Control::onHandle,
 * which calls refresh() for the texts and the combat value but not for the bars. The combat value
 * last shown lives in the shared combat helper rather than in the view, so onEnter and refresh()
 * both compare against it and must update it with care.
 */
#include "game/ui/game_main_scene/user_info_node/user_info_node.h"

#include <fmt/format.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/number_labels.h"

namespace game::ui::game_main_scene_user_info_node {

namespace {

constexpr const char* kLayout = "ccb/ui_submain_scene.ccbi";
constexpr const char* kNumberFont = "font/comm_num_small.fnt";
constexpr const char* kFlash = "anim_ui_zhandouli";
constexpr float kRollKind = 2;  // the first argument of the roll
constexpr int kInfoTag = 1;

// A missing or unreadable field counts as 0, so callers need no test of their own.
long long numberOf(const json& status, std::string_view key) {
  return engine::loose::wholeNumber(engine::loose::toNumber(engine::loose::field(status, key)).value_or(0));
}

void setText(const std::shared_ptr<host::LayoutNode>& layout, std::string_view name, const std::string& text) {
  // A label the layout does not have is skipped without a message.
  if (auto label = layout->getLabelTTF(name)) label->setString(text);
}

// A bar of two frames with a caption and its "%d/%d" count; nothing without the frames.
std::shared_ptr<host::ExtProgressTime> makeBar(engine::SpriteFrameCache& frames, const char* slot, const char* fill,
                                               const char* caption, long long value, long long maximum) {
  // Without both frames there is no bar. The callers test for null before adding it to the layout.
  auto bar = host::ExtProgressTime::create(frames.spriteFrameByName(slot), frames.spriteFrameByName(fill));
  if (!bar) {
    cclog("top bar: no frames", slot, fill);
    return nullptr;
  }
  bar->setMaxValue(static_cast<float>(maximum));
  bar->setCurValue(static_cast<float>(value));
  const engine::Size size = bar->getContentSize();
  if (auto label = engine::LabelBMFont::create(caption, kNumberFont)) {
    // The anchor at the middle of the left edge, with y at half the bar's height, centres the
    // caption vertically and starts it 4 units from the left.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(4, size.height / 2);
    bar->addChild(label, 2);
  }
  // The count is fixed text made once: 30 of 120 reads "30/120", and a later change of the bar's
  // value would not alter it.
  if (auto count = engine::LabelBMFont::create(fmt::format("{}/{}", value, maximum), kNumberFont)) {
    bar->addLabelBMFont(count);
  }
  return bar;
}

}  // namespace

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile(std::string(game_main_scene::kTownSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  // The bar hangs from the window's top edge.
  const engine::Size win = ctx().engine.director.winSize();
  const engine::Size size = m_layout->getContentSize();
  m_layout->setAnchorPoint({0, 0});
  // The origin is at the bottom left, so the height is subtracted: a bar 60 high in a window 640
  // high sits at y 580.
  m_layout->setPosition(0, win.height - size.height);
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("top bar button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  if (auto btn = m_layout->getControlButton("btn")) {
    // Opacity 0 hides the button's picture without switching the button off; its presses still
    // arrive through the callback above.
    btn->setOpacity(0);
    btn->setTouchPriority(1);
  }
}

void View::onEnter() {
  // The town below keeps every touch outside the bar's button.
  consumeTouch(false);
  if (!m_layout) return;
  showStatus();
  // Without the combat helper the entry ends here, so the bars and the portrait are not built
  // either.
  if (!ctx().game_data_util) return;
  const std::int64_t total = totalCombat();
  // A reference, so that assigning to it changes the value kept in the helper, which outlasts this
  // view.
  std::int64_t& remembered = ctx().game_data_util->m_shownCombat;
  // 0 stands for "nothing shown yet": the total appears at once and there is no old figure to roll
  // from.
  if (remembered == 0) {
    setCombatLabel(total);
    remembered = total;
  } else {
    // The old figure is shown and `remembered` is left alone on purpose. Were it set to the total
    // here, refresh() would find no difference and the roll would not happen.
    setCombatLabel(remembered);
    updateMsg("dataChanged");
  }
  buildBars();
  showPortrait(nullptr);
}

void View::showStatus() {
  if (!ctx().game_data) return;
  // Works on a copy of the state. Both callers have already tested m_layout, which the lines below
  // use without a test.
  const json status = *ctx().game_data->getUserStatusData();
  setText(m_layout, "user_coin", GameUtil::formatValueToString(engine::loose::field(status, "money")).text);
  setText(m_layout, "user_money", GameUtil::formatValueToString(engine::loose::field(status, "coin")).text);
  setText(m_layout, "lv_lb", std::to_string(numberOf(status, "level")));
  setText(m_layout, "renwu_name", engine::loose::idText(engine::loose::field(status, "show_name")).value_or(""));
}

std::int64_t View::totalCombat() const {
  return ctx().game_data_util ? ctx().game_data_util->getTotalCombat() : 0;
}

void View::setCombatLabel(std::int64_t value) {
  if (auto label = m_layout->getLabelBMFont("zhandouli_lb")) label->setString(std::to_string(value));
}

void View::refresh() {
  if (!m_layout) return;
  showStatus();
  if (!ctx().game_data_util) return;
  const std::int64_t total = totalCombat();
  std::int64_t& remembered = ctx().game_data_util->m_shownCombat;
  // An unchanged total leaves the label and any running roll alone.
  if (total != remembered) {
    if (auto label = m_layout->getLabelBMFont("zhandouli_lb")) {
      // A roll still running is stopped first, or two would write to the same label. The new one
      // starts from the last target, not from the number on screen: changes to 1500 and then to
      // 1800 roll the second time from 1500 to 1800.
      label->stopAllActions();
      label->runAction(host::CustomWidgt::create(kRollKind, static_cast<double>(remembered), static_cast<double>(total)));
      engine::Node* parent = label->getParent();
      std::shared_ptr<host::qxAnimNode> flash;
      if (parent && ctx().game_util) {
        flash = ctx().game_util->createAnimEffect(kFlash, kFlash, [](host::qxAnimNode& node, int, const std::string& section) {
          // The flash removes itself when its section ends, so repeated refreshes do not pile up
          // nodes.
          if (section == "impact") node.removeFromParent();
        });
      }
      if (flash) {
        flash->setPosition(label->getPosition());
        // Added to the label's parent, one layer higher, because the position copied from the
        // label is in that parent's coordinates.
        parent->addChild(flash, label->getZOrder() + 1);
        flash->playSection("impact");
      }
    }
    // Stored even when the label is missing, so that the next refresh compares with the latest
    // total.
    remembered = total;
  }
}

void View::buildBars() {
  if (!ctx().game_data) return;
  const json status = *ctx().game_data->getUserStatusData();
  // The experience needed comes from the "role" row whose key is the level as text: level 12 reads
  // row "12". Without the table or the row the maximum stays 0.
  long long expMax = 0;
  if (TablePtr role = ctx().config.getConfigTable("role")) {
    const std::string level = std::to_string(numberOf(status, "level"));
    if (const json* row = engine::loose::find(*role, level)) expMax = numberOf(*row, "exp");
  }
  if (engine::NodePtr holder = m_layout->getMember("progress_node2")) {
    // Cleared first, so that building again replaces the old bar instead of covering it.
    holder->removeAllChildren();
    m_expBar = makeBar(ctx().engine.frames, "exp_bar_bg.png", "exp_bar.png", "EXP", numberOf(status, "exp"), expMax);
    if (m_expBar) holder->addChild(m_expBar);
  }
  if (engine::NodePtr holder = m_layout->getMember("progress_node")) {
    holder->removeAllChildren();
    m_energyBar = makeBar(ctx().engine.frames, "tili_bar_bg.png", "tili_bar.png", "ENG", numberOf(status, "action_point"),
                          numberOf(status, "action_point_max"));
    if (m_energyBar) holder->addChild(m_energyBar);
  }
}

void View::showPortrait(const json& id) {
  if (!m_layout || !ctx().game_util) return;
  engine::NodePtr holder = m_layout->getMember("renwu_node");
  if (!holder) return;
  // The old portrait is removed only once the new one exists; an id without a picture leaves the
  // bar as it was.
  if (engine::SpritePtr portrait = ctx().game_util->getProfileIcon(id)) {
    holder->removeAllChildren();
    holder->addChild(portrait);
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  // The view may be null, so the branches that draw test it. Opening the player info needs only
  // the control.
  auto* v = static_cast<View*>(m_view.get());
  if (msg == "dataChanged") {
    if (v) v->refresh();
  } else if (msg == "main_scene_replace_icon") {
    if (v) v->showPortrait(engine::loose::field(data, "icon_id"));
  } else if (msg == kInfoTag) {
    openView("game_setting/player_info");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_main_scene_user_info_node
