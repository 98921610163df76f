#include "game/ui/game_resource_download/game_resource_download.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "engine/platform/preferences.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data_download.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/network.h"
#include "game/shared/trackback.h"
#include "game/ui/game_resource_download/config_download.h"
#include "game/ui/game_resource_download/table_writer.h"
#include "host/anim/layout_node.h"
#include "host/base/util_json.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::game_resource_download {

namespace {

constexpr int kDownloadReadTimeout = 20;
constexpr int kAfterDownloadReadTimeout = 10;
constexpr int kExitTag = 101;
// Tables written before their versions are recorded together, behind one sync of the config
// folder: a broken-off download gets at most that many tables again on the next run.
constexpr std::size_t kTablesPerRecord = 16;
// The pace of the bar's fill when there is nothing to download, in full bars a second: the
// decision is made at once, so its fill is a short animation (1/6 s, ten frames), not the bar's
// default second.
constexpr float kNothingToDownloadPace = 6;

// The engine's file lookups and the preferences where the tables are kept.
TableStore storeOf(AppContext& ctx) { return TableStore{ctx.engine.files, ctx.engine.prefs, ctx.config}; }

}  // namespace

// ---- Model -------------------------------------------------------------------------------

void Model::onEnter() {
  m_firstIn = m_params && engine::loose::truthy(m_params->get("firstIn"));
  m_oldMap = json::object();
  m_newMap = json::object();
  m_list.clear();
  m_total = 0;
  m_remaining = 0;
  m_sent = 0;
}

// ---- View --------------------------------------------------------------------------------

void View::onCreate() {
  engine::SpriteFrameCache& frames = ctx().engine.frames;
  frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_game_resources_download.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("download button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  if (auto label = m_layout->getLabelTTF("m_file_name_lable")) {
    label->setString(std::string(ctx().string_config.getTextByKey("m_download_cfg")));
  }
  if (auto label = m_layout->getLabelTTF("m_donwload_index_lable")) label->setString("");
  if (auto label = m_layout->getLabelTTF("m_download_size_lable")) label->setString("");

  m_bar = host::ExtProgressTime::create(frames.spriteFrameByName("icon_loading_bar_slot.png"),
                                        frames.spriteFrameByName("icon_loading_bar.png"));
  if (!m_bar) {
    // Without its pictures the bar still counts and reports, so the road goes on.
    cclog("download bar: frames icon_loading_bar_slot.png / icon_loading_bar.png missing");
    m_bar = std::make_shared<host::ExtProgressTime>();
    m_bar->scheduleUpdate();
  }
  // A non-zero maximum until the download list sets its own, so a fill to the maximum shows.
  m_bar->setMaxValue(1);
  m_bar->setCurValue(0);
  m_bar->setAnchorPoint({0, 0.5f});
  if (engine::NodePtr holder = m_layout->getMember("m_progress_node")) {
    m_bar->setPosition(0, 0);
    holder->addChild(m_bar);
  } else {
    m_rootView->addChild(m_bar);
  }
}

void View::setIndexText(const std::string& text) {
  if (!m_layout) return;
  if (auto label = m_layout->getLabelTTF("m_donwload_index_lable")) label->setString(text);
}

void View::hideDownloadNode() {
  if (!m_layout) return;
  if (engine::NodePtr node = m_layout->getMember("m_download_node")) node->setVisible(false);
}

// ---- Control -----------------------------------------------------------------------------

Control::Control() {
  m_setReadTimeout = [this](int seconds) {
    if (auto net = std::dynamic_pointer_cast<Network>(ctx().network)) net->client().setReadTimeout(seconds);
  };
}

Control::~Control() = default;

Model& Control::model() const { return static_cast<Model&>(*m_model); }
View* Control::view() const { return static_cast<View*>(m_view.get()); }

void Control::onEnter() { versionCheck(); }

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == kExitTag) {
    std::string failed;
    finishWrites(failed);  // what the disk holds is recorded; a failed table comes again next run
    if (recordWritten()) ctx().engine.prefs.flush();
    ctx().game.exit();
  } else if (msg == "story_completed") {
    if (!m_waitingStory) return;
    m_waitingStory = false;
    startDataDownload();
  }
}

