#include "game/like_oo/oo_dataBase.h"

#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/network.h"
#include "game/shared/request_layer.h"
#include "game/string_config.h"
#include "game/shared/trackback.h"

namespace game {

namespace {

// The reply's "data" part decoded into a table of the model's own; nothing when absent.
TablePtr decodeData(const host::util_json& reply) {
  host::util_json data = reply.getNodeWithKey("data");
  if (!data) return nullptr;
  return std::make_shared<json>(data.value());
}

// A failed request of getData: a restored model goes back on the back stack (the current full
// screen stays); the home screen offers its request again ("重新连接": onCreate asks anew,
// until it succeeds); any other fresh model is dropped and the screen that asked stays as it
// is.
void fetchFailed(const ModelPtr& self) {
  AppContext& c = self->ctx();
  if (self->m_type == kModelRestored) {
    // Back on the back stack: the current full screen stays, and the player may go back again.
    c.framework.static_pageList.addData(self);
    return;
  }
  if (self->m_name != c.framework.static_homeName) return;  // the screen that asked stays usable
  // The home screen is where every road ends: the screen that opened it (the download at the
  // end of the login road, a finished battle, a closing tutorial step) has nothing more to
  // offer, so without the home screen the player would have no way on. Its request is offered
  // again until it succeeds.
  cclog("getData: the home screen's request failed; offered again", self->m_name);
  ScreenParamsPtr alert = makeParams(json{{"text", std::string(c.string_config.getTextByKey("m_net_req_failed"))},
                                          {"ok_text", std::string(c.string_config.getTextByKey("m_re_conn"))},
                                          {"cancel_btn", false}});
  // Asked again as at the opening: the model builds its request anew.
  alert->callbacks.emplace("onOkCall", [self](const json&) { self->onCreate(); });
  c.framework.openView("global_pop", std::move(alert));
}

}  // namespace

dataBase::~dataBase() = default;

RequestLayer* dataBase::m_netWork() const { return ctx().network.get(); }

void dataBase::create(std::string name, ScreenParamsPtr params, std::optional<int> alias) {
  m_name = std::move(name);
  m_params = std::move(params);
  m_alias = alias;
  onCreate();
}

void dataBase::callBack(TablePtr data) {
  m_data = std::move(data);
  ControlPtr control = ctx().framework.makeControl(*this);
  if (!control) return;
  control->m_data = shared_from_this();
  control->m_model = shared_from_this();
  onEnter();
  control->create();
  m_control = control;
}

void dataBase::getData() {
  callBack(m_data);
}

void dataBase::getData(std::string_view source, json params) {
  if (m_data) {
    callBack(m_data);
    return;
  }
  // A request URL starts with its scheme (base addresses may be https); any other text,
  // including one that merely contains a URL, names a config table.
  if (source.starts_with("http://") || source.starts_with("https://")) {
    // The model is held by the pending request until the reply comes; the screen does not
    // exist yet, so nothing else would keep it.
    ModelPtr self = shared_from_this();
    RequestLayer* network = m_netWork();
    if (!network) {
      cclog("getData: no request layer for", hideSecrets(source));
      if (m_type == kModelRestored) ctx().framework.static_pageList.addData(self);
      return;
    }
    std::string url(source);
    network->sendHttpRequest(
        guarded(replyGuardName(url),
                [self](const std::string&, const host::util_json& reply, int code, const std::string&,
                       const std::string&) {
                  if (code != kNetOk) {
                    fetchFailed(self);
                    return;
                  }
                  self->callBack(decodeData(reply));
                }),
        url, "GET", params, url, kLoadingFull, true);
    return;
  }
  callBack(ctx().config.getTableConfig(source));
}

TablePtr dataBase::getNativeData(std::string_view name) { return ctx().config.getConfigTable(name); }

void dataBase::getNetData(const std::string& url, json params,
                          std::function<void(TablePtr)> callback, bool smallLoading,
                          bool notifyOnError, const std::string& method) {
  RequestLayer* network = m_netWork();
  if (!network) {
    cclog("getNetData: no request layer for", hideSecrets(url));
    if (notifyOnError && callback) callback(nullptr);
    return;
  }
  network->sendHttpRequest(
      guarded(replyGuardName(url),
              [callback = std::move(callback), notifyOnError](
                  const std::string&, const host::util_json& reply, int code, const std::string&,
                  const std::string&) {
                if (!callback) return;
                if (code == kNetOk) {
                  callback(decodeData(reply));
                } else if (notifyOnError) {
                  callback(nullptr);
                }
              }),
      url, method, params, url, smallLoading ? kLoadingSmall : kLoadingNone, notifyOnError);
}

void dataBase::destroy() { cclog("dataBase destroy", m_name); }
// A model with a source overrides this and calls getData with its request URL or table. By
// default the control is built at once without data, so a screen whose model names no source
// of its own still opens: when this only logged, such a screen never opened and nothing said why.
void dataBase::onCreate() { getData(); }
void dataBase::onEnter() { cclog("dataBase onEnter", m_name); }

}  // namespace game
