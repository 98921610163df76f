/*
 * Draws the piece's level and price on the enhance tab and turns its two buttons into level-up
 * requests through the scene's model. The piece id is read once on creation; level, player level,
 * quality and money are looked up again for each draw and each press, so nothing cached can go
 * stale after a level-up. An update always runs display first, and the folder variant then
 * overwrites some of the labels it set.
 */
#include "game/ui/equip/equip_enhance/equip_enhance.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::equip::equip_enhance {

namespace eq = game::equipment;
namespace old = game::equipment::older;
namespace loose = engine::loose;
using loose::field;
using loose::numberText;

namespace {
double num(const json& v) { return loose::toNumber(v).value_or(0); }
}  // namespace

void Node::onCreate(const engine::NodePtr&) {
  auto c = control();
  Model* m = model();
  if (!c || !m) return;
  c->ctx().engine.frames.addSpriteFramesWithFile("card_quality_kuang/card_quality_kuang.plist");
  // Updates ignore their data argument, so this is the piece the tab keeps for its whole life.
  m_equid = m->pieceId();
}

void Node::display() {
  auto c = control();
  Model* m = model();
  if (!c || !m || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  eq::PieceNow p = eq::pieceNow(cx, m_equid);
  if (!p) return;
  const double L = p.level, P = p.playerLevel;
  // The upgrade controls and the closing description exclude each other: at level 12 with player
  // level 20 the controls show, at 20 with 20 only the description does.
  for (const char* n : {"enhance_after_node", "arrow_sprite", "cost_node", "enhance_btn_node"}) eq::setShown(*m_ccb_node, n, L < P);
  eq::setShown(*m_ccb_node, "enhance_describ", L >= P);
  auto before = m_ccb_node->getMember("enhance_before_node");
  auto total = m_ccb_node->getMember("enhance_total_node");
  if (L == P) {
    // With the after side hidden, the before node is centred in the total node.
    if (before && total) before->setPositionX(total->getContentSize().width / 2);
    eq::setText(*m_ccb_node, "before_level_label", "Lv. " + numberText(P));
    eq::setText(*m_ccb_node, "after_level_label", "Lv. " + numberText(P));
  } else {
    eq::setText(*m_ccb_node, "before_level_label", "Lv. " + numberText(L));
    // Level 12 reads "Lv. 12" and "Lv. 13", and the cost below is the price row of level 12, the
    // level being left.
    eq::setText(*m_ccb_node, "after_level_label", "Lv. " + numberText(L + 1));
  }
  const std::optional<double> price = m->price(L, p.quality);
  eq::setText(*m_ccb_node, "cost_money", price ? numberText(*price) : "");
}

// Runs after display and replaces its level and cost labels. Without a level-up it stops at the
// cost, leaving the gain rows untouched.
void Node::variantLabels(bool afterLevelUp) {
  auto c = control();
  Model* m = model();
  if (!c || !m || !m_ccb_node) return;
  eq::PieceNow p = eq::pieceNow(c->ctx(), m_equid);
  if (!p) return;
  eq::setText(*m_ccb_node, "before_level_label", "Lv. " + numberText(p.level));
  eq::setText(*m_ccb_node, "after_level_label", "Lv. " + numberText(p.playerLevel));
  if (!afterLevelUp) {
    eq::setText(*m_ccb_node, "cost_money", "0");
    return;
  }
  const std::optional<double> price = m->price(p.level, p.quality);
  eq::setText(*m_ccb_node, "cost_money", price ? numberText(*price) : "");
  const json& abilitys = p.entry.config ? field(*p.entry.config, "abilitys") : json();
  const int n = abilitys.is_array() ? static_cast<int>(abilitys.size()) : 0;
  // The row numbers depend on how many abilities there are; ability i goes to row rows[i], so the
  // two lists must stay in the same order.
  const std::vector<int> rows = old::earlierEnhanceRows(n);
  for (size_t i = 0; i < rows.size(); ++i) {
    const json& a = abilitys[i];
    fillNameValueRow(m_ccb_node->getMember("equip_attr_node_" + std::to_string(rows[i])),
                     old::earlierAttrName(loose::wholeInt(num(eq::listItem(a, 0))), true),
                     old::earlierLevelGainText(a, p.level));
  }
}

void Node::onUpdateContent(const json&, std::string_view kind) {
  auto c = control();
  if (!c || !m_ccb_node) return;
  AppContext& cx = c->ctx();
  display();
  eq::PieceNow p = eq::pieceNow(cx, m_equid);
  if (p && cx.game_util) {
    const std::string q = numberText(p.quality);
    for (const char* n : {"equip_quality_frame_1", "equip_quality_frame_2"}) {
      cx.game_util->setSpriteDisplayFrameBySpriteName(m_ccb_node->getMember(n).get(), "hetitorvane_bg_xiaodi_" + q + "_1.png");
    }
    for (const char* n : {"equip_quality_sub_frame_1", "equip_quality_sub_frame_2"}) {
      cx.game_util->setSpriteDisplayFrameBySpriteName(m_ccb_node->getMember(n).get(), "hetitorvane_bg_xiaodi_" + q + "_2.png");
    }
    // This local hides the parameter of the same name inside this block only; the "equipLevelUp"
    // test further down reads the reply's kind.
    const json& kind = p.entry.config ? *p.entry.config : json();
    for (const char* n : {"equip_icon_1", "equip_icon_2"}) eq::showPicture(cx, m_ccb_node->getMember(n), kind, 1);
  }
  if (folderVariant()) {
    // Must follow display, which would otherwise put the next level and price back over the
    // variant's labels.
    variantLabels(kind == "equipLevelUp");
    return;
  }
  const json team = 1;
  if (cx.game_guide_controller.getIdByTeam(team) >= kGuideFrom) {
    auto params = makeParams();
    params->nodes["tempNode"] = m_ccb_node->getMember("equip_enhance_btn");
    cx.game_guide_controller.gameGuide("show", team, 809, params);
    cx.game_guide_controller.gameGuide("send", team, 810);
  }
}

bool Node::btnPressed(int tag) {
  if (tag != kTagToMax && tag != kTagOneLevel) return true;
  auto c = control();
  Model* m = model();
  if (!c || !m) return true;
  AppContext& cx = c->ctx();
  eq::PieceNow p = eq::pieceNow(cx, m_equid);
  if (!p) return true;
  // Both buttons share one decision based on the price of a single level; the tag matters only
  // afterwards, for to_max and the tip's wording. With a price of 300 and 250 in money, even the
  // to-max button goes to the quick buy and sends nothing.
  const eq::LevelUpDecision d = old::decideOldLevelUp(p.level, p.playerLevel, p.money, m->price(p.level, p.quality));
  switch (d.action) {
    case eq::LevelUpAction::Send:
      m->levelUpEquip(m_equid, tag == kTagToMax ? 1 : 0);
      break;
    case eq::LevelUpAction::TipLevelMax:
      if (cx.game_util) {
        cx.game_util->addMoveTips(std::string(tag == kTagToMax && !folderVariant() ? old::kTipToMaxLevelMax : old::kTipOneLevelMax));
      }
      break;
    case eq::LevelUpAction::QuickBuy:
      if (!cx.game_util) break;
      if (folderVariant()) {
        cx.game_util->addMoveTips(std::string(old::kTipShortMoney));
      } else {
        cx.game_util->quick_to_buy_common_func({{"openType", kQuickBuyTarget}, {"buy_type", 6}, {"count", d.count}});
      }
      break;
    // Reached, for one, when the level has no price row: the press is consumed without a tip.
    case eq::LevelUpAction::Nothing:
      break;
  }
  return true;
}

}  // namespace game::ui::equip::equip_enhance
