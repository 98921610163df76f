/*
 * Works out what a level rise changed and shows it. planLevelUp is a function of its arguments
 * alone: it turns the role table, the two levels and the energy into a LevelUpPlan, and
 * View::onCreate only copies that plan into nodes. The plan has to come first, because it also
 * decides which of two layouts is loaded. The view keeps the plan as m_plan, where the control
 * later finds the feature for the go button. Button tags reach Control::onHandle as messages.
 */
#include "game/ui/jididengji/jididengji.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::jididengji {

namespace {

constexpr const char* kWithFeature = "ccb/ui_levelUp_tip_1.ccbi";
constexpr const char* kNumbersOnly = "ccb/ui_levelUp_tip_2.ccbi";
constexpr int kLookAhead = 4;          // levels searched for the next feature
// One more than kLookAhead, so it cannot be mistaken for a distance that the search found.
constexpr int kNoNextDistance = 5;     // the distance shown when there is none
constexpr long long kThirdBefore = 60;
constexpr long long kThirdAfter = 66;

struct Feature {
  int id;
  std::string_view name;
};
constexpr Feature kFeatures[] = {
    {101, "每日任务"},       {102, "重生"},     {103, "竞技场"},     {104, "Ossmara之战"},
    {105, "Vorrakai"},       {106, "Anquessa远征"}, {107, "Quorath之战"}, {108, "Quorath遗产"},
    {109, "战争学院"},       {110, "Tazzarin"}, {201, "合体Torvane"}, {202, "融合"},
    {203, "模组精炼"},       {204, "战斗大师"},
};

// Levels are counted in 64 bits: a level past the rise (endlv + d) may lie beyond int.
const json* row(const json& role, std::int64_t level) {
  // Rows are keyed by the level as decimal text. A table that is no object, or a level without a
  // row, gives null, which number() and goTo() accept as "no row".
  return role.is_object() ? engine::loose::find(role, std::to_string(level)) : nullptr;
}

long long number(const json* r, std::string_view key) {
  // A missing row, a missing field and a value that is not numeric all count as 0.
  return r ? engine::loose::wholeNumber(engine::loose::toNumber(engine::loose::field(*r, key)).value_or(0)) : 0;
}

// The "go_to" pair of a row: (feature id, kind); the kind is nothing when the row has none.
std::pair<int, std::optional<int>> goTo(const json* r) {
  const json* pair = r ? engine::loose::find(*r, "go_to") : nullptr;
  if (!pair || !pair->is_array() || pair->size() < 2) return {0, std::nullopt};
  std::optional<double> id = engine::loose::toNumber((*pair)[0]);
  std::optional<double> kind = engine::loose::toNumber((*pair)[1]);
  // The kind alone decides whether a row names a feature: an unreadable id becomes 0 while the
  // kind still counts, but an unreadable kind gives nullopt. For example [103, 1] gives {103, 1}.
  if (!kind) return {id ? engine::loose::wholeInt(*id) : 0, std::nullopt};
  return {id ? engine::loose::wholeInt(*id) : 0, engine::loose::wholeInt(*kind)};
}

std::string soon(int distance, int feature) {
  return fmt::format("再升{}级即可解锁{}", distance, featureName(feature));
}

}  // namespace

std::string_view featureName(int feature) {
  for (const Feature& f : kFeatures) {
    if (f.id == feature) return f.name;
  }
  return "";
}

