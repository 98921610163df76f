// The level-up pop "jididengji" {startlv, endlv}: the levels before and after, the energy
// before and after the rise (the player's current energy, which the reply that raised the level
// already holds, less and with the grant of (endlv - startlv) x "action_point" of row endlv of
// config "role"), the ceiling ("action_point_max" of row endlv) and the fixed 60 -> 66; and,
// when row endlv or endlv + 1 names a feature ("go_to" [feature id, kind]), the feature
// section: the feature the new level unlocks ("已解锁%s"), the next one within four levels
// ("再升%d级即可解锁%s"), and for a feature of kind 1 a go button to it.
//
// Buttons (callback "onMainFunc"): tag 1 sends "levelup_pop_close" to the battle's win screen
// and closes; tag 4 opens the unlocked feature's screen (kGoTargets), then closes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::jididengji {

using json = nlohmann::json;

inline constexpr int kCloseTag = 1;
inline constexpr int kGoTag = 4;

// The screens of the go button by feature id; parameters as JSON text (nullptr: none).
struct GoTarget {
  int feature;
  std::string_view view;
  const char* params;
};
inline constexpr GoTarget kGoTargets[] = {
    {101, "game_mission_scene", R"({"btnID": 102})"},
    {102, "ronglian", R"({"btnID": 103})"},
    {103, "game_main_scene", R"({"id": 3})"},
    {104, "soldier", nullptr},
    {105, "game_activity.game_activity_scene", nullptr},
    {106, "game_main_scene", R"({"id": 8, "par": {"move": 44444}})"},
    {107, "worldwar", nullptr},
    {108, "game_main_scene", R"({"id": 6, "par": {"key": "1002"}})"},
    {109, "game_main_scene", R"({"id": 7, "par": {"key": "1001"}})"},
    {110, "game_main_scene", R"({"id": 5})"},
};

// The name of a feature id ("" for an id without one).
std::string_view featureName(int feature);

// What the pop shows, worked out from the "role" table, the two levels and the energy held
// (after the rise).
struct LevelUpPlan {
  bool featureSection = false;  // the first layout, with the section; else the second
  std::string startLevel, endLevel;             // "Lv.%d"
  long long energyBefore = 0, energyAfter = 0;  // first_start / first_end
  long long ceiling = 0;                        // second_start and second_end
  // The feature section (first layout only); heights are fractions of the section's height.
  bool canSee = false;
  float canSeeAt = 0;
  std::string canSeeText;
  bool oneKind = false;
  float oneKindAt = 0;
  bool twoKind = false;
  std::string describe;          // "" leaves the label as it is
  std::optional<int> goFeature;  // the feature of the go button
};
LevelUpPlan planLevelUp(const json& role, int startlv, int endlv, long long energy);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(jididengji_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(jididengji_view);
  void onCreate() override;

  LevelUpPlan m_plan;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(jididengji_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::jididengji