void Control::versionCheck() {
  std::weak_ptr<controlBase> weak = weak_from_this();
  if (View* v = view(); v && v->m_bar) {
    v->m_bar->registerScriptBarHandler(guarded(
        "download bar", [weak](host::ExtProgressTime&, float value, float maximum) {
          auto self = std::static_pointer_cast<Control>(weak.lock());
          if (!self || self->isDestroyed()) return;
          if (value == maximum && self->model().m_remaining == 0) self->configsDone();
        }));
  }
  std::optional<std::string> url =
      urlForKey(ctx(), "loading_for_test");
  if (!url || !ctx().network) {
    cclog("download: no request for loading_for_test");
    return;
  }
  ctx().network->sendHttpRequest(
      guarded("loading_for_test reply",
              [weak](const std::string&, const host::util_json& reply, int code, const std::string&,
                     const std::string& version) {
                auto self = std::static_pointer_cast<Control>(weak.lock());
                if (!self || self->isDestroyed()) return;
                if (code != kNetOk || !reply) {
                  self->alert({{"text", self->ctx().string_config.getTextByKey("m_net_req_failed")},
                               {"ok_text", self->ctx().string_config.getTextByKey("m_re_conn")}},
                              [weak] {
                                auto again = std::static_pointer_cast<Control>(weak.lock());
                                if (again && !again->isDestroyed()) again->versionCheck();
                              });
                  return;
                }
                self->onVersions(reply, version);
              }),
      *url, "GET", json(), *url, kLoadingNone, true);
}

void Control::onVersions(const host::util_json& reply, const std::string& envelopeVersion) {
  Model& m = model();
  const json& data = reply.getNodeWithKey("data").value();

  std::string setVersion = envelopeVersion;
  if (const json* v = engine::loose::find(data, "all_config_version")) {
    setVersion = engine::loose::idText(*v).value_or("");
  }
  engine::UserDefault& prefs = ctx().engine.prefs;
  prefs.setStringForKey("all_config_version", setVersion);
  // Stored, never compared: written out without a disk wait (a power cut takes back only a text
  // the next version check writes again).
  prefs.flush(engine::Durability::Unsynced);

  m.m_oldMap = readVersionFile(ctx().engine.files);
  const json* versions = engine::loose::find(data, "game_config_version");
  m.m_newMap = versions && versions->is_object() ? *versions : json::object();

  const engine::FileUtils& files = ctx().engine.files;
  m.m_list = changedTables(
      m.m_oldMap, m.m_newMap, [&prefs](const std::string& name) { return prefs.getStringForKey(name); },
      [&files](const std::string& name) { return files.isFileExist(configPath(name)); });
  m.m_total = m.m_remaining = static_cast<int>(m.m_list.size());
  cclog("download: tables to download", m.m_total);

  View* v = view();
  if (m.m_list.empty()) {
    if (v && v->m_bar) {
      v->m_bar->setCurValue(v->m_bar->getMaxValue(), true, kNothingToDownloadPace);
    } else {
      configsDone();
    }
    return;
  }
  if (m_setReadTimeout) m_setReadTimeout(kDownloadReadTimeout);
  if (v && v->m_bar) v->m_bar->setMaxValue(static_cast<float>(m.m_total));
  downloadTable(1);
}

void Control::downloadTable(int position) {
  Model& m = model();
  if (position < 1 || position > static_cast<int>(m.m_list.size())) return;
  const std::string name = m.m_list[static_cast<size_t>(position - 1)];
  std::optional<std::string> url = urlForKey(ctx(), "all_config");
  if (!url || !ctx().network) {
    cclog("download: no request for all_config");
    return;
  }
  ++m.m_sent;
  std::weak_ptr<controlBase> weak = weak_from_this();
  const unsigned round = m_round;
  // The table is written as the text it came in and read from its file later: the reply's
  // tables need no decoded tree.
  ctx().network->sendHttpRequestKeepingData(
      guarded("all_config reply",
              [weak, name, round](const std::string&, const host::util_json& reply, int code,
                                  const std::string&, const std::string&) {
                auto self = std::static_pointer_cast<Control>(weak.lock());
                if (!self || self->isDestroyed()) return;
                // A request sent ahead of a table that then failed: that table comes again
                // first, and this one after it.
                if (round != self->m_round) return;
                self->onTable(name, reply, code);
              }),
      *url, "GET", json{{"config_name", name}}, "config_" + name, kLoadingNone, true);
}

