// What the fuzz programs that drive whole screens share: a game of its own per input, over the
// engine services of the process's scratch folder, drawn by the null renderer, with the realm's
// sample config tables where the client keeps the tables it downloaded and the sample player's
// record in the state; its requests are answered by `FuzzReplies`, which hands each reply over
// the way the request layer does (game::Network): the real decoder, the player-state refresh,
// then the caller's callback by the reply's status.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "fuzz/fuzz_support.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/request_layer.h"
#include "host/base/util_json.h"
#include "rc_paths.h"

namespace rc_fuzz {

inline std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(RC_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample player's record (realm/data/players/10001.json).
inline const nlohmann::json& samplePlayer() {
  static const nlohmann::json player = nlohmann::json::parse(readSource("realm/data/players/10001.json"));
  return player;
}

// The requests of one input, answered in the order they were sent, one a frame: each with the
// text `replyFor` gives for it (the whole reply body, decoded here as the request layer decodes
// it). Nothing pending after the frame budget means the screen asked for nothing more.
class FuzzReplies : public game::RequestLayer {
 public:
  struct Request {
    Callback callback;
    std::string url, method, tag;
    nlohmann::json params;
    bool notify = false;
  };
  explicit FuzzReplies(game::AppContext& ctx) : ctx_(ctx) {}

  void sendHttpRequest(Callback callback, const std::string& url, const std::string& method,
                       const nlohmann::json& params, const std::string& tag, int, bool notify) override {
    pending_.push_back({std::move(callback), url, method, tag, params, notify});
    ++sent_;
  }

  // The reply body of a request; unset: an empty object as "data".
  std::function<std::string(const Request&)> replyFor;

  // Answers the oldest pending request; false when none is pending.
  bool answerOne() {
    if (pending_.empty()) return false;
    Request r = std::move(pending_.front());
    pending_.pop_front();
    const std::string body = replyFor ? replyFor(r) : std::string(R"({"status":"0","msg":"","data":{}})");
    host::util_json node(body);
    if (!node || node.isEmpty() || !node.value().is_object() || node.value().empty()) {
      if (r.notify && r.callback) r.callback(r.tag, host::util_json(), game::kNetTransportFailure, "", "");
      return true;
    }
    const std::string status = node.getNodeWithKey("status").toStr();
    const std::string version = node.getNodeWithKey("all_config_version").toStr();
    game::responseGameData(ctx_, node);
    if (status == "0" || status == "ok") {
      replyText_ = body;
      if (r.callback) r.callback(r.tag, node, game::kNetOk, status, version);
      replyText_ = {};
    } else if (r.notify && r.callback) {
      r.callback(r.tag, host::util_json(), game::kNetServerFailure, status, version);
    }
    node.release();
    return true;
  }
  size_t pending() const { return pending_.size(); }
  size_t sent() const { return sent_; }
  // As the request layer: the body of the reply whose callback runs.
  std::string_view replyText() const override { return replyText_; }

 private:
  game::AppContext& ctx_;
  std::string_view replyText_;
  std::deque<Request> pending_;
  size_t sent_ = 0;
};

// The games draw over the art the players see: the generators' output in this tree's res_gen
// (atlases and the frame index, bitmap fonts, section animations), which every tree builds
// before its fuzz programs or tests. Without it every atlas, frame and font would be missing and
// the screens would draw nothing: a run without it stops here, saying why. Checked once the
// file lookups search res_gen: every generator has finished, and the first frame of the frame
// index loads from its atlas.
inline void requireGeneratedArt() {
  namespace fs = std::filesystem;
  auto stop = [](const std::string& why) {
    std::fprintf(stderr, "fuzz: no generated art in %s (%s): build the tree's rc_resources\n", RC_GEN_RES_DIR,
                 why.c_str());
    std::abort();
  };
  for (const char* stamp : {".art_stamp", ".bmfont_stamp", ".anim_stamp"}) {
    std::error_code ec;
    if (!fs::exists(fs::path(RC_GEN_RES_DIR) / stamp, ec)) stop(std::string(stamp) + " missing");
  }
  std::ifstream index(fs::path(RC_GEN_RES_DIR) / engine::SpriteFrameCache::kFrameIndexFile);
  std::string line;
  std::getline(index, line);
  const std::string frame = line.substr(0, line.find('\t'));
  engine::TextureCache textures;
  engine::SpriteFrameCache frames{&textures};
  if (frame.empty() || !frames.hasSpriteFrame(frame)) stop("the frame \"" + frame + "\" does not load");
}

// The folders of the games, made once per process: the sample tables where the client keeps the
// downloaded ones, and the process's file lookups (the host layer's loaders use those) over them.
inline std::string gameWritable() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    quiet();
    const fs::path writable = scratch() / "game/writable";
    std::error_code ec;
    fs::create_directories(writable / "config", ec);
    for (const auto& entry : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config"))
      fs::copy_file(entry.path(), writable / "config" / entry.path().filename(),
                    fs::copy_options::overwrite_existing, ec);
    engine::FileUtils::shared().setWritablePath(writable.string());
    engine::FileUtils::shared().setResourcePaths({RC_RES_DIR, RC_GEN_RES_DIR});
    requireGeneratedArt();
    return writable.string();
  }();
  return dir;
}

// Puts a config table back as the sample has it (after an input replaced it), or removes it
// when the sample has none of that name.
inline void restoreTable(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(RC_SOURCE_DIR) / "realm/data/config" / (name + ".config");
  const fs::path kept = fs::path(gameWritable()) / "config" / (name + ".config");
  std::error_code ec;
  if (fs::exists(sample, ec)) fs::copy_file(sample, kept, fs::copy_options::overwrite_existing, ec);
  else fs::remove(kept, ec);
}

// A bare full screen (a model that asks for nothing), for pops to open over: "fuzz_base".
struct BaseModel : game::dataBase {
  RC_CLASS_NAME(FuzzBaseModel);
  void onCreate() override { getData(); }
};
struct BaseControl : game::controlBase {
  RC_CLASS_NAME(FuzzBaseControl);
};
struct BaseScene : game::sceneBase {
  RC_CLASS_NAME(FuzzBaseScene);
};

// One game: engine services of its own (a director drawing with the null renderer, caches,
// preferences) and a fresh context with the fuzz request layer in place.
struct Game {
  Game() {
    director.setRenderer(&renderer);
    replies = std::make_shared<FuzzReplies>(ctx);
    ctx.network = replies;
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // A player record (the realm's form) into the state, as the login's replies put it there.
  void loadPlayer(const nlohmann::json& player) {
    ctx.game_data->setUserStatusDataByJsonData(engine::loose::field(player, "user_status"));
    const nlohmann::json& cards = engine::loose::field(player, "cards_open");
    if (cards.is_object()) ctx.game_data->updateCardsOpenByJsonData(cards);
  }
  // Opens the bare full screen "fuzz_base" and draws its first frame.
  void openBase() {
    ctx.framework.registry.add("fuzz_base", game::makeScreen<BaseModel, BaseControl, BaseScene>());
    ctx.framework.openView("fuzz_base");
    frame();
  }
  // One frame at 1/60 s, after the oldest pending request was answered.
  void frame() {
    replies->answerOne();
    director.step(1.0f / 60);
  }

  engine::NullRenderer renderer;
  engine::Director director;
  engine::FileUtils files{gameWritable(), {RC_RES_DIR, RC_GEN_RES_DIR}};
  // Preferences start empty for every game (a screen may have written some for the last one).
  std::string prefsFile = [] {
    const std::string path = (scratch() / "game/prefs.json").string();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return path;
  }();
  engine::UserDefault prefs{prefsFile};
  // Every fight draws from one seed, so a finding replays the same fight.
  engine::Settings settings = [] {
    engine::Settings s;
    s.set("test_battle_seed", 1);
    return s;
  }();
  engine::AudioEngine audio;
  engine::TextureCache textures;
  engine::SpriteFrameCache frames{&textures};
  host::NDKHelper bridge{&settings, &prefs};
  game::AppContext ctx{{director, files, prefs, settings, audio, textures, frames, bridge}};
  std::shared_ptr<FuzzReplies> replies;
};

}  // namespace rc_fuzz
