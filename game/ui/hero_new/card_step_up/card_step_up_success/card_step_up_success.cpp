/*
 * Fills the result pop after a card's step-up by comparing two forms of one card. Model::onEnter
 * copies the opener's params, and View::onCreate takes the old c_id from the model, finds its
 * step_up row, reads the new c_id from that row and loads the character_detail row of both forms.
 * These rows go to three fillers in turn: the kind of change, the quality names, then the
 * attribute differences. The fillers write straight into m_layout, so it has to be loaded first,
 * and the model has to be filled before the view is created. The control's part is to tell the
 * opener when the pop closes.
 */
#include "game/ui/hero_new/card_step_up/card_step_up_success/card_step_up_success.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::hero_new_card_step_up_card_step_up_success {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// A value that does not convert to a number counts as 0, which the sections below read as "none":
// no star, no step, no skill.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

// A member may be a TTF or a bitmap font label, so both lookups are tried and the caller need not
// know which it is. A name found as neither is skipped.
void setText(host::LayoutNode& layout, const std::string& name, const std::string& value) {
  if (auto l = layout.getLabelTTF(name)) l->setString(value);
  if (auto l = layout.getLabelBMFont(name)) l->setString(value);
}

void show(host::LayoutNode& layout, const std::string& name, bool on) {
  if (auto n = layout.getMember(name)) n->setVisible(on);
}

}  // namespace

// Indices are 1-based while the table is 0-based, so index 6 reads CONFIG_TO_ATTRS_DICT[5]. Equal
// and falling values are dropped: 10 to 12 gives (index, 2), 10 to 10 gives nothing.
std::vector<std::pair<int, double>> secondaryRises(const AttrTable& before, const AttrTable& after) {
  std::vector<std::pair<int, double>> out;
  for (int i = 6; i <= 15; ++i) {
    const std::string_view name = CONFIG_TO_ATTRS_DICT[i - 1];
    const double d = after.get(name) - before.get(name);
    if (d > 0) out.emplace_back(i, d);
  }
  return out;
}

// Without params the ids stay empty and the level stays 0.
void Model::onEnter() {
  if (!m_params) return;
  id = text(m_params->get("id"));
  card_id = text(m_params->get("cardId"));
  level = num(m_params->get("level"));
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/hero/ui_card_stepup_success_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res_2/public_res_2.plist");
  cx.engine.frames.addSpriteFramesWithFile("skill_icon/skill_icons.plist");
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (!m) return;
  const json& details = *cx.config.getConfigTable("character_detail");
  const json stepRow = field(*cx.config.getConfigTable("step_up"), m->card_id);
  const std::string afterId = text(field(stepRow, "end_character_id"));
  const json before = field(details, m->card_id);
  const json after = field(details, afterId);
  changeSection(stepRow, before, after, afterId);
  qualitySection(before, after);
  attributeSection(afterId);
  // The effect behind the content: "impact" once, then "impact1" for as long as the pop is open.
  if (auto holder = m_layout->getMember("anim_node"); holder && cx.game_util) {
    // The callback starts "impact1" whenever a section ends, so after the single "impact" it keeps
    // restarting "impact1" and the effect loops.
    auto effect = cx.game_util->createAnimEffect("jinjiechenggong", "jinjiechenggong",
                                                 [](host::qxAnimNode& n, int, const std::string&) { n.playSection("impact1"); });
    if (effect) {
      effect->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      // Order -1 draws the effect below the holder's own content.
      holder->addChild(effect, -1);
      effect->playSection("impact");
    }
  }
}

