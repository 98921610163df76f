// The feast pop "worldwar/worldfeast", opened by the nation-war map's feast button without
// parameters: it asks `get_feats` (full loading pop; a failure opens nothing) and shows the
// reply's `data.feats` against the fixed 6 ("2/6") in `m_residue`. Tag 1 closes it.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::worldwar_worldfeast {

inline constexpr const char* kViewName = "worldwar/worldfeast";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldfeast_model);
  void onCreate() override;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(worldfeast_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldfeast_control);
  void onHandle(const MsgKey& msg, const json& data) override {
    if (msg.isNumber() && *msg.number() == 1) closeView();
  }
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldfeast
