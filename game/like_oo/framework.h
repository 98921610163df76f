// The screen framework's global state, one copy per application context: the root control
// (the current full screen), the back stack, the home name, the two layers of the one engine
// scene, the front-layer pop-ups, and the registry of screens by folder.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "game/like_oo/oo_dataCatch.h"
#include "game/like_oo/oo_msgList.h"
#include "game/like_oo/screen_params.h"
#include "game/like_oo/screen_registry.h"

namespace game {

class AppContext;
class controlBase;
class dataBase;

class Framework {
 public:
  explicit Framework(AppContext& ctx) : ctx_(ctx) {}
  // Tears the current screens down (their scheduler entries go with them).
  ~Framework();
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  // Opens a screen by view name: when its folder holds no screen, logs
  // "-------------- not find <name>" and does nothing else; otherwise makes a new model and
  // runs its create(name, params, alias), which builds the control once the data are there.
  void openView(std::string_view name, ScreenParamsPtr params = nullptr,
                std::optional<int> alias = std::nullopt);

  // Makes a control for a model (the model's callBack uses it).
  std::shared_ptr<controlBase> makeControl(dataBase& model);

  ScreenRegistry registry;

  std::shared_ptr<controlBase> static_rootControl;
  stack<std::shared_ptr<dataBase>> static_pageList;
  std::string static_homeName;
  engine::NodePtr static_scene;
  engine::NodePtr static_normalLayer;
  engine::NodePtr static_frontLayer;
  std::map<std::string, std::shared_ptr<controlBase>, std::less<>> static_ghostChildren;
  // The named data cache of the framework, shared by every user of this context.
  dataCatch data_catch;

 private:
  AppContext& ctx_;
};

}  // namespace game
