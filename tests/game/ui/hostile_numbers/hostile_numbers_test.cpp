// Every registered screen opened once over a player record and config tables whose every number
// is one hostile value: 1e300 (no integer type holds it), -2147483649 (one below the int range),
// and the numeric texts "2147483647" and "-2147483648" (the ends of the int range, where the
// arithmetic after the rule would overflow). Fields the sample data leaves out are added with
// the same value. A number from outside becomes an integer only through the whole-number rule,
// read into its field's own range, so no screen may cast such a value, or compute from it, into
// undefined behaviour: in the sanitizer tree any such cast or overflow aborts the run. The
// screens' requests stay unanswered; the record and tables are what they read. The screens whose
// first tap computes (the refine screens' materials) are opened over a piece and held at every
// point of a grid.
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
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
#include "game/game_display_tables.h"
#include "game/soldier/refine_feed.h"
#include "game/soldier/soldier_rules.h"
#include "game/soldier/upgrade_scene_rules.h"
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
json hostile(const json& doc, const json& value) {
  if (doc.is_number()) return value;
  if (doc.is_structured()) {
    json out = doc;
    for (auto it = out.begin(); it != out.end(); ++it) *it = hostile(*it, value);
    return out;
  }
  return doc;
}

// The hostile values: two numbers and two numeric texts.
const json kHostileValues[] = {1e300, -2147483649.0, "2147483647", "-2147483648"};

// Fields the game reads that rows of the sample tables leave out: added to every row of the
// table, with the hostile value.
const std::pair<const char*, const char*> kFieldsTheSampleLeavesOut[] = {{"equip", "lv_limit"}};

json withLeftOutFields(const std::string& name, json table, const json& value) {
  for (const auto& [tableName, key] : kFieldsTheSampleLeavesOut) {
    if (name != tableName || !table.is_object()) continue;
    for (auto& [id, row] : table.items())
      if (row.is_object() && !row.contains(key)) row[key] = value;
  }
  return table;
}

// Screens whose first tap computes from the record and tables, with what opens them on a piece
// of the sample player: the refine screens, whose materials feed the piece while held.
struct FirstTap {
  const char* screen;
  json params;
};
const FirstTap kFirstTaps[] = {
    {"soldier/soldier_refine", {{"equip_id", "e0601"}}},
    {"soldier/soldier_upgrade", {{"equip_id", "e0601"}}},
};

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

std::vector<std::pair<std::string, std::string>> hostileTables(const json& value) {
  std::vector<std::pair<std::string, std::string>> tableFiles;
  for (const auto& [name, table] : sampleData().tables)
    tableFiles.emplace_back(name, hostile(withLeftOutFields(name, table, 0), value).dump());
  return tableFiles;
}

TEST(HostileNumbers, EveryScreenOpensOverARecordAndTablesOfOutOfRangeNumbers) {
  engine::setLogSink([](std::string_view) {});
  for (const json& value : kHostileValues) {
    SCOPED_TRACE(value.dump());
    const std::vector<std::pair<std::string, std::string>> tableFiles = hostileTables(value);
    const json player = hostile(sampleData().player, value);
    ASSERT_EQ(player.at("user_status").at("level"), value);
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

// Arithmetic after the rule, at the ends of the ranges: each site computes from a field read
// into its own range, so an outside number at the int top gives what a number outside the field
// gives (in the sanitizer tree, an overflow stops the run instead).
TEST(HostileNumbers, ArithmeticOnAFieldReadIntoItsRangeStaysInRange) {
  HostileGame game({}, sampleData().player);
  game::GameDataUtil& util = *game.ctx.game_data_util;
  auto chains = [&](std::string_view pos) { return fmt::format("{}", fmt::join(util.getCardChainByPos(pos), ",")); };
  auto equipAttrs = [&](std::string_view pos) { return util.getEquipAttrsByPos(pos).toJson().dump(); };
  namespace sr = game::soldier;
  const sr::NeedOf need = [](double level) { return level < 20 ? 10.0 : 0.0; };
  auto feed = [&](double top) {
    const sr::FeedCheck c = sr::checkFeed(25, 3, 1, 0, {100, top}, need, true);
    return fmt::format("{} {} {}", c.taken, c.type, c.text);
  };
  auto select = [&](double top) {
    const sr::FeedCheck c = sr::upgrade::willSelect(25, 3, 1, 0, {100, top}, need);
    return fmt::format("{} {} {}", c.taken, c.type, c.text);
  };
  auto cardClass = [](double n) {
    const auto* row = game::game_config::CARD_CLASS_TABLE.fromZero(n);
    return row ? std::string(row->frame1) : std::string("none");
  };
  auto gauge = [](double level, double cap, double preview) {
    std::string out;
    for (const sr::PipState& p : sr::gaugePips(sr::wholeLevel(level), sr::wholeLevel(cap), sr::wholeLevel(preview)))
      out += fmt::format("{}{}{} ", p.visible, p.grey, p.flashing);
    return out;
  };
  struct Row {
    const char* site;
    std::string read, expected;
  };
  const Row rows[] = {
      {"cards_open: the chains of the card at position 2147483647 (chainsAt)", chains("2147483647"), chains("9")},
      {"cards_open: the chains of the card at position -2147483648", chains("-2147483648"), chains("9")},
      {"cards_open: the equipment attributes at position 2147483647 (equipAttrsAt)", equipAttrs("2147483647"),
       equipAttrs("9")},
      {"equip table: the refine check under a top of 2147483647 (checkFeed)", feed(2147483647.0), feed(sr::kLevelMax)},
      {"equip table: the refine check under a top of 1e300", feed(1e300), feed(sr::kLevelMax)},
      {"equip table: the upgrade's check under a top of 2147483647 (willSelect)", select(2147483647.0),
       select(sr::kLevelMax)},
      {"equip table: the upgrade's check under a top of 1e300", select(1e300), select(sr::kLevelMax)},
      {"record and equip table: the refine gauge at -2147483648 under 2147483647 (gaugePips)",
       gauge(-2147483648.0, 2147483647.0, 2147483647.0), gauge(0, 0, 0)},
      {"record and equip table: the refine gauge at 2147483647", gauge(2147483647.0, 1e300, -1e300), gauge(0, 0, 0)},
      {"config table: the class row of card_type 2147483647 (fromZero)", cardClass(2147483647.0), "none"},
      {"config table: the class row of card_type -2147483648", cardClass(-2147483648.0), "none"},
      {"config table: the class row of card_type 0", cardClass(0),
       std::string(game::game_config::CARD_CLASS_TABLE.find(1)->frame1)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.site);
    EXPECT_EQ(r.read, r.expected);
  }
  // An ordinary top still lets the units feed: the mended reads are not a blanket "nothing".
  EXPECT_EQ(feed(11), "3 1 " + std::string(sr::kTipCanFeed));
}

// The total combat value over cards whose values come near the top of the 64-bit range: the
// sum saturates instead of wrapping to a negative total.
TEST(HostileNumbers, TheTotalCombatValueSaturates) {
  const SampleData& sample = sampleData();
  std::vector<std::pair<std::string, std::string>> tableFiles;
  for (const auto& [name, table] : sample.tables) {
    json t = table;
    if (name == "character_detail") {
      for (auto& [id, row] : t.items()) {
        if (!row.is_object()) continue;
        for (auto& [key, v] : row.items())
          if (key.rfind("base_", 0) == 0 || key.rfind("growth_", 0) == 0) v = 0;
        row["base_hp"] = 3.8e18;
      }
    }
    tableFiles.emplace_back(name, t.dump());
  }
  HostileGame game(tableFiles, sample.player);
  game::GameDataUtil& util = *game.ctx.game_data_util;
  game::JsonPtr team = game.ctx.game_data->getTeamData();
  ASSERT_TRUE(team && team->is_array());
  int cards = 0;
  std::int64_t largest = 0;
  for (const json& id : *team) {
    const std::int64_t v = util.getCardCombatById(game::Id(id), 1);
    if (v > 0) ++cards;
    largest = std::max(largest, v);
  }
  ASSERT_GE(cards, 3) << "cards enough to pass the 64-bit top";
  ASSERT_GE(largest, 3000000000000000000) << "each card near the top";
  EXPECT_EQ(util.getTotalCombat(), std::numeric_limits<std::int64_t>::max());
}

// One row per class of mended site: a field read with a hostile value reads as the field's
// fallback (the same result as the fallback itself), while an ordinary value reads as itself.
// The refine screens opened on the sample's piece and held at every point of a grid, so that a
// hold on a material runs the feed's check for a few ticks: over the hostile record and tables,
// and over the ordinary record with hostile tables (a level below the hostile top, where the
// check runs instead of the top-level tip).
TEST(HostileNumbers, TheFirstTapsOfTheRefineScreensComputeInRange) {
  engine::setLogSink([](std::string_view) {});
  for (const json& value : kHostileValues) {
    SCOPED_TRACE(value.dump());
    const std::vector<std::pair<std::string, std::string>> tableFiles = hostileTables(value);
    for (bool hostileRecord : {true, false}) {
      SCOPED_TRACE(hostileRecord ? "hostile record" : "ordinary record");
      const json player = hostileRecord ? hostile(sampleData().player, value) : sampleData().player;
      for (const FirstTap& tap : kFirstTaps) {
        SCOPED_TRACE(tap.screen);
        HostileGame game(tableFiles, player);
        game.ctx.framework.openView(tap.screen, game::makeParams(tap.params));
        game.frames(10);
        ASSERT_TRUE(game.ctx.framework.static_rootControl);
        engine::TouchDispatcher& touches = game.eng.director.getTouchDispatcher();
        for (int x = 40; x < 960; x += 80) {
          for (int y = 40; y < 640; y += 80) {
            touches.touchBegan(1, {static_cast<float>(x), static_cast<float>(y)});
            game.frames(6);  // two feed ticks
            touches.touchEnded(1, {static_cast<float>(x), static_cast<float>(y)});
            game.frames(1);
          }
        }
      }
    }
  }
  engine::setLogSink({});
}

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
