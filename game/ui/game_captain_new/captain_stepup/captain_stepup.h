// The captain step-up pop "game_captain_new.captain_stepup" (`captain_stepup_model`, `_control`,
// `_view`): the leader card raised to its next step with material cards (`card_step_up`), which
// moves `leader_c_id` on and with it every captain's config id.
//
// The pop shows the leader's step badges before and after, the cost, up to four material slots
// filled from the candidates (outside the alignment, not a leader character, the leader's
// quality, step 0; by c_id, level, then id as text), and the captain in fight with its five
// attributes and the gains of its own next step. A slot opens the picker; a pick that names a
// card another slot holds swaps the two entries, so the request never names one card twice and
// the replaced card stays listed. Without materials the button answers "进阶材料不足！", at the
// top step "已达到最高阶！"; there is no money check here (the server refuses).
//
// States: ready; waiting (the small loading pop); celebrating ("impact1" at 0.8, groups hidden,
// slots untouchable) until its first section ends, which opens the success pop and runs the
// tutorial check; the success pop's "success_pop" brings it back to ready with the new step.
// Tutorial (team 1): the pointer on the button from 604 on; after a step-up at 605 the pop
// sends 606, plays 607 and points at the button (612); at 612 it sends 613 and points at the
// close button (614); closing at 614 opens the town. A step-up that fails while the tutorial
// waits for it reads the player's state again (the post-login download): when the server had
// stepped the leader up already (its reply was lost, and a retry is refused), that counts as
// the step-up and the tutorial goes on. A leader record whose `leader_c_id` names no card kind
// of the tables (a spoiled reply's, a huge number) has no step to take and no materials to
// list: the button then reads the player's state again instead of answering with the material
// tip, which would be wrong, and the pop refreshes from what the server holds.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/leader/leader_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_captain_new_captain_stepup {

inline constexpr const char* kViewName = "game_captain_new.captain_stepup";
inline constexpr const char* kLayout = "ccb/ui_captain_stepup_pop.ccbi";
inline constexpr const char* kPickerView = "game_captain_new.captain_stepup_sel_material_pop";
inline constexpr const char* kSuccessView = "game_captain_new.captain_stepup_success_pop";
inline constexpr int kTagConfirm = 1102;
inline constexpr int kBgTag = 5, kEnergyTag = 10;

// The per-quality frames of the material slots and the pop's badges (capped at 6).
std::string qualityBgFrame(double quality);

// Candidates from the store: `stepZero` false for the small step-up pop.
std::vector<std::string> materialCandidates(AppContext& ctx, double quality, bool stepZero);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_stepup_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::vector<std::string> getCardsMaterialByQuality(double quality) { return materialCandidates(ctx(), quality, true); }
  void exchangeMaterialData(int slot, const std::string& cardId) { leader::exchangeMaterial(materialIdTable, slot, cardId); }
  json getCaptainCidByLeaderId(const std::string& n);
  std::vector<std::string> getActivedLeaderIdTable() { return leader::activedLeaderIds(m_leader_info); }
  double leaderQuality();

  json m_leader_info = json::object();
  std::vector<std::string> materialIdTable;
  json pre_captain_cid;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_stepup_view);
  void onCreate() override;
  void refresh();
  void celebrate();
  void afterSuccessPop();
  bool highedStep() const { return m_highedStep; }
  bool materialTouchEnabled() const { return m_materialTouch; }
  // A touch on the slot area ending at a world point (also driven by tests).
  void materialTouchEnded(engine::Vec2 at);
  void guideAfterStepUp();

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void updateBadges(const json& row);
  void updateSlots(const json& row);
  void updateAttributes();

  bool m_highedStep = false;
  bool m_materialTouch = true;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_stepup_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  // The step-up's reply: the model takes the new record and the pop celebrates.
  void steppedUp();
  // A failed step-up request for the leader at config id `sentFor` (see the header).
  void stepUpFailed(const std::string& sentFor);
  // Reads the player's state again (the post-login download). `sentFor` not empty: a leader
  // the server moved past that config id counts as the step-up; otherwise, and when it did
  // not, the pop shows the state as read.
  void readStateAgain(const std::string& sentFor);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_stepup
