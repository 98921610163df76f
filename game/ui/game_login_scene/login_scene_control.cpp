#include "game/ui/game_login_scene/login_scene_control.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/ui/game_login_scene/login_scene_model.h"
#include "game/ui/game_login_scene/login_scene_view.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::game_login_scene {

namespace {

constexpr std::string_view kDownload = "game_resource_download";

std::string text(const json& record, std::string_view key) {
  return engine::loose::idText(engine::loose::field(record, key)).value_or("");
}

}  // namespace

Model& Control::model() const { return static_cast<Model&>(*m_model); }

void Control::onEnter() {
  m_autoLogin = false;
  // Start the run with only what the screens in use hold.
  host::qxAnimNode::removeAllUnusing();
  ctx().engine.frames.removeUnusedSpriteFrames();
  ctx().engine.textures.removeUnusedTextures();
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == 1) {
    Model& m = model();
    if (!m.m_logined) {
      openView("global_pop",
               makeParams({{"title", ctx().string_config.getTextByKey("pop_title_tishi")},
                           {"text", ctx().string_config.getTextByKey("sdk_not_login")},
                           {"ok_text", ctx().string_config.getTextByKey("btn_title_ok")},
                           {"can_touch", true}}));
    } else if (const json* record = m.getCurrentServerInfo()) {
      const std::string uid = text(*record, "uid");
      if (!uid.empty()) {
        if (ctx().game_url) ctx().game_url->USER_TOKEN = uid;
        enterGame();
      } else {
        m.generateNewUser();
      }
    }
    openView("game_login_scene.login_pop");
  } else if (msg == 2) {
    openView("game_login_scene.register_pop");
  } else if (msg == "update_serverlist") {
    const json* record = model().handleServerlistInfo1(engine::loose::field(data, "data"));
    if (!record) {
      // No record to take: offer the request again rather than stopping here.
      cclog("login: the server list holds no server");
      retryAlert([weak = std::weak_ptr<dataBase>(m_model)] {
        if (auto m = std::static_pointer_cast<Model>(weak.lock())) m->__getServerList();
      });
      return;
    }
    useRecord(*record, model().m_platformUid, {});
  } else if (msg == "login_user" || msg == "register_user") {
    const std::string account = text(data, "account");
    const std::string passwd = text(data, "passwd");
    const json* record = model().handleServerlistInfo(engine::loose::field(data, "data"), account, passwd);
    if (!record) return;  // no current server, or none matches: the screen stays as it is
    useRecord(*record, account, passwd);
  } else if (msg == "new_user") {
    if (ctx().game_url) ctx().game_url->USER_TOKEN = text(data, "uid");
    openView("game_login_scene.user_rename");
  } else if (msg == "hasName") {
    openView(kDownload, makeParams({{"firstIn", true}}));
  } else if (msg == "do_login") {
    if (m_autoLogin) testLogin();
  } else if (msg == "auto_login") {
    m_autoLogin = true;
  } else if (msg == "serverlist_failed") {
    retryAlert([weak = std::weak_ptr<dataBase>(m_model)] {
      if (auto m = std::static_pointer_cast<Model>(weak.lock())) m->__getServerList();
    });
  } else if (msg == "new_user_failed") {
    retryAlert([weak = std::weak_ptr<dataBase>(m_model)] {
      if (auto m = std::static_pointer_cast<Model>(weak.lock())) m->generateNewUser();
    });
  }
}

void Control::useRecord(const json& record, const std::string& account, const std::string& passwd) {
  if (ctx().game_url) ctx().game_url->LOGIC_URL = text(record, "domain");
  const std::string uid = text(record, "uid");
  if (!uid.empty()) {
    if (ctx().game_url) ctx().game_url->USER_TOKEN = uid;
    enterGame();
    return;
  }
  createUser(account, record, passwd);
}

void Control::createUser(const std::string& account, const json& record, const std::string& passwd) {
  std::weak_ptr<controlBase> weak = weak_from_this();
  json params = {{"role", "1"},
                 {"account", account},
                 {"server_name", text(record, "server")},
                 {"show_name", ""}};
  // An account of the manual road gets its player only for its password, sent in the body.
  if (!passwd.empty()) params["passwd"] = passwd;
  const std::string verb = passwd.empty() ? "GET" : "POST";
  model().masterRequest("create_user", params, [weak, account, record, passwd](TablePtr data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    const std::string uid = data ? text(*data, "uid") : std::string();
    if (uid.empty()) {
      self->retryAlert([weak, account, record, passwd] {
        auto again = std::static_pointer_cast<Control>(weak.lock());
        if (again && !again->isDestroyed()) again->createUser(account, record, passwd);
      });
      return;
    }
    if (self->ctx().game_url) self->ctx().game_url->USER_TOKEN = uid;
    // A new player: faction 1, no name yet (the name is chosen later in the town).
    self->openView(kDownload, makeParams({{"firstIn", true}}));
  }, verb);
}

void Control::enterGame() { openView(kDownload); }

void Control::testLogin() {
  const TestSetting& test = ctx().test_setting;
  if (test.USER_ACCOUNT.empty()) return;
  if (!test.RESET_USER) {
    sendTestLogin();
    return;
  }
  // The test account starts over: the master server forgets it, the native side its platform
  // user ("resetUser", only once the account is gone); the test login follows either way.
  std::weak_ptr<controlBase> weak = weak_from_this();
  // The master clears an account only for its password, which travels in a body, as at login.
  model().masterRequest("clear_user", {{"passwd", test.USER_PASSWORD}, {"account", test.USER_ACCOUNT}},
                        [weak](TablePtr data) {
                          auto self = std::static_pointer_cast<Control>(weak.lock());
                          if (!self || self->isDestroyed()) return;
                          if (data) self->ctx().native_helper.sendMessage("resetUser");
                          self->sendTestLogin();
                        },
                        "POST");
}

void Control::sendTestLogin() {
  const TestSetting& test = ctx().test_setting;
  std::weak_ptr<controlBase> weak = weak_from_this();
  const std::string account = test.USER_ACCOUNT;
  const std::string passwd = test.USER_PASSWORD;
  model().masterRequest("login_user", {{"passwd", passwd}, {"account", account}},
                        [weak, account, passwd](TablePtr data) {
                          auto self = weak.lock();
                          if (!self || self->isDestroyed() || !data) return;
                          self->updateMsg("login_user", {{"data", *data}, {"account", account}, {"passwd", passwd}});
                        },
                        "POST");
}

void Control::retryAlert(std::function<void()> retry) {
  ScreenParamsPtr params = makeParams({{"text", ctx().string_config.getTextByKey("m_net_req_failed")},
                                       {"ok_text", ctx().string_config.getTextByKey("m_re_conn")}});
  std::weak_ptr<controlBase> weak = weak_from_this();
  params->callbacks.emplace("onOkCall", [weak, retry](const json&) {
    auto self = weak.lock();
    if (self && !self->isDestroyed()) retry();
  });
  // The platform road has nothing else to press while it waits: after cancel the retry is
  // offered again (the manual road's buttons stay usable behind it).
  params->callbacks.emplace("onCancelCall", [weak, retry](const json&) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (self && !self->isDestroyed()) self->retryAlert(retry);
  });
  openView("global_pop", std::move(params));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_login_scene
