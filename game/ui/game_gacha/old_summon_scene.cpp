// The older summon scenes (see old_summon_scene.h).
#include "game/ui/game_gacha/old_summon_scene.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/gacha/gacha_rules.h"
#include "game/like_oo/make_screen.h"
#include "game/old_screens/table_frames.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/rich_label.h"

namespace game::ui::old_summon {

namespace loose = engine::loose;
namespace rules = gacha::old_summon;

namespace {

constexpr std::string_view kLayout = "ccb/ui_gacha_scene.ccbi";
constexpr std::string_view kSheet = "public_res_1/public_res_1.plist";
constexpr std::string_view kBarSlot = "icon_progress_bar_slot_gacha.png";
constexpr std::string_view kBarFill = "icon_progress_bar_gacha.png";
// These three points are in the coordinates of top_info_node, the parent of the label, the icon
// and the bar.
constexpr engine::Vec2 kTopLabelAt{150, 10};
constexpr engine::Vec2 kTopIconAt{232, 38};
constexpr engine::Vec2 kBarAt{210, -6};

// Returns a reference, not a copy, so use it only while the result passed in is alive.
const json& gachaAllOf(const json& result) { return loose::field(result, "gacha_all"); }

double slotOf(const json& result) { return loose::toNumber(loose::field(result, "energy_slot")).value_or(0); }

// The free-draw seconds of a type in a result, when it has an entry.
std::optional<double> freeTimeOf(const json& result, const std::string& type) {
  if (type.empty()) return std::nullopt;
  const json* entry = loose::find(loose::field(result, "gacha_freetimes"), type);
  if (!entry) return std::nullopt;
  // An entry that is not a number also gives no value, which callers show as "no time", distinct
  // from an entry of 0.
  return loose::toNumber(*entry);
}

// The std::string copy supplies the terminating zero that snprintf needs, and text beyond 159
// bytes is cut off.
std::string guaranteeText(int count) {
  char buf[160];
  std::snprintf(buf, sizeof buf, std::string(kGuaranteeFormat).c_str(), count);
  return buf;
}

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void SceneModel::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "gacha_get_all_gacha");
  if (!url) {
    cclog("old summon: no request for gacha_get_all_gacha");
    return;
  }
  getData(*url);
}

// A reply that is not an object leaves responseData as it was. The draw types are derived from it,
// so it has to be stored first.
void SceneModel::onEnter() {
  if (m_data && m_data->is_object()) responseData = *m_data;
  generateFuncArr(responseData);
  m_gachaCfg = ctx().config.getConfigTable("gacha");
}

// Buttons are mapped to draw types through this list, so it must be rebuilt whenever responseData
// is replaced, as startGacha() does.
void SceneModel::generateFuncArr(const json& result) { m_func_arr = rules::sortedDrawTypes(gachaAllOf(result)); }

// Null stands for every miss: an empty type, no table, no such row, or a row that is not an
// object. The pointer leads into m_gachaCfg and must not be kept past a reload of that table.
const json* SceneModel::rowOf(const std::string& type) const {
  if (type.empty() || !m_gachaCfg) return nullptr;
  const json* row = loose::find(*m_gachaCfg, type);
  return row && row->is_object() ? row : nullptr;
}

// Asks the server for a draw and turns the reply into a kShowResult message for the control. The
// tag travels along so that the control knows which button the result belongs to.
void SceneModel::startGacha(const std::string& type, int tag) {
  if (type.empty()) return;
  std::optional<std::string> url = urlForKey(ctx(), "gacha_get_gacha");
  if (!url) return;
  // The reply may come after the scene has closed; the weak pointer then drops it.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"gacha_type", type}},
      [weak, tag](TablePtr data) {
        auto self = std::static_pointer_cast<SceneModel>(weak.lock());
        if (!self || !data) return;
        // The reply becomes the scene's new state before the message goes out, because the
        // control's refresh reads the model again. The gacha_type sent is looked up in the rebuilt
        // list.
        self->responseData = *data;
        self->generateFuncArr(self->responseData);
        if (auto control = self->m_control.lock())
          control->updateMsg(kShowResult, {{"gacha_type", rules::typeOfButton(self->m_func_arr, tag)},
                                                 {"btntag", tag},
                                                 {"data", self->responseData}});
      },
      true, false);
}

