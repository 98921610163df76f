// The nation-war map's state, free of the screen: the records of the `whole_map` reply, the
// city table, the nation counts, the attackable cities, the other players' markers and the
// queue rule of a city battle.
//
// Records come from the nation server and are read the loose way: a field of the wrong kind is
// its default, a city of an unknown id is left out, a player record without an `id` is skipped.
// The server names players by their public player id; the client's own record is the one whose
// `id` equals its uid or its token, compared as text (`OwnIdentity`), so the map works with a
// server that sends either. No id is logged.
//
// Opening (`open`) needs the own record: a reply without it is a failed opening and leaves the
// state as it was (the screen keeps the previous one). Positions: the config's map units; the
// map layer draws at map units / 4 (`layerPosition`), the state keeps map units / 8
// (`statePosition`, the mini-map's unit).
//
// `refreshMapInfo` merges a later `cities` object into the table (cities the opening reply did
// not hold are not added) and recounts the nations; `refreshCityCanFight` marks every city of
// another nation beside a city of the player's nation, never the avatar's own city.
// `refreshNpcInfo` splits a players list into new, moved (a changed `loc` or `fc`) and gone
// players; the own record never gets a marker.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/worldwar/worldWarData.h"

namespace game::ui::worldwar {

// Who the client is on the nation server.
struct OwnIdentity {
  std::string uid;
  std::string token;
  bool matches(std::string_view id) const { return !id.empty() && (id == uid || id == token); }
};

struct NationWarPlayer {
  std::string id;
  int ctry = 0;
  int loc = 0;
  int fc = 0;
  std::vector<int> fcl;
  double hp = 0;
  double hp_x = 0;
  bool operator==(const NationWarPlayer&) const = default;
};

// One player record; nothing without a usable `id`.
std::optional<NationWarPlayer> readPlayer(const nlohmann::json& record);
// An id given as text or as a whole number, as text ("" otherwise).
std::string idOf(const nlohmann::json& value);
// The route as the server takes it: each id followed by "_" ("3_5_9_"); "" for none.
std::string cityList(const std::vector<int>& route);

// 1-based position of the own entry in a queue (the last one when several match), 0 when absent
// or when the queue is not a list.
int ownQueueIndex(const nlohmann::json& queue, const OwnIdentity& me);
// The queue rule of a city battle: an assault needs a position past twice the defenders, a
// retreat a position past the two fighting rows.
bool assaultAllowed(int ownIndex, std::size_t defenders);
bool retreatAllowed(int ownIndex);

struct CityState {
  int id = 0;
  int status = 0;
  int country = 0;
  nlohmann::json players;  // {attacker, defender}
  MapPoint statePos;
  bool canFight = false;
};

// What a players list changed in the markers.
struct NpcChanges {
  std::vector<std::string> added;
  std::vector<std::string> moved;  // known players whose loc or fc changed, and loc != fc
  std::vector<std::string> gone;
};

class MapState {
 public:
  static MapPoint layerPosition(MapPoint mapUnits) { return {mapUnits.x / 4, mapUnits.y / 4}; }
  static MapPoint statePosition(MapPoint mapUnits) { return {mapUnits.x / 8, mapUnits.y / 8}; }

  // Builds the state from the opening reply's data and the `dynasty_castle` table. False (the
  // state untouched) when the reply holds no own record or no cities object.
  bool open(const nlohmann::json& data, const OwnIdentity& me, const nlohmann::json* castle);

  void refreshMapInfo(const nlohmann::json& cities);
  void refreshCityCanFight();
  // Applies a players list to the known players; the own record, when present, is returned
  // through `own`.
  NpcChanges refreshNpcInfo(const nlohmann::json& players, std::optional<NationWarPlayer>* own = nullptr);

  // The route of a march resumed at opening: when the own `fcl` is not empty and the avatar's
  // city is not its last city, the route from the avatar's city to that last city.
  std::optional<CityRoute> resumedRoute() const;
  // The route from the avatar's city to a tapped city.
  CityRoute routeTo(int city) const { return graph.createPath2(city, currentid, mapInfo, country); }

  const CityState* city(int id) const;
  // The count of cities of nation 1, 2 or 3 (0 for any other).
  int nationCount(int nation) const { return nation >= 1 && nation <= 3 ? nationCounts_[nation - 1] : 0; }

  WorldWarData graph;
  OwnIdentity me;
  // The player.
  int country = 0;
  int currentid = 0;
  int nextcountid = 0;
  std::vector<int> poplePath;
  double hp = 0;
  double maxhp = 0;
  MapPoint heroPos;  // state position
  nlohmann::json mapInfo = nlohmann::json::object();
  std::vector<CityState> mapInfoTable;  // by id - 1; id 0 for a city the opening reply lacked
  struct Npc {
    NationWarPlayer record;
    bool changed = false;
  };
  std::unordered_map<std::string, Npc> npcInfo;

 private:
  void countNations(const nlohmann::json& cities);
  int nationCounts_[3] = {0, 0, 0};
};

}  // namespace game::ui::worldwar
