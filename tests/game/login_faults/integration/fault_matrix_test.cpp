// The fault matrix of the login road: every request of the road (server list, player creation,
// version map, each config table, the post-login download, the town's first request) against
// every network fault the
// realm can stage, on the real game with its real screens. For each case the table below says
// what the player sees (the pop-ups in order, their text and the button pressed); the test
// presses those buttons as touches, lifts the fault first, and checks that the road goes on
// (on to the next stage after a retry or a continued download), that the game ends (exit
// statuses) or that the update address is opened (client_upgrade; one without an address only
// tells the player, and the road stays where it was). No case may hang or leave a screen
// without a way on. The table is also the documentation of the road's faults.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/shared/network.h"
#include "game/ui/game_resource_download/game_resource_download.h"
#include "host/ui/control_button.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;
using realm::Script;
using realm::Server;

enum class Step { serverList, createPlayer, versionMap, configTables, cardsOpen, townData };
enum class Fault {
  refused,      // nothing listens on the server's port
  timeout,      // the answer comes after the read time-out
  http404,
  http500,
  http502,
  emptyBody,
  notJson,
  cutBody,      // the envelope cut off half way
  errorStatus,  // a failure status with a message
  statusOne,    // the failure status "1" with a message
  emptyObject,  // the reply "{}"
  exitStatus,   // a status that ends the game ("9527")
  upgrade,      // "client_upgrade" with an address
  upgradeNoUrl, // "client_upgrade" without an address
};
// goesOn: the road continues; exits: the game ends; updates: the update address is opened;
// staysPut: nothing is opened and nothing more is asked, the screen of the step stays up.
enum class End { goesOn, exits, updates, staysPut };

constexpr const char* kLogin = "game_login_scene";
constexpr const char* kDownload = "game_resource_download";
constexpr const char* kUpdateUrl = "http://127.0.0.1:9/robot_cards.apk";
constexpr const char* kServerMsg = "服务器维护中，请稍候";
constexpr const char* kExitMsg = "账号在别处登录";
constexpr const char* kUpgradeMsg = "发现新版本，请更新";

// Texts the player reads.
constexpr const char* kCheckNetwork = "请检查网络";
constexpr const char* kUnstable = "当前网络不稳定,请稍后再试~";
constexpr const char* kServerError = "服务器出错了，请稍后再试！";
constexpr const char* kServerTrouble = "服务器出问题了，请稍后再试！";
constexpr const char* kNoData = "无网络数据!";
constexpr const char* kDataFailed = "数据下载失败，请重新下载！";

// One pop-up: the text shown, the button pressed (by tag: 2 the main button, 3 cancel) and that
// button's title.
struct Pop {
  std::string text;
  int tag;
  std::string button;
};
const Pop kRetry{kUnstable, 2, "重新连接"};          // the login screens' offer to try again
const Pop kContinue{kUnstable, 2, "继续下载"};       // the config download's offer to go on
const Pop kDownloadAgain{kDataFailed, 2, "重新下载"};  // the post-login download's offer
const Pop kNoDataPop{kNoData, 2, "确定"};
const Pop kServerMsgPop{kServerMsg, 2, "确定"};
const Pop kExitPop{kExitMsg, 2, "退出"};
const Pop kUpgradePop{kUpgradeMsg, 2, "更新"};
const Pop kUpgradeNoUrlPop{kUpgradeMsg, 3, "取消"};  // nothing to download: cancel only

struct Case {
  Step step;
  Fault fault;
  std::vector<Pop> pops;
  End end = End::goesOn;
};

