// The member piece pop "pops/hetisuipian_pop" (`hetisuipianModel`, `hetisuipianControl`,
// `hetisuipianView`) {changed, total}: celebrates member pieces of a combiner not yet owned,
// opened by the win screens and the stage chest pop when new pieces arrived.
//
// The combiner is the first of `changed` in key order; only its own new pieces are counted
// (combiners::planPiecePop). The black silhouette holds the pieces already owned; then, new
// member by new member in `unit` order, the glow "suipian" plays "impact" and "impact2" and the
// member's own animation "impact". With five pieces the holder empties and the assembly plays
// ("suipianhecheng" and "suipian" + the combiner's animation), "continue_lb" pulses and a tap
// on `m_layer` opens "game_heti_scene" on that combiner; with fewer, the back button (999)
// sends "hetisuipian_pop_close" to "battle_over.battle_win" and closes. Either way out first
// refreshes the remembered pieces, so the same gain is not announced again. An animation that
// cannot be built lets the chain go on at once.
#pragma once
#include <memory>
#include <string>

#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::pops_hetisuipian_pop {

inline constexpr const char* kLayout = "ccb/ui_get_hetisuipian_pop";
inline constexpr int kTagBack = 999;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hetisuipianModel);
  void onCreate() override { getData(); }
  void onEnter() override;
  combiners::PiecePopPlan plan;
  std::string animation;
  std::size_t position = 1;  // 1-based, in the new members
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hetisuipianView);
  void onCreate() override;
  // The glow of the new member at the current position.
  void glow();
  void playMember(const std::string& image);
  void assemble();
  bool assembled() const { return m_assembled; }
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void next();
  engine::Vec2 centre() const;
  bool m_assembled = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hetisuipianControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_hetisuipian_pop
