/*
 * Shows the world-boss win: animated figures, the damage dealt and a reward row. The model works
 * out the leader's name, which View::onCreate uses to choose the leader's animation, so
 * Model::onEnter has to run first for the name to be right. onEnter starts the "aniShow" timeline,
 * and the row is built when that ends.
 */
#include "game/ui/battle_over/world_boss_result/battle_win/battle_win.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::battle_over_world_boss_result_battle_win {

namespace results = battle::results;
namespace loose = engine::loose;

void Model::onEnter() {
  // Without game data or a status record, leaderName is given a null role and decides the name
  // itself.
  JsonPtr status = ctx().game_data ? ctx().game_data->getUserStatusData() : nullptr;
  m_leader_name = results::leaderName(status ? loose::field(*status, "role") : nlohmann::json());
}

void View::onCreate() {
  if (!loadLayout(kLayout, "functionBtnPressed")) return;
  ControlPtr c = control();
  auto* model = c ? static_cast<Model*>(c->m_model.get()) : nullptr;
  const std::string leader = "anim_" + (model ? model->m_leader_name : std::string("hadrune"));
  for (size_t i = 0; i < kBossAnimations.size(); ++i) {
    const BossAnimation& a = kBossAnimations[i];
    // An entry with an empty animation name stands for the leader: "hadrune" gives "anim_hadrune",
    // loaded from "anim_hadrune.swf.sam" and "anim_hadrune.plist".
    const std::string name = *a.animation ? a.animation : leader;
    auto anim = host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
    engine::NodePtr holder = member(a.node);
    // A failed load or an absent holder skips this figure only; its slot in m_anims is not set.
    if (!anim || !holder) continue;
    const auto sections = a.sections;
    // Chains the sections: when the first ends the second plays, and the end of any other plays
    // the third, which then repeats. The handler uses the node passed in, as capturing anim would
    // make the node own itself.
    anim->registerScriptTapHandler([sections](host::qxAnimNode& node, int, const std::string& section) {
      if (section == sections[0]) {
        node.playSection(sections[1]);
      } else {
        node.playSection(sections[2]);
      }
    });
    if (a.additive) GameUtil::belendAniNode(anim.get());
    holder->addChild(anim);
    anim->playSection(sections[0]);
    m_anims[i] = anim;
  }
}

void View::onEnter() {
  battle_over::loadSheets(ctx(), {battle_over::kPublicSheet, battle_over::kItemSheet, battle_over::kHeadSheet,
                                  battle_over::kPublicSheet1});
  if (m_layout) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_layout->registerAnimFunc([weak](const std::string& timeline) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      // Other timelines of the layout report here too, and only "aniShow" may build the row.
      if (!self || timeline != "aniShow") return;
      if (engine::NodePtr holder = self->member("reward_node")) {
        self->m_row = battle_over_world_boss_result::buildRewardRow(self->ctx(), *holder, self->params());
      }
    });
    m_layout->runAnimations("aniShow");
  }
  ctx().game_sound.playSound(GameSound::effect().at("battle_win"));
  if (auto hurt = m_layout ? m_layout->getLabelBMFont("blabel_hurt") : nullptr) hurt->setString(results::hurtText(params()));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  // No data goes along here, unlike the loss screen, which sends duress_data.
  if (msg == kBackTag) updateMsg("goback", nullptr, "parent");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_world_boss_result_battle_win