// The login screens ask with the small loading overlay and show failures; the config download
// asks silently and offers its own alert; the post-login download shows failures and offers a
// new download.
const std::vector<Case>& matrix() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> out;
    for (Step step : {Step::serverList, Step::createPlayer}) {
      out.push_back({step, Fault::refused, {{kCheckNetwork, 2, "确定"}, kRetry}});
      out.push_back({step, Fault::timeout, {{kCheckNetwork, 2, "确定"}, kRetry}});
      out.push_back({step, Fault::http404, {{kUnstable, 2, "确定"}, kRetry}});
      out.push_back({step, Fault::http500, {{kServerError, 2, "确定"}, kRetry}});
      out.push_back({step, Fault::http502, {{kServerTrouble, 2, "确定"}, kRetry}});
      out.push_back({step, Fault::emptyBody, {kNoDataPop, kRetry}});
      out.push_back({step, Fault::notJson, {kNoDataPop, kRetry}});
      out.push_back({step, Fault::cutBody, {kNoDataPop, kRetry}});
      out.push_back({step, Fault::errorStatus, {kServerMsgPop, kRetry}});
      out.push_back({step, Fault::exitStatus, {kExitPop}, End::exits});
      out.push_back({step, Fault::upgrade, {kUpgradePop}, End::updates});
    }
    out.push_back({Step::serverList, Fault::upgradeNoUrl, {kUpgradeNoUrlPop}, End::staysPut});
    for (Step step : {Step::versionMap, Step::configTables}) {
      const Pop& offer = step == Step::versionMap ? kRetry : kContinue;
      for (Fault f : {Fault::refused, Fault::timeout, Fault::http404, Fault::http500, Fault::http502,
                      Fault::errorStatus})
        out.push_back({step, f, {offer}});
      for (Fault f : {Fault::emptyBody, Fault::notJson, Fault::cutBody}) out.push_back({step, f, {kNoDataPop, offer}});
      out.push_back({step, Fault::exitStatus, {kExitPop}, End::exits});
      out.push_back({step, Fault::upgrade, {kUpgradePop}, End::updates});
    }
    out.push_back({Step::cardsOpen, Fault::refused, {{kCheckNetwork, 2, "确定"}, kDownloadAgain}});
    out.push_back({Step::cardsOpen, Fault::timeout, {{kCheckNetwork, 2, "确定"}, kDownloadAgain}});
    out.push_back({Step::cardsOpen, Fault::http404, {{kUnstable, 2, "确定"}, kDownloadAgain}});
    out.push_back({Step::cardsOpen, Fault::http500, {{kServerError, 2, "确定"}, kDownloadAgain}});
    out.push_back({Step::cardsOpen, Fault::http502, {{kServerTrouble, 2, "确定"}, kDownloadAgain}});
    for (Fault f : {Fault::emptyBody, Fault::notJson, Fault::cutBody})
      out.push_back({Step::cardsOpen, f, {kNoDataPop, kDownloadAgain}});
    out.push_back({Step::cardsOpen, Fault::errorStatus, {kServerMsgPop, kDownloadAgain}});
    out.push_back({Step::cardsOpen, Fault::exitStatus, {kExitPop}, End::exits});
    out.push_back({Step::cardsOpen, Fault::upgrade, {kUpgradePop}, End::updates});
    // The town's first request ends the road: the download screen behind it has nothing more
    // to offer, so the request is offered again.
    out.push_back({Step::townData, Fault::refused, {{kCheckNetwork, 2, "确定"}, kRetry}});
    out.push_back({Step::townData, Fault::timeout, {{kCheckNetwork, 2, "确定"}, kRetry}});
    out.push_back({Step::townData, Fault::http500, {{kServerError, 2, "确定"}, kRetry}});
    for (Fault f : {Fault::emptyBody, Fault::cutBody, Fault::emptyObject})
      out.push_back({Step::townData, f, {kNoDataPop, kRetry}});
    out.push_back({Step::townData, Fault::statusOne, {kServerMsgPop, kRetry}});
    return out;
  }();
  return cases;
}

const char* stepName(Step s) {
  switch (s) {
    case Step::serverList: return "server list";
    case Step::createPlayer: return "player creation";
    case Step::versionMap: return "version map";
    case Step::configTables: return "config tables";
    case Step::cardsOpen: return "post-login download";
    case Step::townData: return "town data";
  }
  return "";
}
const char* faultName(Fault f) {
  switch (f) {
    case Fault::refused: return "connection refused";
    case Fault::timeout: return "delay past the read time-out";
    case Fault::http404: return "HTTP 404";
    case Fault::http500: return "HTTP 500";
    case Fault::http502: return "HTTP 502";
    case Fault::emptyBody: return "empty body";
    case Fault::notJson: return "body not JSON";
    case Fault::cutBody: return "body cut in half";
    case Fault::errorStatus: return "error status";
    case Fault::statusOne: return "status 1";
    case Fault::emptyObject: return "empty object";
    case Fault::exitStatus: return "exit status";
    case Fault::upgrade: return "client_upgrade";
    case Fault::upgradeNoUrl: return "client_upgrade without an address";
  }
  return "";
}

