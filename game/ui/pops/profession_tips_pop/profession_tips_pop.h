// The profession tips pop "pops.profession_tips_pop" (`profession_tips_pop_model`, `_control`,
// `_view`): the eight professions from config profession_des "1".."8", each in its fixed
// place k ("profession_icon_k" the frame `image` + ".png" of "public_res_2/public_res_2.plist",
// "profession_name_k", "profession_detail_k"). Nothing depends on the player or the opener; a
// missing row or frame leaves its place as laid out. Any touch that begins on the root layer
// sends "receive_back_msg", which closes the pop.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_profession_tips_pop {

inline constexpr int kProfessions = 8;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(profession_tips_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(profession_tips_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(profession_tips_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_profession_tips_pop
