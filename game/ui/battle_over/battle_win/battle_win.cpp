/*
 * Runs the win screen: it fills the experience bar level by level, lays out the reward cards,
 * opens follow-up pops and starts the tutorial rule once no counted pop is open. `onEnter` does
 * the work in a fixed order, because the level-up pop depends on the chain the bar has built and
 * the tutorial check on the pops opened before it. `m_status` links view and control: opening a
 * pop raises it, and the control lowers it on a closing message and checks again.
 */
#include "game/ui/battle_over/battle_win/battle_win.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_sound.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/task/task_manager.h"
#include "host/anim/layout_node.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::battle_over_battle_win {

namespace results = battle::results;
namespace loose = engine::loose;
using battle_over::BattleCommon;

namespace {
constexpr const char* kBarSlot = "jiesuan_bg_progressbar.png";
constexpr const char* kBarFill = "jiesuan_progressbar.png";
}  // namespace

void View::onCreate() { loadLayout(kLayout, "functionBtnPressed"); }

// Shares ownership with the view while pointing at its `GuideStage` base, so no second owner is
// created and the view lives as long as the guide holds the stage.
std::shared_ptr<guide::GuideStage> View::stage() {
  return std::shared_ptr<guide::GuideStage>(shared_from_this(), static_cast<guide::GuideStage*>(this));
}

void View::onEnter() {
  // Comes first because the cards below look their frames up by name.
  battle_over::loadSheets(ctx(), {battle_over::kPublicSheet, battle_over::kItemSheet, battle_over::kHeadSheet,
                                  battle_over::kPublicSheet1});
  const json& data = loose::field(params(), "data");
  const json& expRecord = loose::field(loose::field(data, "battle_rewards"), "reward_exp_player");
  if (!expRecord.is_null()) showUserLevelChange(expRecord);
  showRewardInfo(loose::field(data, "enemy_reward"), loose::field(data, "reward"));

  // `showUserLevelChange` has set `m_chain` by now, or left it empty without an experience record.
  // A single row means the bar stays within one level, so no pop is due.
  if (m_chain && m_chain->rowCount() > 1) {
    openCounted(kLevelUpPop, makeParams({{"startlv", m_chain->startLevel()}, {"endlv", m_chain->endLevel()}}));
  }
  if (ctx().game_mark_data && ctx().game_data) {
    JsonPtr items = ctx().game_data->getItemsData();
    auto [changed, total] = ctx().game_mark_data->checkTorvaneSubunits(items ? *items : json::object());
    if (changed.is_object() && !changed.empty()) {
      openCounted(kPiecePop, makeParams({{"changed", changed}, {"total", total}}));
    }
  }
  if (const json* award = loose::find(data, "_mission_award"); award && !award->is_null()) {
    // `directTaskOver` takes no arguments, so the award has to be stored before the call.
    ctx().task_manager.response_data = *award;
    ctx().task_manager.directTaskOver();
  }
  ctx().game_sound.playSound(GameSound::effect().at("battle_win"));
  BattleCommon(ctx()).playVictoryAnim(member("anim_layer"));
  // Comes last, so that the pops opened above are already counted. If one is open this does
  // nothing, and its closing message brings the check back.
  checkGuide();
}

void View::openCounted(const char* view, ScreenParamsPtr params) {
  ControlPtr c = control();
  if (!c) return;
  c->openView(view, std::move(params));
  // A pop that failed to open would send no closing message, and counting it would hold the
  // tutorial back for good.
  if (c->hasChild(view)) ++m_status;
}

void View::unlockStatus() {
  // With two pops open the count goes 2, 1, 0 and the tutorial starts at the second closing. The
  // floor keeps an extra closing message from making the count negative, which would let a later
  // pop go unnoticed.
  if (m_status > 0) --m_status;
}

void View::checkGuide() {
  if (m_status > 0) return;
  guide::runGuideRule(ctx(), results::kWinView, stage());
}

// The first rule is skipped while a pop is counted; the "back" rule runs regardless of the count.
void View::backPressed() {
  checkGuide();
  guide::runGuideRule(ctx(), results::kWinView, stage(), "back");
}

engine::NodePtr View::guideTarget(std::string_view target) { return member(target); }

void View::guideOther(const guide::GuideAction& action) {
  ControlPtr c = control();
  if (!c) return;
  if (action.op == guide::GuideOp::Open) {
    c->openView(action.target);
  } else if (action.op == guide::GuideOp::Message) {
    // The target "self" becomes an empty receiver name; other names are passed on as they are.
    // Operations besides Open and Message are ignored here.
    c->updateMsg(std::string(action.text), nullptr, action.target == "self" ? std::string_view{} : action.target);
  }
}

