// The config download screen "game_resource_download" (model `gameResourceDownloadModel`,
// control `game_resource_download_Control`, view `gameResourceDownView`): between the login and
// the game. It asks the master server for the version of every config table
// ("loading_for_test"), downloads each table whose copy is missing or out of date, one at a
// time ("all_config" under the tag "config_" + name) on a progress bar, and records the
// versions of the tables written, behind one sync of the config folder, after every 16 tables,
// after the last, before a failure's alert and before the exit button ends the application.
// The files of a table are written by a thread of the screen's own while the next table is
// asked for; the versions wait until it has them on the disk. Then it shows the first-login story
// ("pops/quorath_story", parameters {firstIn = true}), loads the player's state
// (`game_data_download`) and opens the scripted first battle "battle" {battle_type = 1,
// stage_name = "短兵相接"} for a new player, or the home screen "game_main_scene".
//
// The progress bar's maximum is the number of tables to download; after each reply its value
// is the number of table requests sent so far (a repeated request counts again), and the label
// "m_donwload_index_lable" shows the list position of the next table as a whole percentage.
// With nothing to download the bar fills, animated, and its end finishes the configs.
//
// The HTTP client's read time-out is 20 s while tables download and 10 s from their end on
// (it applies to every request of the application). Failures offer alerts: the version check
// "重新连接" (again from the start), a table "继续下载" (the same table again; cancel ends the
// application), a failed file write counting as a failed table, and the player data
// "重新下载". The exit button (tag 101) ends the application at any time.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class ExtProgressTime;
class LayoutNode;
class util_json;
}  // namespace host

namespace game::ui::game_resource_download {

class TableWriter;
using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(gameResourceDownloadModel);

  void onCreate() override { getData(); }
  // Resets the state of one opening from the parameters.
  void onEnter() override;

  bool m_firstIn = false;
  json m_oldMap = json::object();  // the versions of the copies on disk
  json m_newMap = json::object();  // the versions the server names
  std::vector<std::string> m_list;  // the tables to download, in order
  int m_total = 0;
  int m_remaining = 0;
  int m_sent = 0;  // table requests sent, repeats included
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(gameResourceDownView);

  void onCreate() override;

  void setIndexText(const std::string& text);
  void hideDownloadNode();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ExtProgressTime> m_bar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_resource_download_Control);

  Control();
  ~Control() override;  // waits for the table files given to the writer

  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // Steps of the road (public for the alerts' retries and for tests).
  void versionCheck();
  void downloadTable(int position);  // 1-based position in the download list
  void configsDone();
  void startDataDownload();

  // Waits until the tables given to the writer are on the disk (their results are taken at the
  // next record); for tests, which read the files at once.
  void settleWrites();

  // Sets the read time-out of the HTTP client behind the request layer (seconds).
  std::function<void(int seconds)> m_setReadTimeout;

 private:
  Model& model() const;
  View* view() const;
  void onVersions(const host::util_json& reply, const std::string& envelopeVersion);
  void onTable(const std::string& name, const host::util_json& reply, int code);
  // True when the reply's data holds the named table.
  bool replyHoldsTable(const std::string& name, const host::util_json& reply) const;
  // The 1-based position of a table in the download list.
  int positionOf(const std::string& name) const;
  // Gives the writer every member of the reply's data (which holds the named table), each to
  // its own file.
  void queueWrites(const std::string& name, const host::util_json& reply);
  // Waits for the writes given; the tables written wait in m_unrecorded for their versions.
  // False when a write failed; `failedTable` then names the table whose reply carried it.
  bool finishWrites(std::string& failedTable);
  // Records the versions of the tables written since the last record (one folder sync for
  // all); false when that failed, the names then still waiting.
  bool recordWritten();
  void alert(json data, std::function<void()> onOk, std::function<void()> onCancel = {});

  bool m_configsDone = false;
  bool m_waitingStory = false;
  std::vector<std::string> m_unrecorded;  // tables written whose versions are not recorded yet
  std::unique_ptr<TableWriter> m_writer;  // made with the first table
  std::size_t m_queued = 0;  // tables given to the writer since its last finish
  unsigned m_round = 0;  // grows when a table fails: replies to the requests sent before are dropped
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_resource_download
