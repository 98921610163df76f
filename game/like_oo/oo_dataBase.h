// `dataBase`: the base class of every screen model. It keeps the screen's name, parameters
// and data, fetches the data (a server request, a config table, or nothing), and once the data
// are there builds the screen's control (callBack).
//
// A model lives as long as somebody holds it: its control while the screen is open, the back
// stack while it waits there, or a pending request while its data are on the way.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/like_oo/screen_params.h"
#include "game/shared/extern.h"

namespace game {

class AppContext;
class controlBase;
class RequestLayer;
struct ScreenFactory;

using json = nlohmann::json;
using TablePtr = std::shared_ptr<json>;
using ModelPtr = std::shared_ptr<class dataBase>;

// m_type of a model.
inline constexpr int kModelFresh = 1;
inline constexpr int kModelRestored = 2;

class dataBase : public std::enable_shared_from_this<dataBase> {
 public:
  RC_CLASS_NAME(dataBase);

  dataBase() = default;
  virtual ~dataBase();
  dataBase(const dataBase&) = delete;
  dataBase& operator=(const dataBase&) = delete;

  AppContext& ctx() const { return *ctx_; }

  // Stores the data and builds the control.
  void callBack(TablePtr data);
  // Fetches the screen's data without a source: callBack with what the model holds, or with
  // nothing.
  void getData();
  // Fetches by source: data already held are used at once; a source starting with "http://"
  // or "https://" is a GET request (full loading pop-up, failures reported); any other text
  // names a config table (getTableConfig).
  void getData(std::string_view source, json params = nullptr);
  // getConfigTable(name): a config table, or nothing.
  TablePtr getNativeData(std::string_view name);
  // A request for a screen that is already open: the callback gets the reply's decoded "data"
  // (nothing when absent); on a failure it gets nothing, and only with notifyOnError. Method
  // "POST" sends the parameters as the body (for secrets, which must stay out of URLs).
  void getNetData(const std::string& url, json params, std::function<void(TablePtr)> callback,
                  bool smallLoading = false, bool notifyOnError = false,
                  const std::string& method = "GET");
  const std::string& getName() const { return m_name; }
  std::optional<int> getAlias() const { return m_alias; }
  // Stores the three values, then onCreate.
  void create(std::string name, ScreenParamsPtr params, std::optional<int> alias);

  // Hooks.
  virtual void destroy();
  // Every model overrides it and calls getData, with its request URL or without a source.
  virtual void onCreate();
  // Models read m_params and m_data here, before the control exists.
  virtual void onEnter();

  // The request layer, shared by all models (nullptr until the context has one).
  RequestLayer* m_netWork() const;

  // Fields.
  std::weak_ptr<controlBase> m_control;  // set after the control's create has returned
  std::string m_name;                    // the view name exactly as spelt at openView
  std::optional<int> m_alias;
  TablePtr m_data;
  ScreenParamsPtr m_params;
  int m_type = kModelFresh;

 private:
  friend class Framework;
  AppContext* ctx_ = nullptr;
  const ScreenFactory* factory_ = nullptr;
};

}  // namespace game