// The server and method of a step's request.
std::pair<Server, std::string> requestOf(Step s) {
  switch (s) {
    case Step::serverList: return {Server::master, "get_user_server_list"};
    case Step::createPlayer: return {Server::master, "new_user"};
    case Step::versionMap: return {Server::master, "loading_for_test"};
    case Step::configTables: return {Server::master, "all_config"};
    case Step::cardsOpen: return {Server::game, "cards.open"};
    case Step::townData: return {Server::game, "user.npc_info"};
  }
  return {};
}

// The read time-out the test gives the client, and a delay that outlasts it.
constexpr int kReadTimeoutSeconds = 1;
constexpr int kDelayMs = 2500;

std::optional<Script> scriptOf(Fault f) {
  switch (f) {
    case Fault::refused: return std::nullopt;  // staged by stopping the realm
    case Fault::timeout: return Script::delay(kDelayMs);
    case Fault::http404: return Script::http_error(404);
    case Fault::http500: return Script::http_error(500);
    case Fault::http502: return Script::http_error(502);
    case Fault::emptyBody: return Script::empty_body();
    case Fault::notJson: return Script::raw_body("<html><body>502 Bad Gateway</body></html>");
    case Fault::cutBody: return Script::broken_body();
    case Fault::errorStatus: return Script::with_status("error_maintain", kServerMsg);
    case Fault::statusOne: return Script::with_status("1", kServerMsg);
    case Fault::emptyObject: return Script::custom(json::object());
    case Fault::exitStatus: return Script::with_status("9527", kExitMsg);
    case Fault::upgrade:
      return Script::custom({{"status", "0"}, {"msg", ""}, {"client_upgrade", {{"url", kUpdateUrl}, {"msg", kUpgradeMsg}}}});
    case Fault::upgradeNoUrl:
      return Script::custom({{"status", "0"}, {"msg", ""}, {"client_upgrade", {{"url", ""}, {"msg", kUpgradeMsg}}}});
  }
  return std::nullopt;
}

size_t countOf(Journey& j, const std::string& method) {
  size_t n = 0;
  for (const realm::Request& r : j.realm().requests()) n += r.method == method;
  return n;
}

// The text the open alert shows, and the title of one of its buttons.
std::string popText(Journey& j) {
  for (const char* name : {"m_only_text_label", "m_text_label"}) {
    auto label = j.member<engine::LabelTTF>("global_pop", name);
    if (label && label->isVisible() && !label->getString().empty()) return label->getString();
  }
  return "";
}
std::string buttonTitle(Journey& j, int tag) {
  auto button = j.button("global_pop", tag);
  return button ? button->getTitleForState(host::ControlState::Normal) : "<no button>";
}

// A port nothing listens on (the discard port): a request there is refused.
constexpr const char* kDeadServer = "http://127.0.0.1:9";

// A share of one request's cases: those whose place among the request's cases is `part` modulo
// `parts` (the config download's cases, each on a new phone, are the slowest and run in shares).
struct Share {
  Step step;
  int part = 0;
  int parts = 1;
};

journey::Options quietPhone() {
  journey::Options options;
  options.render = false;
  return options;
}

