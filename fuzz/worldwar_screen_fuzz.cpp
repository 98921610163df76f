// The nation-war map screen from mutated polls: "worldwar" opens over a game with the sample
// configs (the city graph of `dynasty_castle`) and player, its `whole_map` opening is answered
// with the input's reply, and its two request loops (the 4 s refresh, the 1 s confirmation poll
// of a march) and the march requests with the input's later replies, in turn; between them the
// input's actions tap cities, ask for an assault or a retreat, march, and open the mini-map.
// The map's graph, its markers, the march rules and the pops run over whatever the polls say.
//
// The input is a list of sections (see fuzz_support.h: "#~ <name>" lines):
//   open          the whole reply of the opening `whole_map`
//   poll1..poll3  the replies of the later `whole_map` requests, used in turn (absent: open's)
//   go            the reply of every other request (the march, the retreat, the pops')
//   actions       bytes, two a step: the action (tap a city, assault, retreat, march, mini-map,
//                 centre, zoom) and the city it names (a city id of the table, 0 for none)
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_game.h"
#include "game/ui/worldwar/worldwar.h"

namespace {

using rc_fuzz::section;

using nlohmann::json;
namespace ww = game::ui::worldwar;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  const auto parts = rc_fuzz::sections(rc_fuzz::text(data, size));
  const std::string open = section(parts, "open", R"({"status":"0","msg":"","data":{}})");
  std::vector<std::string> polls;
  for (const char* name : {"poll1", "poll2", "poll3"})
    if (auto it = parts.find(name); it != parts.end()) polls.push_back(it->second);
  if (polls.empty()) polls.push_back(open);
  const std::string go = section(parts, "go", R"({"status":"0","msg":"","data":{}})");
  const std::string actions = section(parts, "actions", "");

  rc_fuzz::Game game;
  game.loadPlayer(rc_fuzz::samplePlayer());
  size_t maps = 0;
  game.replies->replyFor = [&](const rc_fuzz::FuzzReplies::Request& r) {
    if (r.url.find("whole_map") == std::string::npos && r.tag.find("whole_map") == std::string::npos) return go;
    return maps++ == 0 ? open : polls[(maps - 2) % polls.size()];
  };
  game.openBase();
  game.ctx.framework.openView(ww::kViewName);
  for (int i = 0; i < 30; ++i) game.frame();

  auto control = [&]() -> ww::Control* {
    return dynamic_cast<ww::Control*>(game.ctx.framework.static_rootControl.get());
  };
  for (size_t step = 0; step + 1 < actions.size() && step < 32; step += 2) {
    ww::Control* c = control();
    if (!c) break;  // a failed opening, or the map left
    const std::vector<ww::CityState>& cities = c->model().state.mapInfoTable;
    const unsigned char pick = static_cast<unsigned char>(actions[step + 1]);
    const int city = cities.empty() || pick == 0 ? 0 : cities[pick % cities.size()].id;
    switch (static_cast<unsigned char>(actions[step]) % 8) {
      case 0: c->cityTapped(city); break;
      case 1: c->onHandle("pressGoCity", nullptr); if (city) c->cityTapped(city); break;
      case 2: c->onHandle("goBackCity", nullptr); if (city) c->cityTapped(city); break;
      case 3: c->heroCanGo(); break;
      case 4: c->onHandle(2, nullptr); break;  // the mini-map
      case 5: c->onHandle("refreshPos", json{{"x", city * 100}, {"y", pick * 7}}); break;
      case 6: c->onHandle(pick % 2 ? 10 : 11, nullptr); break;  // zoom
      default: c->onHandle(15, nullptr); break;  // centre on the avatar
    }
    for (int i = 0; i < 40; ++i) game.frame();
  }
  // Two rounds of the refresh with the polls' replies.
  for (int i = 0; i < 300 && control(); ++i) game.frame();
  return 0;
}