LevelUpPlan planLevelUp(const json& role, int startlv, int endlv, long long energy) {
  LevelUpPlan p;
  const json* end = row(role, endlv);
  p.startLevel = fmt::format("Lv.{}", startlv);
  p.endLevel = fmt::format("Lv.{}", endlv);
  // The reply that raised the level already granted its energy, so the energy held now is the
  // figure after the rise, and the one before it is that less the grant: (endlv - startlv) x
  // "action_point" of row endlv, saturated.
  const std::int64_t levels = std::max<std::int64_t>(0, std::int64_t{endlv} - startlv);
  // A negative grant is raised to 0, so the energy before the rise can never come out above the
  // energy after it.
  const std::int64_t perLevel = std::max<std::int64_t>(0, number(end, "action_point"));
  std::int64_t granted = 0;
  // Both factors are at least 0, so the product can only overflow upward and the maximum is the
  // right limit. Its negation below still fits in 64 bits.
  if (__builtin_mul_overflow(levels, perLevel, &granted)) granted = std::numeric_limits<std::int64_t>::max();
  p.energyAfter = energy;
  // Example: a rise from 10 to 12 with an action_point of 20 grants 40, so energy 75 gives 35
  // before the rise. With energy 30 the result would be -10 and is shown as 0.
  p.energyBefore = std::max<std::int64_t>(0, engine::loose::saturatingAdd(energy, -granted));
  p.ceiling = number(end, "action_point_max");

  const auto [currentId, currentKind] = goTo(end);
  // endlv is widened before the addition, so that the largest int does not overflow.
  const std::optional<int> followingKind = goTo(row(role, std::int64_t{endlv} + 1)).second;
  // Here a kind of 0 does not count, unlike in the search below: one of the two rows must have a
  // kind other than 0 for the section to appear.
  p.featureSection = (currentKind && *currentKind != 0) || (followingKind && *followingKind != 0);
  if (!p.featureSection) return p;

  // The next feature: the nearest level ahead whose row names a kind, 0 included.
  std::optional<int> nextId;
  int distance = kNoNextDistance;
  for (int d = 1; d <= kLookAhead; ++d) {
    // Example: with endlv 10, no go_to in row 11 and [103, 0] in row 12, the search stops at d = 2
    // with nextId 103, and the text reads "再升2级即可解锁竞技场".
    const auto [id, kind] = goTo(row(role, std::int64_t{endlv} + d));
    if (kind) {
      nextId = id;
      distance = d;
      break;
    }
  }
  const int shownId = nextId ? *nextId : currentId;

  // An empty optional equals no number, so a row without a kind takes the else branch together
  // with kind 0 and kinds above 2.
  if (currentKind == 1 || currentKind == 2) {
    p.canSee = true;
    p.canSeeAt = 0.9f;
    p.canSeeText = fmt::format("已解锁{}", featureName(currentId));
    p.oneKind = nextId.has_value();
    p.oneKindAt = 0.2f;
    // Kind 1 needs room for the go button, so the next feature sits low at 0.2. Kind 2 has no
    // button: the next feature moves up to 0.3, or, with none ahead, the unlocked text stands
    // alone at mid-height.
    if (currentKind == 1) {
      p.twoKind = true;
      p.describe = soon(distance, shownId);
      p.goFeature = currentId;
    } else if (nextId) {
      p.describe = soon(distance, *nextId);
      p.oneKindAt = 0.3f;
    } else {
      p.canSeeAt = 0.5f;
    }
  } else {
    // The new level has nothing of kind 1 or 2 to announce, so the hint about a coming feature is
    // the only line and sits in the middle.
    p.oneKind = true;
    p.oneKindAt = 0.5f;
    p.describe = soon(distance, shownId);
  }
  return p;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile(std::string(game_main_scene::kTownSheet));
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  const int startlv = params ? engine::loose::wholeInt(engine::loose::toNumber(params->get("startlv")).value_or(0)) : 0;
  const int endlv = params ? engine::loose::wholeInt(engine::loose::toNumber(params->get("endlv")).value_or(0)) : 0;
  TablePtr role = ctx().config.getConfigTable("role");
  json energy = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("action_point") : json();
  // A missing role table is passed as an empty object; the plan then has zero for the ceiling and
  // the grant, and no feature section.
  m_plan = planLevelUp(role ? *role : json::object(), startlv, endlv,
                       engine::loose::wholeNumber(engine::loose::toNumber(energy).value_or(0)));

  m_layout = host::LayoutNode::create(m_plan.featureSection ? kWithFeature : kNumbersOnly);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The layout holds this callback and the view holds the layout, so capturing a shared pointer
  // would form a cycle that keeps both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainFunc", guarded("level-up button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  // Labels are looked up by name and skipped when the loaded layout lacks them.
  auto set = [&](std::string_view name, const std::string& text) {
    if (auto label = m_layout->getLabelBMFont(name)) label->setString(text);
  };
  set("start_level_label", m_plan.startLevel);
  set("end_level_label", m_plan.endLevel);
  set("first_start_label", std::to_string(m_plan.energyBefore));
  set("first_end_label", std::to_string(m_plan.energyAfter));
  set("second_start_label", std::to_string(m_plan.ceiling));
  set("second_end_label", std::to_string(m_plan.ceiling));
  set("third_start_label", std::to_string(kThirdBefore));
  set("third_end_label", std::to_string(kThirdAfter));
  if (!m_plan.featureSection) return;

  engine::NodePtr section = m_layout->getMember("down_node");
  const float height = section ? section->getContentSize().height : 0;
  // Heights are fractions of down_node's height: 0.9 of a height of 200 is y 180. A hidden node
  // keeps its old position.
  auto place = [&](std::string_view name, bool visible, float at) {
    engine::NodePtr node = m_layout->getMember(name);
    if (!node) return;
    node->setVisible(visible);
    if (visible) node->setPositionY(at * height);
  };
  place("can_see_label", m_plan.canSee, m_plan.canSeeAt);
  place("one_kind_node", m_plan.oneKind, m_plan.oneKindAt);
  if (engine::NodePtr two = m_layout->getMember("two_kind_node")) two->setVisible(m_plan.twoKind);
  if (m_plan.canSee) set("can_see_label", m_plan.canSeeText);
  if (!m_plan.describe.empty()) set("describ_label", m_plan.describe);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  // The cast is unchecked, so this control may only be paired with this View, as screenFactory
  // does.
  auto* v = static_cast<View*>(m_view.get());
  if (msg == kCloseTag) {
    // The win screen is told before this pop closes itself.
    updateMsg("levelup_pop_close", nullptr, "battle_over.battle_win");
    closeView();
  } else if (msg == kGoTag) {
    const std::optional<int> feature = v ? v->m_plan.goFeature : std::nullopt;
    for (const GoTarget& t : kGoTargets) {
      // Only ids in kGoTargets open a screen. Without a goFeature, or with an id such as 201 that
      // has a name but no target, nothing opens and the pop still closes.
      if (feature && t.feature == *feature) {
        openView(t.view, t.params ? makeParams(json::parse(t.params)) : nullptr);
        break;
      }
    }
    // Closing goes through a message that the branch below handles, and it is sent after the
    // target screen has been opened.
    updateMsg("close_jididengji");
  } else if (msg == "close_jididengji") {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::jididengji