void Control::onTable(const std::string& name, const host::util_json& reply, int code) {
  Model& m = model();
  View* v = view();
  if (v && v->m_bar) v->m_bar->setCurValue(static_cast<float>(m.m_sent));

  // A table written earlier whose file failed is taken again from there; so is this one when
  // its reply failed.
  bool ok = code == kNetOk && reply && replyHoldsTable(name, reply) && !(m_writer && m_writer->failed());
  std::string retried = name;
  if (ok) {
    queueWrites(name, reply);
    --m.m_remaining;
    if (m.m_remaining > 0) {
      // The next table's request leaves while this one's files are still being written.
      const int next = m.m_total - m.m_remaining + 1;
      if (v) v->setIndexText(fmt::format("{}%", next * 100 / m.m_total));
      downloadTable(next);
    }
    if (m.m_remaining <= 0 || m_unrecorded.size() + m_queued >= kTablesPerRecord) {
      // The tables' files are on the disk before their versions are recorded.
      ok = finishWrites(retried) && recordWritten();
    }
  } else {
    if (!finishWrites(retried)) cclog("download: a table written before failed", retried);
  }
  if (!ok) {
    ++m_round;  // a request sent ahead is asked again after the failed table
    recordWritten();  // the tables written before the failed one
    m.m_remaining = m.m_total - positionOf(retried) + 1;
    cclog("download failed", "config_" + retried);
    ctx().engine.prefs.flush();  // what was recorded so far, before the player may quit
    std::weak_ptr<controlBase> weak = weak_from_this();
    AppContext* ctx = &this->ctx();
    alert({{"text", ctx->string_config.getTextByKey("m_net_req_failed")}, {"ok_text", "继续下载"}},
          [weak] {
            auto self = std::static_pointer_cast<Control>(weak.lock());
            if (!self || self->isDestroyed()) return;
            Model& model = self->model();
            self->downloadTable(model.m_total - model.m_remaining + 1);
          },
          [ctx] { exitGame(*ctx); });
    return;
  }

  if (m.m_remaining <= 0) {
    // The versions kept in the preferences back the version file up, and like it are written
    // without a disk wait: the tables they name are on the disk already, and versions lost to a
    // power cut only make the next run download those tables again.
    ctx().engine.prefs.flush(engine::Durability::Unsynced);
    if (m_setReadTimeout) m_setReadTimeout(kAfterDownloadReadTimeout);
    configsDone();
  }
}

bool Control::replyHoldsTable(const std::string& name, const host::util_json& reply) const {
  const json& data = reply.getNodeWithKey("data").value();
  // The named table must be there: a reply without it downloaded nothing.
  if (!data.is_object() || !data.contains(name)) {
    cclog("download: the reply lacks the table", name);
    return false;
  }
  return true;
}

int Control::positionOf(const std::string& name) const {
  const std::vector<std::string>& list = model().m_list;
  const auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end()) return model().m_total - model().m_remaining + 1;
  return static_cast<int>(it - list.begin()) + 1;
}