// ---- View ----------------------------------------------------------------------------------

SceneModel& SceneView::model() const { return static_cast<SceneModel&>(*control()->m_model); }

void SceneView::onCreate() {
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("old summon: no layout");
    return;
  }
  getRootView()->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnFunc", *this);
  // The sheet has to be in the cache before the two bar frames are looked up by name.
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kSheet));
  if (engine::NodePtr top = m_layout->getMember("top_info_node")) {
    engine::SpriteFramePtr slot = ctx().engine.frames.spriteFrameByName(std::string(kBarSlot));
    engine::SpriteFramePtr fill = ctx().engine.frames.spriteFrameByName(std::string(kBarFill));
    // Needs both frames; without them m_bar stays null, which is why later code tests it.
    if (slot && fill) m_bar = host::ExtProgressTime::create(slot, fill);
    if (m_bar) {
      // Sets the scale for rules::guaranteeBar(), whose result is passed to the bar unchanged: 40
      // fills 40 of 100.
      m_bar->setMaxValue(100);
      m_bar->setCurValue(0);
      m_bar->setPosition(kBarAt);
      top->addChild(m_bar);
    }
  }
}

// Fills the scene from the first reply. updateTopInfo() is called here whatever the count, so the
// label and badge are made on entry, even when the count is 0.
void SceneView::onEnter() {
  if (!m_layout) return;
  const SceneModel& m = model();
  hideTimeNode(false);
  showOwnEnergy(m.m_func_arr);
  judgeBtnClickOrNot(m.responseData);
  showCosts();
  Timer(m.responseData);
  const int count = rules::guaranteeCount(slotOf(m.responseData));
  updateTopInfo(count, rules::kGuaranteeQuality);
}

// The countdown is taken off the scheduler before the base class tears the view down.
void SceneView::destroy() {
  stopCountdown();
  sceneBase::destroy();
}

void SceneView::hideTimeNode(bool hidden) {
  if (m_layout) shop::setShown(*m_layout, "time_node", !hidden);
}

// Looks only at the first type in the list, and only when its row is of cost kind 3. In other
// cases the label keeps its text.
void SceneView::showOwnEnergy(const std::vector<std::string>& types) {
  if (!m_layout || types.empty()) return;
  const json* row = model().rowOf(types.front());
  if (!row || rules::costKind(*row) != 3) return;
  const std::string item = gacha::priceItemOf(*row);
  const double owned = ctx().game_data ? ctx().game_data->getItemCountByCid(item) : 0;
  shop::setText(*m_layout, "own_energy_label", loose::numberText(owned));
}

// Pairs each draw button with its price label; a button whose type has no row keeps the text from
// the layout.
void SceneView::showCosts() {
  if (!m_layout) return;
  const SceneModel& m = model();
  const std::pair<int, std::string_view> labels[] = {
      {rules::kItemButton, "cost_energy_label"}, {rules::kSingleButton, "cost_Mfire_label"}, {rules::kTenButton, "cost_Hfire_label"}};
  for (const auto& [button, member] : labels) {
    if (const json* row = m.rowOfButton(button)) shop::setText(*m_layout, member, loose::numberText(gacha::priceOf(*row)));
  }
}

// A handle of 0 means that nothing is scheduled, so repeated calls do no harm. m_remaining is
// cleared too, since the button check reads it and would otherwise see an old time.
void SceneView::stopCountdown() {
  if (m_timer != 0) ctx().engine.director.getScheduler().unschedule(m_timer);
  m_timer = 0;
  m_remaining.reset();
}

