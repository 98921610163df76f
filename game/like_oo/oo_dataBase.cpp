#include "game/like_oo/oo_dataBase.h"

#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"

namespace game {

namespace {

// The reply's "data" part decoded into a table of the model's own; nothing when absent.
TablePtr decodeData(const host::util_json& reply) {
  host::util_json data = reply.getNodeWithKey("data");
  if (!data) return nullptr;
  return std::make_shared<json>(data.value());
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
    auto failed = [self]() {
      if (self->m_type == kModelRestored) {
        self->ctx().framework.static_pageList.addData(self);
      }
    };
    RequestLayer* network = m_netWork();
    if (!network) {
      cclog("getData: no request layer for", std::string(source));
      failed();
      return;
    }
    std::string url(source);
    network->sendHttpRequest(
        guarded(fmt::format("reply of {}", url),
                [self, failed](const std::string&, const host::util_json& reply, int code,
                               const std::string&, const std::string&) {
                  if (code != kNetOk) {
                    failed();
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
    cclog("getNetData: no request layer for", url);
    if (notifyOnError && callback) callback(nullptr);
    return;
  }
  network->sendHttpRequest(
      guarded(fmt::format("reply of {}", url),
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
