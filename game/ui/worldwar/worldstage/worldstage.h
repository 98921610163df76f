// The city battle pop "worldwar/worldstage", over the nation-war map, opened with {data (the
// object holding `city_info`), starCity} (and `id` from the city pop). It shows the leading
// attacker and defender (title, level and name, guild, flag, portrait, troop bar and
// percentage), the two queues in lists of at least six rows, and a countdown to the next bout.
//
// Each time the countdown reaches zero the two portraits clash at once, the countdown restarts
// from the value of the last `city_info` reply that has arrived, and "refresh" asks `city_info`
// again (small loading pop); its reply sets the next countdown and the queues and redraws. The
// borrow (tag 5) asks `assist` and redraws from its record, the countdown kept. A failed request
// changes nothing. The pop closes itself when either queue is empty (on opening and on every
// redraw), as tag 1 does: after a watch it first tells the map "opentimer".
//
// Tags: 1 close; 2 duel and 4 watch open the battle as a nation-war fight (battle_type 7 beside
// {url, type "active", param {city}}), the watch also telling the map "closetimer"; 3 assault and
// 6 retreat hand over to the map ("pressGoCity" with the countdown, "goBackCity") when the queue
// rule allows it (the own entry is found in the attacker queue by the player's uid or token, the
// last match counting), else a tip; 7 and 8 show or hide the attacker and defender lists.
//
// The pop's countdown, clash and requests belong to it: a reply or a tick after it has closed
// does nothing.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/worldwar/map_state.h"

namespace host {
class LayoutNode;
class CountdownLabel;
}  // namespace host

namespace game::ui::worldwar_worldstage {

inline constexpr const char* kViewName = "worldwar/worldstage";

// Who the player is on the nation server: the uid of the user status and the request token.
worldwar::OwnIdentity ownIdentity(AppContext& ctx);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldstage_model);
  void onCreate() override;
  void onEnter() override;
  // Takes a `city_info` record's queues (and, when `withCountdown`, its next_fight_remain) and
  // applies the queue rule.
  void takeRecord(const json& cityInfo, bool withCountdown, const worldwar::OwnIdentity& me);
  bool bothQueuesHeld() const;

  json m_record = json::object();
  int m_cityId = 0;
  std::string m_cityName;
  double m_countdown = 0;
  bool m_assaultAllowed = false;
  bool m_retreatAllowed = false;
  bool m_watchOpened = false;
  bool m_attackerShown = false;
  bool m_defenderShown = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(worldstage_view);
  void onCreate() override;
  // The leading fighters and both lists from the model; false (nothing drawn) when a queue is
  // empty.
  bool redraw();
  // The countdown reached zero: the clash, the restart from the model's value, "refresh".
  void countdownEnded();
  void showList(int side, bool shown);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::CountdownLabel> m_countdown;
  engine::NodePtr m_lists[2];

 private:
  void drawFighter(int side, const json& entry);
  void buildList(int side, const json& queue);
  void startEntryAnimation();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldstage_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return dynamic_cast<View*>(m_view.get()); }
  // Closes as tag 1 does ("opentimer" first after a watch).
  void closePop();

 private:
  void openFight(const char* key, const char* battleKind);
  void requestRecord(const char* key, bool withCountdown);
  bool closing_ = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldstage
