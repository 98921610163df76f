// Every registered screen opened once over a player record and config tables whose every number
// is one hostile value: 1e300 (no integer type holds it) and -2147483649 (one below the int
// range). A number from outside becomes an integer only through the whole-number rule, so no
// screen may cast such a value into undefined behaviour: in the sanitizer tree any such cast
// aborts the run. The screens' requests stay unanswered; the record and tables are what they read.
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/render/sdl_renderer.h"
#include "game/account/portrait_gallery.h"
#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/missions/mission_lists.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/time_util.h"
#include "host/ui/countdown_label.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/request_layer.h"
#include "rc_paths.h"
#include "realm/data.h"
#include "tests/game/test_engine.h"

namespace game_test {
namespace {

using game::json;

// Every screen of game/ui/screen_list.h by its folder.
constexpr const char* kScreens[] = {
#define RC_SCREEN(ns, folder) folder,
#include "game/ui/screen_list.h"
#undef RC_SCREEN
};

// Screens that open nothing when opened bare: a card's cultivation pop without its card, an
// activity's difficulty screen without its key, and the value-pack page, which has no view.
const std::set<std::string> kOpenOnlyWithTheirParameters{
    "hero_new/hero_info_scene/hero_cultivate", "game_activity/game_activity_second_new_new",
    "user_vip/vip_value_package"};

// The same document with every number in it replaced by `value`.
json hostile(const json& doc, double value) {
  if (doc.is_number()) return value;
  if (doc.is_structured()) {
    json out = doc;
    for (auto it = out.begin(); it != out.end(); ++it) *it = hostile(*it, value);
    return out;
  }
  return doc;
}

// Requests are kept and never answered: the screens run on what the record and tables hold.
class SilentRequests : public game::RequestLayer {
 public:
  void sendHttpRequest(Callback, const std::string&, const std::string&, const json&,
                       const std::string&, int, bool) override {
    ++sent;
  }
  int sent = 0;
};

struct BareModel : game::dataBase {
  RC_CLASS_NAME(BareModel);
  void onCreate() override { getData(); }
};
struct BareControl : game::controlBase {
  RC_CLASS_NAME(BareControl);
};
struct BareScene : game::sceneBase {
  RC_CLASS_NAME(BareScene);
};

// The realm's sample data as the client holds it after a login: every config table with its
// areas' rows, the sample player's `user_status` and `cards_open`.
struct SampleData {
  std::map<std::string, json> tables;
  json player;
};

const SampleData& sampleData() {
  static const SampleData data = [] {
    realm::RealmData realm = realm::load_data(std::filesystem::path(RC_SOURCE_DIR) / "realm/data");
    SampleData d;
    for (const auto& [name, table] : realm.configs) d.tables[name] = table;
    d.player = realm.players.at("10001").data;
    return d;
  }();
  return data;
}

// One game over hostile data: its own engine drawn offscreen, the tables in the writable config
// folder where the download leaves them, the record in the state, a bare screen to open over.
struct HostileGame {
  explicit HostileGame(const std::vector<std::pair<std::string, std::string>>& tableFiles, const json& player)
      : renderer(960, 640) {
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    for (const auto& [name, text] : tableFiles) std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << text;
    ctx.network = requests;
    ctx.game_data->setUserStatusDataByJsonData(player.at("user_status"));
    ctx.game_data->updateCardsOpenByJsonData(player.at("cards_open"));
    ctx.framework.registry.add("hostile_base", game::makeScreen<BareModel, BareControl, BareScene>());
    ctx.framework.openView("hostile_base");
    frames(1);
  }
  // Whether the screen of that name is open: the full screen, a pop-up over it, or a model
  // waiting for the reply of its request.
  bool isOpen(const std::string& name, int requestsBefore) const {
    const auto& root = ctx.framework.static_rootControl;
    if (!root) return false;
    if (root->m_model && root->m_model->getName() == name) return true;
    return root->m_chilrenList.count(name) > 0 || requests->sent > requestsBefore;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      eng.director.step(1.0f / 60);
      eng.bridge.tick(1.0f / 60);
    }
  }

  TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
  std::shared_ptr<SilentRequests> requests = std::make_shared<SilentRequests>();
};

TEST(HostileNumbers, EveryScreenOpensOverARecordAndTablesOfOutOfRangeNumbers) {
  engine::setLogSink([](std::string_view) {});
  for (double value : {1e300, -2147483649.0}) {
    SCOPED_TRACE(engine::loose::numberText(value));
    std::vector<std::pair<std::string, std::string>> tableFiles;
    for (const auto& [name, table] : sampleData().tables) tableFiles.emplace_back(name, hostile(table, value).dump());
    const json player = hostile(sampleData().player, value);
    ASSERT_DOUBLE_EQ(player.at("user_status").at("level").get<double>(), value);
    for (const char* screen : kScreens) {
      SCOPED_TRACE(screen);
      HostileGame game(tableFiles, player);
      const int before = game.requests->sent;
      game.ctx.framework.openView(screen);
      EXPECT_TRUE(game.isOpen(screen, before) || kOpenOnlyWithTheirParameters.count(screen));
      game.frames(20);
    }
  }
  engine::setLogSink({});
}

// One row per class of mended site: a field read with a hostile value reads as the field's
// fallback (the same result as the fallback itself), while an ordinary value reads as itself.
TEST(HostileNumbers, AFieldOutOfRangeReadsAsItsFallback) {
  rc_test::LogCapture log;
  const json& player = sampleData().player;
  HostileGame game({}, player);
  game::AppContext& ctx = game.ctx;
  struct Row {
    const char* site;
    double value, fallback, ordinary;
    std::function<std::string(double)> read;
  };
  const Row rows[] = {
      {"player record: combat figure of a card (GameDataUtil::cardCombatValue)", 1e300, 0, 100,
       [](double v) {
         game::AttrTable attrs;
         attrs.set("hp", v);
         return std::to_string(game::GameDataUtil::cardCombatValue(attrs));
       }},
      {"player record: server time to a date (TimeUtil::gmTime)", -1e300, 0, 86400.0 * 400,
       [](double v) {
         game::TimeUtil t;
         const game::CalendarRecord& r = t.gmTime(v);
         return fmt::format("{}-{}-{} {}:{}", r.year, r.month, r.day, r.hour, r.min);
       }},
      {"reply: seconds of a countdown (CountdownLabel::format)", 1e300, 0, 3661,
       [](double v) { return host::CountdownLabel::format(v, 1); }},
      {"config table: lowest open level of the daily panel (minimumDailyLevel)", -2147483649.0, 99, 5,
       [](double v) { return std::to_string(game::missions::minimumDailyLevel(json{{"1", {{"open_data", v}}}})); }},
      {"config table: quality colour (combiner qualityColour)", 1e300, 0, 2,
       [](double v) {
         const engine::Color3B c = game::combiners::qualityColour(v);
         return fmt::format("{},{},{}", c.r, c.g, c.b);
       }},
      {"config table: bonus profession of a portrait (selectionTexts)", -2147483649.0 * 1e10, 0, 1,
       [](double v) {
         std::string out;
         for (const std::string& line : game::portraits::selectionTexts(
                  json{{"select_effection1", {{1, 5}}}, {"select_effection1_career", v}}))
           out += line + ";";
         return out;
       }},
      {"reply: reward type of a tuple (GameUtilRewards::getUserGoodsCountByTab)", 1e300, 0, 4,
       [&ctx](double v) {
         std::optional<double> n = ctx.game_util->getUserGoodsCountByTab(json{v, 0, 1});
         return n ? engine::loose::numberText(*n) : "none";
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.site);
    EXPECT_EQ(r.read(r.value), r.read(r.fallback));
    EXPECT_NE(r.read(r.ordinary), r.read(r.fallback));
  }
}

}  // namespace
}  // namespace game_test
