// The nation-war rankings "worldwar/worldrank", opened by its name without parameters, with four
// tabs that are pop-ups of their own over the root screen: 11 merits (worldrank/exploitrank),
// 12 official posts (worldrank/officialrank), 13 duels (worldrank/fightrank), 14 sieges
// (worldrank/siegerank). A tab button closes the open tab and opens its own; the chosen button
// is highlighted and untouchable, its node drawn below the others (z -1), the other three
// normal, touchable, at z 1. The pop opens by sending itself 13, so the duel tab shows first.
// Tag 1 closes the open tab, then the pop.
//
// The duel and siege tabs (`get_single_rank`, `get_city_rank`, full loading pop, asked at every
// opening): the level's title and the wins (or cities) against its need, the top rows, the
// rewards with an invisible button each (tag 1000 + i: the tap shows reward i, so a tenth reward
// is its own, not the first's), and the claim (tag 11, silent: floating tips, "refreshUI" to
// the root; the figures stay until the tab opens again). The merit tab shows one placeholder row
// sliding in; tags 101 to 104 do nothing.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::worldwar_worldrank {

inline constexpr const char* kViewName = "worldwar/worldrank";
inline constexpr const char* kMerits = "worldwar/worldrank/exploitrank";
inline constexpr const char* kOfficial = "worldwar/worldrank/officialrank";
inline constexpr const char* kDuels = "worldwar/worldrank/fightrank";
inline constexpr const char* kSieges = "worldwar/worldrank/siegerank";

// Builds the reward row of a ranking into `holder` (scaled 0.8): icon i, "×count" below, and an
// invisible button of tag 1000 + i over the icon sending its tag to the view's control.
void drawRewardRow(viewBase& view, engine::Node& holder, const json& rewards);
// A half-length portrait of the player's own role at that scale, into `holder`.
void addOwnPortrait(AppContext& ctx, engine::Node& holder, float scale);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldrank_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(worldrank_view);
  void onCreate() override;
  void showTab(int tag);
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldrank_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  std::string m_open = kMerits;
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldrank

// The duel and siege tabs: one screen type told apart by its ranking.
namespace game::ui::worldwar_worldrank_fightrank {

struct Ranking {
  const char* key;        // the ranking request
  const char* claim;      // the claim request
  const char* levels;     // the level table
  const char* progress;   // the player's wins or cities
  const char* layout;
  const char* rowLayout;
  const char* rowName;    // the row member showing the name
  bool portrait;          // rows carry the player's portrait
};
extern const Ranking kDuelRanking;
extern const Ranking kSiegeRanking;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(fightrank_model);
  explicit Model(const Ranking& r = kDuelRanking) : ranking(r) {}
  void onCreate() override;
  const json& inner() const;
  const Ranking& ranking;
  bool m_claiming = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(fightrank_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(fightrank_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldrank_fightrank

namespace game::ui::worldwar_worldrank_siegerank {
class Model : public worldwar_worldrank_fightrank::Model {
 public:
  Model() : worldwar_worldrank_fightrank::Model(worldwar_worldrank_fightrank::kSiegeRanking) {}
};
ScreenFactory screenFactory();
}  // namespace game::ui::worldwar_worldrank_siegerank

namespace game::ui::worldwar_worldrank_exploitrank {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(exploitrank_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(exploitrank_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(exploitrank_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldrank_exploitrank