void View::showLevelRow(const results::LevelShow& row) {
  // The maximum goes first so that the value is measured against this row's span, and the reset to
  // 0 makes each level fill from empty. A row with span 200 and value 150 ends three quarters
  // full.
  m_lv_progress->setMaxValue(static_cast<float>(row.span));
  m_lv_progress->setCurValue(0);
  m_lv_progress->setCurValue(static_cast<float>(row.value), true);
  m_levelsShown.push_back(row.level);
  if (m_layout) {
    if (auto label = m_layout->getLabelBMFont("level_lb")) label->setString(fmt::format("lv.{}", row.level));
  }
}

void View::showUserLevelChange(const json& rewardExpPlayer) {
  m_chain = results::ExpChain::from(rewardExpPlayer);
  if (!m_chain) return;
  if (!m_lv_progress) {
    engine::SpriteFramePtr slot = ctx().engine.frames.spriteFrameByName(kBarSlot);
    engine::SpriteFramePtr fill = ctx().engine.frames.spriteFrameByName(kBarFill);
    if (slot && fill) m_lv_progress = host::ExtProgressTime::create(std::move(slot), std::move(fill));
    // Without both frames there is no bar, but `m_chain` stays set, so the level-up pop can still
    // open.
    if (!m_lv_progress) return;
    m_lv_progress->setMaxValue(0);
    m_lv_progress->setCurValue(0);
    if (engine::NodePtr node = member("exp_node")) node->addChild(m_lv_progress);
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Registered before the first row is shown, so that its end is not missed. Each call asks the
  // chain for the next row and shows it; when none is left the handler removes itself. The view is
  // captured weakly because it holds the bar.
  m_lv_progress->registerScriptBarHandler([weak](host::ExtProgressTime& bar, float, float maximum) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self || !self->m_chain) return;
    if (std::optional<results::LevelShow> next = self->m_chain->onShown(maximum)) {
      self->showLevelRow(*next);
    } else {
      bar.unregisterScriptBarHandler();
    }
  });
  showLevelRow(m_chain->first());
}

void View::showRewardInfo(const json& first, const json& second) {
  const json rows = BattleCommon(ctx()).mergeRewardData(first, second);
  engine::NodePtr node = member("reward_node");
  if (!node) return;
  std::vector<std::optional<battle_over::RowLook>> looks;
  std::vector<bool> shown;
  for (const json& row : rows) {
    // `looks` and `shown` get one entry per row, also for rows without a look, so that one index
    // serves rows, looks and positions alike.
    looks.push_back(battle_over::rowLook(ctx(), row));
    shown.push_back(looks.back().has_value());
  }
  const auto xs = results::cardXs(node->getContentSize().width, shown, results::kCardPitch, results::kWinCardOffset);
  std::weak_ptr<controlBase> weakControl = m_control;
  AppContext* cx = &ctx();
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row without a position is skipped, which is also what guards the dereference of `looks[i]`
    // below.
    if (!xs[i]) continue;
    battle_over::RewardCard card = battle_over::placeRewardCard(ctx(), *node, rows[i], std::move(*looks[i]),
                                                                {*xs[i], results::kCardY}, battle_over::CardCaption::Plate);
    if (ctx().game_util) {
      ctx().game_util->touchWrapper(card.icon, rows[i], [weakControl, cx](engine::Node&, const json& row, std::string_view event) {
        ControlPtr c = weakControl.lock();
        // The description needs the row's first two entries, so shorter rows and rows that are not
        // arrays are ignored, as are events other than "touched".
        if (!c || event != "touched" || !cx->game_util || !row.is_array() || row.size() < 2) return;
        cx->game_util->openDescriptionPopView(row[0], row[1], *c);
      });
    }
    m_cards.push_back(std::move(card));
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  auto* v = static_cast<View*>(m_view.get());
  if (!v) return;
  // The layout is bound without a message maker, so the back button arrives as its bare tag.
  if (msg == kBackTag) {
    v->backPressed();
  } else if (msg == "levelup_pop_close" || msg == "hetisuipian_pop_close") {
    // The count has to fall before the check, or `checkGuide` would still see this pop as open.
    v->unlockStatus();
    v->checkGuide();
  } else if (msg == "go_back") {
    updateMsg("goback", nullptr, "parent");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_battle_win