void Control::queueWrites(const std::string& name, const host::util_json& reply) {
  const json& data = reply.getNodeWithKey("data").value();
  // Each table is written as the text it came in; the decoded tree serves only where that text
  // cannot be had (a request layer that keeps none) or does not name the same tables.
  // The request layer's cut when it made one (the tables then stand undecoded in `data`), else
  // the reply's text cut here.
  std::optional<engine::JsonMemberTexts> members;
  if (ctx().network) {
    if (const engine::JsonMemberTexts* cut = ctx().network->replyDataTexts()) {
      members = *cut;
    } else {
      members = engine::jsonMemberTexts(ctx().network->replyText(), "data");
    }
  }
  std::unordered_map<std::string_view, std::string_view> texts;  // views into `members`
  if (members) {
    for (const auto& [member, text] : *members) texts.emplace(member, text);
    if (texts.size() != members->size() || texts.size() != data.size()) texts.clear();
  }
  if (!m_writer) m_writer = std::make_unique<TableWriter>();
  const engine::FileUtils& files = ctx().engine.files;
  const std::string& writable = files.getWritablePath();
  for (const auto& [key, table] : data.items()) {
    if (!isSafeConfigName(key)) {
      cclog("config name refused", key);
      continue;
    }
    auto it = texts.find(key);
    std::string text = it != texts.end() ? std::string(it->second) : table.dump();
    std::string target = files.writablePathFor(configPath(key));
    const bool inWritable = !writable.empty() && target.compare(0, writable.size(), writable) == 0;
    m_writer->write(key, name, std::move(target), std::move(text), inWritable);
    ctx().config.deleteConfigData(key);  // no copy of the old file is kept from here on
  }
  ++m_queued;
}

bool Control::finishWrites(std::string& failedTable) {
  if (!m_writer) return true;
  TableWriter::Finished done = m_writer->finish();
  m_queued = 0;
  if (!done.written.empty()) {
    // Later lookups find the new files, and the game reads the new tables, not cached copies.
    ctx().engine.files.purgeCachedEntries();
    for (const std::string& key : done.written) {
      ctx().config.deleteConfigData(key);
      if (std::find(m_unrecorded.begin(), m_unrecorded.end(), key) == m_unrecorded.end()) {
        m_unrecorded.push_back(key);
      }
    }
  }
  if (!done.failedName) return true;
  cclog("config write failed", *done.failedName);
  failedTable = done.failedOwner.value_or(failedTable);
  return false;
}

void Control::settleWrites() {
  if (m_writer) m_writer->settle();
}

bool Control::recordWritten() {
  Model& m = model();
  TableStore store = storeOf(ctx());
  if (!recordTables(store, m.m_oldMap, m.m_newMap, m_unrecorded)) return false;
  m_unrecorded.clear();
  return true;
}

void Control::configsDone() {
  if (m_configsDone) return;
  m_configsDone = true;
  if (View* v = view()) v->hideDownloadNode();
  ctx().res_util.cacheResources();
  if (model().m_firstIn) {
    m_waitingStory = true;
    openView("pops/quorath_story");
  } else {
    startDataDownload();
  }
}

void Control::startDataDownload() {
  std::weak_ptr<controlBase> weak = weak_from_this();
  auto onEnd = [weak](bool ok) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    if (!ok) {
      self->alert({{"text", "数据下载失败，请重新下载！"}, {"ok_text", "重新下载"}}, [weak] {
        auto again = std::static_pointer_cast<Control>(weak.lock());
        if (again && !again->isDestroyed()) again->startDataDownload();
      });
      return;
    }
    // Later lookups must find the tables written here, not paths resolved before.
    self->ctx().engine.files.purgeCachedEntries();
    cclog("download: the road goes on to", self->model().m_firstIn ? "battle" : "game_main_scene");
    if (self->model().m_firstIn) {
      self->openView("battle", makeParams({{"battle_type", 1}, {"stage_name", "短兵相接"}}));
    } else {
      self->openView("game_main_scene");
    }
  };
  if (!ctx().game_data_download) {
    cclog("download: no player data download");
    onEnd(false);
    return;
  }
  ctx().game_data_download->start(std::move(onEnd));
}

void Control::alert(json data, std::function<void()> onOk, std::function<void()> onCancel) {
  ScreenParamsPtr params = makeParams(std::move(data));
  if (onOk) params->callbacks.emplace("onOkCall", [onOk = std::move(onOk)](const json&) { onOk(); });
  if (onCancel) {
    params->callbacks.emplace("onCancelCall", [onCancel = std::move(onCancel)](const json&) { onCancel(); });
  }
  openView("global_pop", std::move(params));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_resource_download
