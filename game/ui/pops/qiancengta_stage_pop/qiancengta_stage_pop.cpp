/*
 * Builds the pop in a single pass in StageView::onCreate, from the stage held in the params under
 * "needData". The stage carries ids and levels, which are joined with config tables for the enemy
 * team and the bonus, while game_util turns reward entries into icons and names. A section whose
 * layout node is missing is skipped without stopping the others. StageControl then handles the
 * fight and close messages.
 */
#include "game/ui/pops/qiancengta_stage_pop/qiancengta_stage_pop.h"


#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/campaign/tower_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/qiancengta/qiancengta.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_qiancengta_stage_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {

// The last name is the default, so every key not tested here shares it.
const char* attrName(const std::string& key) {
  if (key == "atk") return "攻击强度";
  if (key == "hp") return "机体生命";
  if (key == "mdef") return "能量防御";
  return "物理防御";
}

}  // namespace

void StageView::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  m_layout = cp::loadPopLayout(*this, "ccb/ui_qiancengta_stage_profile.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  const json& p = cp::paramsData(*this);
  const json& stage = loose::field(p, "needData");
  // The fight button is visible only while the stage's status is kTowerOpen.
  if (engine::NodePtr fight = m_layout->getMember("fight_btn")) fight->setVisible(cp::num(p, "status") == cp::kTowerOpen);
  if (auto l = m_layout->getLabelTTF("name_label")) l->setString(cp::idOf(loose::field(stage, "name")));
  const json& details = cp::table(ctx(), "character_detail");
  if (engine::NodePtr team = m_layout->getMember("zhenxing_layer")) {
    const json& cards = loose::field(stage, "cards");
    const engine::Size size = team->getContentSize();
    const float xs[] = {0.28f, 0.72f}, ys[] = {0.85f, 0.5f, 0.15f};
    // Cards fill the grid row by row, two to a row, and those after the sixth are not shown. Card
    // index 3 gives 3 % 2 = 1 and 3 / 2 = 1, so it sits at 0.72 of the width and 0.5 of the
    // height.
    for (size_t i = 0; cards.is_array() && i < cards.size() && i < 6; ++i) {
      // The stage's card gives only "c_id" and "level"; quality, class and picture come from this
      // config row.
      const json& row = loose::field(details, cp::idOf(loose::field(cards[i], "c_id")));
      auto card = std::make_shared<engine::Node>();
      card->setName("card");
      card->setPosition(size.width * xs[i % 2], size.height * ys[i / 2]);
      team->addChild(card);
      if (auto q = engine::Sprite::createWithSpriteFrameName(fmt::format("pin3_{}.png", cp::idOf(loose::field(row, "quality"))))) {
        q->setScale(0.65f);
        card->addChild(q);
      }
      const int type = loose::wholeInt(cp::num(row, "card_type"));
      // Type and frame number do not run in step: type 3 takes frame3_3, while 2 and any other
      // value take frame3_4.
      const char* frame = type == 0 ? "frame3_1.png" : type == 1 ? "frame3_2.png" : type == 3 ? "frame3_3.png" : "frame3_4.png";
      if (auto f = engine::Sprite::createWithSpriteFrameName(frame)) {
        f->setScale(0.65f);
        card->addChild(f);
      }
      if (auto picture = engine::Sprite::create(fmt::format("card/card_{}.png", cp::idOf(loose::field(row, "img"))))) {
        picture->setScale(0.3f);
        card->addChild(picture);
      }
      auto level = engine::LabelTTF::create(fmt::format("Lv.{}", loose::wholeInt(cp::num(cards[i], "level"))), "customTTF/FZZongYi-M05S", 22);
      level->setName("level");
      level->setColor({255, 255, 0});
      level->setScale(0.8f);
      level->setPosition(0, -30);
      // The higher z order keeps the level above the quality, frame and picture, which are added
      // without one.
      card->addChild(level, 5);
    }
  }
  const auto columns = cp::bonusColumns(cp::bonusRow(cp::table(ctx(), "fight_forever_buff"), loose::field(stage, "buff")));
  const char* attrs[] = {"first_attr", "second_attr"};
  const char* values[] = {"first_label", "second_label"};
  // Both label pairs are written even with fewer than two bonuses, so a single bonus fills the
  // first pair and blanks the second.
  for (size_t i = 0; i < 2; ++i) {
    if (auto l = m_layout->getLabelTTF(attrs[i])) l->setString(i < columns.size() ? attrName(columns[i].first) : "");
    if (auto l = m_layout->getLabelTTF(values[i])) l->setString(i < columns.size() ? cp::bonusText(columns[i].second) : "");
  }
  if (engine::NodePtr layer = m_layout->getMember("reward_layer"); layer && ctx().game_util) {
    const json& rewards = loose::field(stage, "reward");
    const engine::Size size = layer->getContentSize();
    const float xs[] = {0.15f, 0.5f, 0.9f};
    for (size_t i = 0; rewards.is_array() && i < rewards.size() && i < 5; ++i) {
      auto shown = ctx().game_util->getRewardByItemTable(rewards[i]);
      // A reward without an icon is passed over but keeps its index, so its place in the grid
      // stays empty.
      if (!shown || !shown->icon) continue;
      auto cell = std::make_shared<engine::Node>();
      cell->setName("reward");
      // The first three rewards form the upper row and the next two the lower one: index 4 lands
      // at 0.5 of the width and 0.15 of the height.
      cell->setPosition(size.width * xs[i % 3], size.height * (i < 3 ? 0.8f : 0.15f));
      layer->addChild(cell);
      shown->icon->setScale(0.9f);
      cell->addChild(shown->icon);
      auto name = engine::LabelTTF::create(shown->name.value_or(""), "Helvetica", 16);
      name->setPosition(0, -55);
      cell->addChild(name);
      // The count is the entry's third element; a shorter entry shows "X0".
      const int count = rewards[i].size() > 2 ? loose::wholeInt(cp::numOf(rewards[i][2])) : 0;
      auto num = engine::LabelTTF::create(fmt::format("X{}", count), "Helvetica", 18);
      // Anchored at its right edge, the count grows to the left as it gets longer.
      num->setAnchorPoint({1, 0});
      num->setPosition(45, -45);
      cell->addChild(num);
    }
  }
}

void StageControl::onHandle(const MsgKey& msg, const json&) {
  if (msg == 6000) {
    const json stage = m_model->m_params ? m_model->m_params->get("stageId") : json();
    openView("battle", makeParams({{"battle_type", 5}, {"stage_id", stage}}));
  } else if (msg == 99999) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, StageControl, StageView>(); }

}  // namespace game::ui::pops_qiancengta_stage_pop
