// The pool previews "gacha.card_gacha.card_gacha_yulan" {cardCid} and
// "gacha.equip_gacha.equip_gacha_yulan" {equipCid}: every card or piece the draw type can give,
// in blocks by kind (legendary, elite, normal; conversion core, energy shield, armour, weapon),
// best quality first, four a line, in a vertical scroll view started at the top. The pool is
// built once (game/gacha/gacha_rules.h poolIds and poolGroups); entries cannot be touched.
// Tag 99999 closes the preview.
#pragma once
#include <memory>
#include <vector>

#include "game/gacha/gacha_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ScrollView;
}  // namespace host

namespace game::ui::gacha_preview {

class PreviewModel : public dataBase {
 public:
  explicit PreviewModel(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onCreate() override { getData(); }
  void onEnter() override;
  const ::game::gacha::TwinInfo& m_twin;
  std::vector<::game::gacha::PoolGroup> m_groups;
};

class PreviewView : public popBase {
 public:
  explicit PreviewView(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onCreate() override;
  void onEnter() override;
  const ::game::gacha::TwinInfo& m_twin;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ScrollView> m_scroll;

 private:
  engine::NodePtr makeEntry(const std::string& id) const;
};

class PreviewControl : public controlBase {
 public:
  explicit PreviewControl(::game::gacha::Twin twin) : m_twin(::game::gacha::twinInfo(twin)) {}
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  const ::game::gacha::TwinInfo& m_twin;
};

}  // namespace game::ui::gacha_preview

namespace game::ui::gacha_card_gacha_card_gacha_yulan {
ScreenFactory screenFactory();
}
namespace game::ui::gacha_equip_gacha_equip_gacha_yulan {
ScreenFactory screenFactory();
}