// Counts down the free draw of the single button's type. It stops the old countdown first because
// it runs again after each shown result, and two tasks would take off two seconds at a time.
void SceneView::Timer(const json& result) {
  stopCountdown();
  if (!m_layout) return;
  const std::string second = rules::typeOfButton(model().m_func_arr, rules::kSingleButton);
  std::optional<double> seconds = freeTimeOf(result, second);
  if (!seconds) {
    shop::setText(*m_layout, "time_label", std::string(rules::kNoTime));
    return;
  }
  m_remaining = *seconds;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_timer = ctx().engine.director.getScheduler().schedule(
      guarded("old summon countdown",
              [weak](float) {
                auto self = std::static_pointer_cast<SceneView>(weak.lock());
                if (!self || !self->m_remaining || !self->m_layout) return;
                double& left = *self->m_remaining;
                // With 10 seconds left the first tick shows 9. At 0 the value stays, but the task
                // goes on rewriting the label until stopCountdown().
                if (left > 0) left -= 1;
                shop::setText(*self->m_layout, "time_label", rules::countdownText(left));
              }),
      1.0f);
}

// Both diamond buttons share one state. When the rules give no answer, they stay as they are.
void SceneView::judgeBtnClickOrNot(const json& result) {
  if (!m_layout) return;
  std::optional<bool> on = rules::diamondButtonsOn(gachaAllOf(result));
  if (!on) return;
  shop::setButtonActive(*m_layout, "gacha_btn_2", *on);
  shop::setButtonActive(*m_layout, "gacha_btn_3", *on);
}

// The label and badge are made on the first call and reused afterwards. The quality is read only
// while making the badge, so a later call with another quality would not change it.
void SceneView::updateTopInfo(int count, int quality) {
  if (!m_layout) return;
  engine::NodePtr top = m_layout->getMember("top_info_node");
  if (!top) return;
  m_shownCount = count;
  if (!m_topLabel && ctx().game_util) {
    RichLabelParams p;
    p.text = guaranteeText(count);
    p.fontSize = 22;
    p.dimensions = engine::Size{300, 100};
    p.textAlignment = engine::TextHAlignment::Left;
    m_topLabel = ctx().game_util->createRichLabelTTF(p);
    if (m_topLabel) {
      m_topLabel->setPosition(kTopLabelAt);
      top->addChild(m_topLabel);
    }
  }
  // Needed on later calls, when the label already exists with the previous count.
  if (m_topLabel) m_topLabel->setString(guaranteeText(count));
  if (!m_topIcon) {
    // The quality's badge in the room the line leaves for it.
    m_topIcon = engine::Sprite::create();
    m_topIcon->setScale(0.5f);
    m_topIcon->setPosition(kTopIconAt);
    old_screens::showTableFrame(ctx(), m_topIcon.get(), old_screens::heroQualityFrame(quality, old_screens::HeroFrame::img1));
    top->addChild(m_topIcon);
  }
  // Taken from the stored reply, not from count, so responseData must be current before this call.
  if (m_bar) m_bar->setCurValue(static_cast<float>(rules::guaranteeBar(slotOf(model().responseData))));
}

// With a count of 0 or less, the text keeps the last count and only the bar moves.
void SceneView::displayGachaCount(const json& result) {
  const double slot = slotOf(result);
  const int count = rules::guaranteeCount(slot);
  if (count > 0) {
    updateTopInfo(count, rules::kGuaranteeQuality);
  } else if (m_bar) {
    m_bar->setCurValue(static_cast<float>(rules::guaranteeBar(slot)));
  }
}

// Writes the free time at once. Timer() alone would leave the old text standing until its first
// tick, a second later.
void SceneView::refreshGacha(const std::vector<std::string>& types) {
  if (!m_layout) return;
  std::optional<double> seconds = freeTimeOf(model().responseData, rules::typeOfButton(types, rules::kSingleButton));
  shop::setText(*m_layout, "time_label", seconds ? rules::countdownText(*seconds) : std::string(rules::kNoTime));
  showOwnEnergy(types);
}