void View::changeSection(const json& stepRow, const json& before, const json& after, const std::string& afterId) {
  AppContext& cx = ctx();
  ControlPtr c = control();
  auto* m = dynamic_cast<Model*>(c->m_model.get());
  const double image = num(field(stepRow, "change_image")), equip = num(field(stepRow, "change_equip"));
  // Neither picture nor equipment changes, so the notice in total_node_2 replaces the before and
  // after panel. The skill ids pick its text: both 0 means an attribute rise, unlock_skill alone a
  // new skill, end_skill alone an upgraded skill shown with the icon of end_skill.
  if (image == 0 && equip == 0) {
    show(*m_layout, "total_node_1", false);
    show(*m_layout, "total_node_2", true);
    const double unlock = num(field(stepRow, "unlock_skill")), end = num(field(stepRow, "end_skill"));
    const json& skills = *cx.config.getConfigTable("skill_detail");
    auto icon = m_layout->getSprite("skill_icon");
    if (unlock == 0 && end == 0) {
      cx.res_util.setDisplayFrame(icon.get(), "icon_up.png");
      setText(*m_layout, "skill_describ", "属性提升");
    } else if (unlock != 0 && end == 0) {
      cx.res_util.setDisplayFrame(icon.get(), text(field(field(skills, numberText(unlock)), "skill_icon")));
      setText(*m_layout, "skill_describ", "新技能解锁");
    } else if (unlock == 0) {
      cx.res_util.setDisplayFrame(icon.get(), text(field(field(skills, numberText(end)), "skill_icon")));
      setText(*m_layout, "skill_describ", "技能升级");
    }
    return;
  }
  if (image != 0 && equip == 0) {
    show(*m_layout, "total_node_1", true);
    show(*m_layout, "total_node_2", false);
    show(*m_layout, "before_info_node", true);
    show(*m_layout, "after_info_node", true);
    // The old form's type chooses the frames for both sides.
    const double type = num(field(before, "card_type"));
    struct Frames {
      const char *a, *b, *c;
    };
    // Type 3 uses the frame_2 set, the others frame_1. Type 0 has no middle frame: its empty name
    // makes the loop skip the setDisplayFrame call, and "_sort_2" is hidden as well.
    const Frames frames = type == 3 ? Frames{"frame_2.png", "frame_2_1.png", "frame_2_2.png"}
                                    : Frames{"frame_1.png", type == 0 ? "" : "frame_1_1.png", "frame_1_2.png"};
    // The side is the prefix of the member names, so "before" fills "before_sort_1",
    // "before_level_label" and so on, with quality, star and step read from that side's row.
    for (const auto& [side, row] : {std::pair<std::string, const json*>{"before", &before}, {"after", &after}}) {
      if (type == 0 || type == 1 || type == 3) {
        cx.res_util.setDisplayFrame(m_layout->getSprite(side + "_sort_1").get(), frames.a);
        if (*frames.b) cx.res_util.setDisplayFrame(m_layout->getSprite(side + "_sort_2").get(), frames.b);
        cx.res_util.setDisplayFrame(m_layout->getSprite(side + "_sort_3").get(), frames.c);
      }
      show(*m_layout, side + "_sort_2", type != 0);
      cx.res_util.setDisplayFrame(m_layout->getSprite(side + "_quality_frame").get(), "pin_" + numberText(num(field(*row, "quality"))) + ".png");
      const double star = num(field(*row, "star"));
      // Star 0 has no frame of its own here, so the sprite is hidden and its frame left alone;
      // star 3 loads "card_star_3.png".
      show(*m_layout, side + "_sprite_star", star > 0);
      if (star > 0) cx.res_util.setDisplayFrame(m_layout->getSprite(side + "_sprite_star").get(), "card_star_" + numberText(star) + ".png");
      setText(*m_layout, side + "_level_label", numberText(m->level));
      setText(*m_layout, side + "_name_label", text(field(before, "name")));
      const double step = num(field(*row, "step"));
      show(*m_layout, side + "_step_label", step > 0);
      setText(*m_layout, side + "_step_label", "+" + numberText(step));
    }
    return;
  }
  // Only the equipment changes, so the two forms are shown as animated models and the info frames
  // are hidden.
  if (image == 0 && equip != 0) {
    show(*m_layout, "total_node_1", true);
    show(*m_layout, "total_node_2", false);
    show(*m_layout, "before_info_node", false);
    show(*m_layout, "after_info_node", false);
    for (const auto& [holderName, cId] : {std::pair<std::string, std::string>{"before_icon_node", m->card_id}, {"after_icon_node", afterId}}) {
      auto holder = m_layout->getMember(holderName);
      if (!holder || !cx.game_util) continue;
      // Removing by tag first keeps one model per holder if the section is filled again.
      holder->removeChildByTag(kModelTag);
      auto names = cx.game_util->getCardAnimInfo({{"c_id", cId}});
      // Both names are needed: the second gives the ".swf.sam" animation, the first the ".plist"
      // with its pictures.
      if (!names || names->first.empty() || names->second.empty()) continue;
      auto anim = cx.game_util->createSortNode(names->second + ".swf.sam", 0, names->first + ".plist");
      if (!anim) continue;
      // Restarting "daiji" from the handler keeps the model moving.
      anim->registerScriptTapHandler([](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); });
      anim->setScale(1.2f);
      anim->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(anim, 0, kModelTag);
      anim->playSection("daiji");
    }
  }
}

