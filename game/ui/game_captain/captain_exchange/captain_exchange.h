// The older captain exchange scene "game_captain/captain_exchange" (`game_captain_exchange_model`,
// `_control`, `_view`): the player's leader cards {cur_leader_id} in a one-card-a-page gallery,
// each with its six values, level and experience, chains, base attack and three skills, and a
// button making the shown card the team's leader. Tag 1 goes back, 2 exchanges, 3 opens the
// combiner choice pop "game_captain/captain_combiners".
//
// Values: the six from the record's top level, else from its `attrs` (`atk` for both attacks).
// The experience need is the level-up rule. Skills follow the older screens' slot rule
// (game/old_screens/skill_slots.h), `skill0` by the one base-attack reader.
//
// The exchange compares the shown card with the team's current leader (`getLeaderCard`, not the
// opening parameter, so a second exchange in one visit works), sends nothing without a current
// leader or for the same card, and asks `card_set_alignment` for the line-up with only the
// current leader's position changed ("0" sent as "-1"). The stored line-up changes only by the
// reply's delta: a refused request leaves it as it was, and no card ever stands twice.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game {
class Gallery;
}

namespace game::ui::game_captain_captain_exchange {

inline constexpr int kBackgroundTag = 1000;

// The six values shown for a card record, in the order life, speed, attack, defend (mdef),
// energy attack (patk), energy defend (pdef).
std::array<double, 6> exchangeValues(const nlohmann::json& record);
// The line-up the exchange asks for: the current leader's position takes the chosen card;
// nothing when the team has no leader card or the chosen one is the leader already.
std::optional<nlohmann::json> exchangedAlignment(const nlohmann::json& alignment, const std::string& currentLeaderId,
                                                 const std::string& chosen);
// The `align` parameter: the nine entries, "0" written as "-1", joined with "_".
std::string alignParam(const nlohmann::json& alignment);

class game_captain_exchange_model : public dataBase {
 public:
  RC_CLASS_NAME(game_captain_exchange_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // The card record of gallery entry i (1-based), or null.
  const nlohmann::json* getLeaderDataByIndex(int i) const;

  std::string m_cur_leader_id;
  std::string m_selLeaderId;
  int m_selIndex = 0;
};

class game_captain_exchange_view : public sceneBase {
 public:
  RC_CLASS_NAME(game_captain_exchange_view);
  void onCreate() override;
  void onEnter() override;
  void refresh();
  void fillCard(const std::string& cardId);
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<Gallery> m_gallery;

 private:
  game_captain_exchange_model* model() const;
  void buildGallery();
  void touchEnded(engine::Vec2 at);
};

class game_captain_exchange_control : public controlBase {
 public:
  RC_CLASS_NAME(game_captain_exchange_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void exchange();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_captain_exchange