class FaultMatrix : public ::testing::TestWithParam<Share> {
 protected:
  // The client's reads time out after a second, and the update address is recorded instead of
  // being opened.
  void prepareClient(Journey& j) {
    network(j)->client().setReadTimeout(kReadTimeoutSeconds);
    network(j)->setOpenUrl([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  static std::shared_ptr<game::Network> network(Journey& j) {
    return std::dynamic_pointer_cast<game::Network>(j.ctx().network);
  }
  // Keeps the config download at the short time-out once its screen is up.
  static void shortenDownloadTimeouts(Journey& j) {
    auto control = std::dynamic_pointer_cast<game::ui::game_resource_download::Control>(j.control(kDownload));
    if (!control) return;
    std::weak_ptr<game::Network> net = network(j);
    control->m_setReadTimeout = [net](int) {
      if (auto n = net.lock()) n->client().setReadTimeout(kReadTimeoutSeconds);
    };
  }

  // A delay costs a read time-out of real time per table: it is staged for the first, the
  // middle and the last table only; every other fault for every table.
  static bool timedTablesOnly(const Case& c, size_t index, size_t count) {
    if (c.fault != Fault::timeout) return true;
    return index == 0 || index == count / 2 || index + 1 == count;
  }
  static size_t faultedTables(const Case& c, size_t count) {
    if (c.fault == Fault::refused) return 0;  // a refused request never reaches the realm
    return c.fault == Fault::timeout ? std::min<size_t>(3, count) : count;
  }

  // Stages a scripted fault for the step's request (every table, for the config tables).
  static void stage(Journey& j, const Case& c) {
    const auto [server, method] = requestOf(c.step);
    if (c.step == Step::configTables) {
      size_t i = 0;
      const size_t n = j.realm().configs().size();
      for (const auto& [name, table] : j.realm().configs()) {
        if (timedTablesOnly(c, i++, n))
          j.realm().script(server, method, scriptOf(c.fault)->only_for("config_name", name));
      }
    } else {
      j.realm().script(server, method, *scriptOf(c.fault));
    }
  }

  // A refused connection: once the request before the step's is on its way (its address
  // already built), the step's server address is pointed at a port nothing listens on; the
  // returned function points it back.
  static std::function<void()> refuse(Journey& j, Step step) {
    game::GameUrl& urls = *j.ctx().game_url;
    const bool game = step == Step::cardsOpen || step == Step::townData;
    std::string* address = game ? &urls.LOGIC_URL : &urls.MASTER_URL;
    switch (step) {
      case Step::serverList:
        break;  // the first request of the road: dead from the start
      case Step::createPlayer:
      case Step::versionMap:
        // While the server list is asked for.
        EXPECT_TRUE(j.waitFor([&] { return network(j)->pendingCount() > 0; }, 900, "the server list request"));
        break;
      case Step::configTables:
      case Step::cardsOpen:
        // While the version map is asked for.
        EXPECT_TRUE(j.waitFor([&] { return j.screen() == kDownload && network(j)->pendingCount() > 0; }, 900,
                              "the version map request"));
        break;
      case Step::townData:
        // While the post-login download is asked for (held back by the realm, see stage).
        EXPECT_TRUE(j.waitFor([&] { return countOf(j, "cards.open") > 0; }, 900, "the post-login download"));
        break;
    }
    if (step == Step::cardsOpen) {
      // The game server's address comes with the server list; the version map is sent after it.
      EXPECT_FALSE(urls.LOGIC_URL.empty());
    }
    const std::string good = *address;
    *address = kDeadServer;
    return [&j, game, good] {
      game::GameUrl& u = *j.ctx().game_url;
      (game ? u.LOGIC_URL : u.MASTER_URL) = good;
    };
  }

  // Presses through the case's pop-ups; `lift` runs before the last press (the fault is gone
  // by the time the road goes on).
  void pressThrough(Journey& j, const Case& c, const std::function<void()>& lift) {
    for (size_t i = 0; i < c.pops.size(); ++i) {
      const Pop& pop = c.pops[i];
      SCOPED_TRACE(testing::Message() << "pop-up " << i + 1 << ": " << pop.text);
      ASSERT_TRUE(j.waitFor(
          [&] {
            shortenDownloadTimeouts(j);
            return j.hasPop("global_pop") && popText(j) == pop.text && buttonTitle(j, pop.tag) == pop.button;
          },
          20000, "the pop-up"))
          << "shown: \"" << popText(j) << "\" with \"" << buttonTitle(j, pop.tag) << "\"";
      if (i + 1 == c.pops.size() && lift) lift();
      ASSERT_TRUE(j.press("global_pop", pop.tag));
      j.frame();
    }
  }

  std::vector<std::string> opened;
};

// The phone that has played once: the whole road, configs downloaded.
void playOnce(Journey& j) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return countOf(j, "cards.open") > 0; }, 6000, "the first road"));
  j.stopClient();
}

constexpr const char* kTownMissing = "-------------- not find game_main_scene";