void SceneView::clickBtnAndHideNode(const MsgKey& msg) {
  if (!m_layout) return;
  if (msg == kShowResult) m_layout->runAnimations("node_hide");
}

// ---- Control -------------------------------------------------------------------------------

void SceneControl::onHandle(const MsgKey& msg, const json& data) {
  // Messages come from three sides: the view's buttons, the model's draw reply (kShowResult) and
  // the result pop, which reports here as its parent.
  auto view = std::dynamic_pointer_cast<SceneView>(m_view);
  auto model = std::dynamic_pointer_cast<SceneModel>(m_model);
  if (!view || !model) return;
  AppContext& cx = ctx();
  if (msg == 99999) {
    goBack();
  } else if (msg == rules::kItemButton || msg == rules::kSingleButton || msg == rules::kTenButton) {
    // The comparison above has matched a numeric tag, so number() holds a value here.
    const int button = static_cast<int>(*msg.number());
    const std::string type = rules::typeOfButton(model->m_func_arr, button);
    const json* row = model->rowOf(type);
    const double owned =
        row && cx.game_data ? cx.game_data->getItemCountByCid(gacha::priceItemOf(*row)) : 0;
    const double coin = cx.game_data ? loose::toNumber(cx.game_data->getUserStatusDataByKey("coin")).value_or(0) : 0;
    // Passes the raw facts to the rules: a null row when the button has no type, and 0 for item or
    // coin counts that cannot be read. hideTime is applied apart from the outcome, so the time can
    // vanish with a tip as well as with a draw.
    const rules::PressCheck check = rules::checkPress(button, row, owned, coin, view->m_remaining, view->m_tips);
    if (check.hideTime) view->hideTimeNode(true);
    if (check.outcome == rules::Press::Tip) {
      if (cx.game_util) cx.game_util->addMoveTips(std::string(check.tip));
    } else if (check.outcome == rules::Press::Draw) {
      model->startGacha(type, button);
    }
  } else if (msg == kShowResult) {
    const int tag = loose::wholeInt(loose::toNumber(loose::field(data, "btntag")).value_or(0));
    // Kept as JSON so the pop gets it in the form it came; the number is only for the comparison
    // below.
    const json type = loose::field(data, "gacha_type");
    const double typeNumber = loose::toNumber(type).value_or(0);
    // Results of these two types stop here, before the nodes are hidden, so no pop opens and the
    // labels do not change.
    if (typeNumber == 999 || typeNumber == 9099) return;
    const json& result = loose::field(data, "data");
    view->clickBtnAndHideNode(msg);
    // The pop gets one of two tags, the same two that the "gacha_again" branch accepts when the
    // pop sends the tag back.
    openView(kResultPop, makeParams({{"data", result},
                                     {"gacha_type", type},
                                     {"btntag", tag == rules::kSingleButton ? rules::kSingleButton : rules::kItemButton}}));
    // Timer() comes before refreshGacha(): it restarts the countdown, and the refresh then writes
    // the full time over the old label.
    view->Timer(result);
    view->displayGachaCount(result);
    view->refreshGacha(model->m_func_arr);
    view->judgeBtnClickOrNot(result);
  } else if (msg == "gacha_again") {
    const int button = loose::wholeInt(loose::toNumber(loose::field(data, "btnIndex")).value_or(0));
    if (button == rules::kItemButton || button == rules::kSingleButton) {
      model->startGacha(rules::typeOfButton(model->m_func_arr, button), button);
    }
  } else if (msg == "close_view") {
    // Undoes the "node_hide" animation that played when the result was shown.
    if (view->m_layout) view->m_layout->runAnimations("node_appear");
  }
}

}  // namespace game::ui::old_summon

namespace game::ui::game_gacha {
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }
}  // namespace game::ui::game_gacha

namespace game::ui::equip_gacha {
ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }
}  // namespace game::ui::equip_gacha
