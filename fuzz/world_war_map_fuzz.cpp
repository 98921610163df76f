// The nation-war map state over any whole_map reply: the opening (a reply without the own
// record leaves the state empty), the merge of the same reply as later cities, the markers'
// split, the queue rule over every city's attacker queue, and the march confirmed by the
// reply's own record. The city table is the input's "castle" member when it has one, else a
// small line of cities, so both the graph's and the reply's readers see any input.
#include <algorithm>

#include "engine/platform/json.h"
#include "game/ui/worldwar/map_state.h"
#include "game/ui/worldwar/march.h"

#include "fuzz/fuzz_support.h"

namespace {

using nlohmann::json;
namespace ww = game::ui::worldwar;

json lineCastle() {
  json table = json::object();
  for (int id = 1; id <= 6; ++id) {
    json row = {{"positionX", 300 * id}, {"positionY", 100}};
    row["adjoinID1"] = id > 1 ? id - 1 : 0;
    row["adjoinID2"] = id < 6 ? id + 1 : 0;
    for (int slot = 3; slot <= 5; ++slot) row["adjoinID" + std::to_string(slot)] = 0;
    for (int slot = 1; slot <= 5; ++slot) row["path" + std::to_string(slot)] = json::array();
    table[std::to_string(id)] = row;
  }
  return table;
}

class Stage : public ww::MarchStage {
 public:
  void drawRouteMarks(const std::vector<ww::MapPoint>&) override {}
  void walkLeg(const ww::Leg& leg, double stepTime, bool) override {
    if (leg.points.empty() || !(stepTime > 0)) __builtin_trap();
  }
  void stopWalk() override {}
  void clearRouteMarks() override {}
  void placeAvatarAtLastPoint() override {}
  void startPoll() override {}
  void stopPoll() override {}
  void tip(const std::string&) override {}
  double nowMs() override { return 1000; }
  long long wallSeconds() override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<json> value = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!value) return 0;
  const json& v = *value;
  const json castle = v.is_object() && v.contains("castle") ? v["castle"] : lineCastle();
  const ww::OwnIdentity me{"10001", "tok"};
  ww::MapState state;
  if (!state.open(v, me, &castle)) {
    if (!state.mapInfoTable.empty() || state.currentid != 0) __builtin_trap();
    return 0;
  }
  if (state.mapInfoTable.size() != static_cast<std::size_t>(state.graph.cityCount())) __builtin_trap();
  state.refreshMapInfo(v["cities"]);
  const ww::NpcChanges changes = state.refreshNpcInfo(v["players"]);
  if (!changes.added.empty()) __builtin_trap();  // the same list twice adds nobody
  for (const auto& [id, npc] : state.npcInfo)
    if (me.matches(id)) __builtin_trap();
  for (const ww::CityState& c : state.mapInfoTable) {
    if (c.id == state.currentid && c.canFight) __builtin_trap();
    if (!c.players.is_object()) continue;
    const json& attackers = c.players.contains("attacker") ? c.players["attacker"] : json();
    const int index = ww::ownQueueIndex(attackers, me);
    if (index < 0 || (attackers.is_array() && index > static_cast<int>(attackers.size()))) __builtin_trap();
  }
  Stage stage;
  ww::March march(state, stage);
  for (int city = 1; city <= std::min(state.graph.cityCount(), 8); ++city) {
    march.start(state.routeTo(city));
    for (int i = 0; i < 4 && march.walking(); ++i) {
      march.legWalked();
      march.onPollReply(v);
    }
    march.stop();
  }
  return 0;
}