// A quality missing from the colour table leaves the label as the layout has it. The step label is
// hidden at step 0, so "+0" is not seen.
void View::qualitySection(const json& before, const json& after) {
  for (const auto& [side, row] : {std::pair<std::string, const json*>{"before", &before}, {"after", &after}}) {
    if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(*row, "quality"))))) {
      if (auto l = m_layout->getLabelTTF(side + "_color_label")) {
        l->setString(std::string(q->name) + "品质");
        l->setColor(q->color);
      }
    }
    const double step = num(field(*row, "step"));
    show(*m_layout, side + "_color_step", step > 0);
    setText(*m_layout, side + "_color_step", "+" + numberText(step));
  }
}

// Both tables are asked for the same owned card with just the c_id exchanged, so the differences
// come from the change of form.
void View::attributeSection(const std::string& afterId) {
  AppContext& cx = ctx();
  ControlPtr c = control();
  auto* m = dynamic_cast<Model*>(c->m_model.get());
  if (!cx.game_data_util) return;
  const AttrTable before = cx.game_data_util->getCardAttrsById(game::Id(m->id), {json(m->card_id), std::nullopt});
  const AttrTable after = cx.game_data_util->getCardAttrsById(game::Id(m->id), {json(afterId), std::nullopt});
  int k = 1;
  // The order of this list decides the label: atk goes to attr_value_1 and hp to attr_value_4.
  for (const char* a : {"atk", "pdef", "mdef", "hp"}) {
    setText(*m_layout, "attr_value_" + std::to_string(k++), numberText(after.get(a) - before.get(a)));
  }
  const auto rises = secondaryRises(before, after);
  auto area = m_layout->getMember("attr_five_node");
  if (area) area->setVisible(!rises.empty());
  const auto* names = game_config::ATTTRI_CONFIG.find(1);
  // The layout has room for two secondary rows, numbered on from the four main ones: the first
  // rise fills attr_name_5 and attr_value_5, the second the pair ending in 6.
  for (std::size_t i = 0; i < rises.size() && i < 2; ++i) {
    const auto* row = names ? names->find(rises[i].first) : nullptr;
    setText(*m_layout, "attr_name_" + std::to_string(5 + i), row ? std::string(row->name) : "");
    setText(*m_layout, "attr_value_" + std::to_string(5 + i), numberText(rises[i].second));
  }
  const float width = area ? area->getContentSize().width : 0;
  // A single rise is centred, while with two the first moves to the left quarter. In an area 400
  // wide that is x 200 or x 100.
  if (auto one = m_layout->getMember("second_attr_node_1")) one->setPositionX(rises.size() >= 2 ? width / 4 : width / 2);
  show(*m_layout, "second_attr_node_2", rises.size() >= 2);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kTagClose) {
    // Sent before closing, because the opener waits for this message to become usable again after
    // a tutorial step-up.
    updateMsg("success_pop_close", "", "hero_new.card_step_up");
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_card_step_up_card_step_up_success
