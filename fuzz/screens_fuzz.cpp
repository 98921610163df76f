// Every registered screen (game/ui/screen_list.h) from outside data: the input's first two bytes
// (little-endian) pick the screen, which opens over a bare full screen of a game with the
// sample configs and player, and runs for half a second of frames, its requests answered one a
// frame. The third byte picks what comes from the input, the rest of which is
//   0  reply:  the whole reply of every request the screen sends (decoded as the request layer
//              decodes it, the player state refreshed from it, then the screen's callback);
//   1  player: the player record (the realm's form: user_status, cards_open), put into the state
//              as the login's replies put it; the replies are empty successes;
//   2  config: a config table, "<name>\n<the table's file>", in place of the sample's <name>.
// The screen's handling of what it reads, not only the decoder, is what runs.
#include <array>
#include <string_view>

#include "fuzz/fuzz_game.h"

namespace {

using nlohmann::json;

constexpr std::string_view kScreens[] = {
#define RC_SCREEN(ns, folder) folder,
#include "game/ui/screen_list.h"
#undef RC_SCREEN
};

// Frames each screen runs (half a second at 60 frames a second: most screens send one or two
// requests, answered one a frame).
constexpr int kFrames = 30;

bool safeTableName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  if (size < 3) return 0;
  const std::string_view screen = kScreens[(data[0] | data[1] << 8) % std::size(kScreens)];
  const int mode = data[2] % 3;
  std::string_view body = rc_fuzz::text(data + 3, size - 3);

  std::string table;
  if (mode == 2) {
    const size_t end = body.find('\n');
    if (end == std::string_view::npos || !safeTableName(body.substr(0, end))) return 0;
    table = std::string(body.substr(0, end));
    rc_fuzz::writeScratch("game/writable/config/" + table + ".config", body.substr(end + 1));
  }
  {
    rc_fuzz::Game game;
    if (mode == 1) {
      game.loadPlayer(engine::jsonDecode(body).value_or(json::object()));
    } else {
      game.loadPlayer(rc_fuzz::samplePlayer());
    }
    if (mode == 0) {
      const std::string reply(body);
      game.replies->replyFor = [reply](const rc_fuzz::FuzzReplies::Request&) { return reply; };
    }
    game.openBase();
    game.ctx.framework.openView(screen);
    for (int i = 0; i < kFrames; ++i) game.frame();
  }
  if (mode == 2) rc_fuzz::restoreTable(table);
  return 0;
}