// One request of the road (the test's parameter) against every fault of the matrix: one test
// per request (or share of its cases), so that they run side by side.
TEST_P(FaultMatrix, EveryFaultOfOneRequestOfTheRoad) {
  const Share share = GetParam();
  const Step step = share.step;
  // Player creation and the config download happen on a phone that never played, each case
  // on a new one; the other requests' cases on the phone that played once.
  const bool newPhone = step == Step::createPlayer || step == Step::configTables;
  std::optional<Journey> known;
  if (!newPhone) {
    known.emplace(quietPhone());
    playOnce(*known);
    if (HasFatalFailure()) return;
  }

  int place = -1;
  for (const Case& c : matrix()) {
    if (c.step != step || ++place % share.parts != share.part) continue;
    SCOPED_TRACE(testing::Message() << stepName(c.step) << " x " << faultName(c.fault));
    opened.clear();
    std::optional<Journey> fresh;
    if (newPhone) fresh.emplace(quietPhone());
    Journey& j = newPhone ? *fresh : *known;
    j.realm().clear_scripts();
    j.realm().clear_requests();
    const int townBefore = j.logCount(kTownMissing);
    auto reachedTown = [&] {
      if (j.ctx().framework.registry.find("game_main_scene")) return j.screen() == "game_main_scene";
      return j.logCount(kTownMissing) > townBefore;
    };

    if (c.fault != Fault::refused) stage(j, c);
    // A refused town request: the post-login download is held long enough for the test to
    // point the game server's address away while it is out.
    if (c.fault == Fault::refused && c.step == Step::townData)
      j.realm().script(Server::game, "cards.open", Script::delay(300));
    j.startClient();
    prepareClient(j);
    std::function<void()> lift;
    if (c.fault == Fault::refused) lift = refuse(j, c.step);
    pressThrough(j, c, lift);
    if (HasFatalFailure()) return;

    switch (c.end) {
      case End::exits: {
        bool ended = false;
        for (int i = 0; i < 300 && !ended; ++i) ended = !j.frame();
        EXPECT_TRUE(ended) << "the exit button ends the game";
        break;
      }
      case End::updates:
        EXPECT_EQ(opened, std::vector<std::string>{kUpdateUrl});
        break;
      case End::staysPut: {
        const std::string screen = j.screen();
        const size_t asked = j.realm().requests().size();
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(j.frame()) << "the game keeps running";
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(j.hasPop("global_pop"));
        EXPECT_EQ(j.screen(), screen);
        EXPECT_EQ(j.realm().requests().size(), asked) << "the road does not go on by itself";
        break;
      }
      case End::goesOn:
        switch (c.step) {
          case Step::serverList:
          case Step::createPlayer:
            EXPECT_TRUE(j.waitFor([&] { return j.screen() == kDownload; }, 6000, "the download screen"));
            break;
          case Step::versionMap:
          case Step::cardsOpen:
          case Step::townData:
            EXPECT_TRUE(j.waitFor(reachedTown, 6000, "the town"));
            break;
          case Step::configTables: {
            // Every other table fails once too: the same pop-ups, pressed the same way.
            const size_t tables = j.realm().configs().size();
            EXPECT_TRUE(j.waitFor(
                [&] {
                  shortenDownloadTimeouts(j);
                  if (j.hasPop("global_pop")) {
                    const std::string shown = popText(j);
                    if (shown == kNoData || shown == kUnstable) j.press("global_pop", 2);
                  }
                  return countOf(j, "cards.open") > 0;
                },
                tables * 3000, "the download through every table's fault"));
            // A refused table never reached the realm; a scripted one was asked for twice.
            EXPECT_EQ(countOf(j, "all_config"), tables + faultedTables(c, tables));
            break;
          }
        }
        break;
    }
    j.stopClient();
  }
}

INSTANTIATE_TEST_SUITE_P(Road, FaultMatrix,
                         ::testing::Values(Share{Step::serverList}, Share{Step::createPlayer},
                                           Share{Step::versionMap}, Share{Step::configTables, 0, 4},
                                           Share{Step::configTables, 1, 4}, Share{Step::configTables, 2, 4},
                                           Share{Step::configTables, 3, 4}, Share{Step::cardsOpen},
                                           Share{Step::townData}),
                         [](const ::testing::TestParamInfo<Share>& info) {
                           // As a test name: "server_list", "config_tables_2of4".
                           std::string name = stepName(info.param.step);
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           if (info.param.parts > 1)
                             name += "_" + std::to_string(info.param.part + 1) + "of" + std::to_string(info.param.parts);
                           return name;
                         });

}  // namespace
