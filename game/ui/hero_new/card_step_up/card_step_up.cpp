/*
 * Shows one owned card beside the form it steps up into, fills the material slots, and sends the
 * chosen materials to the server. The view derives what it shows from the game data and config
 * tables on each redraw, and keeps three results that later steps read: the slots, the price and
 * the config id of the form before the step. The control turns button tags and messages into
 * calls, and checks level, materials and money before it lets the model send the request. A good
 * reply starts a chain of effects that ends in the success pop, and closing that pop redraws the
 * screen for the new form. Buttons go off when the request starts and come back through messages,
 * so each path that ends a request has to pass through one of them.
 */
#include "game/ui/hero_new/card_step_up/card_step_up.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::hero_new_card_step_up {

namespace h = game::heroes;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// Each name serves twice: as the key into the attribute table and as the middle of a label name,
// so "atk" with the side "before" gives "before_atk_label".
constexpr const char* kAttrs[] = {"atk", "pdef", "mdef", "hp", "speed"};

// A value that can't be read as a number counts as 0, which the checks below rely on: a step_max
// that gives 0 is treated like the top step, because they test for exactly 1.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

// The name is tried as both label kinds, so callers needn't know which one the layout uses. A name
// the layout lacks changes nothing.
void setText(host::LayoutNode& layout, const std::string& name, const std::string& value) {
  if (auto l = layout.getLabelTTF(name)) l->setString(value);
  if (auto l = layout.getLabelBMFont(name)) l->setString(value);
}

}  // namespace

// Returns the word for the warning pop, or an empty text when no warning is due. Legend is tested
// first, so it wins when both kinds are chosen: class 1 with two elite and one legend card gives
// the legend word. Class 3 with two elite and no legend cards gives the empty text, and the
// step-up then starts without asking.
std::string confirmationWord(double masterCardType, const h::BestCardCount& best) {
  // Classes 2 and 4 follow 1 and 3: the lower classes are warned of elite and legend cards, the
  // higher ones of legend cards only.
  const bool lower = masterCardType == 0 || masterCardType == 1 || masterCardType == 2;
  if (best.legend > 0) return "传奇卡";
  if (lower && best.elite > 0) return "精英卡";
  return "";
}

// Without parameters the id stays empty, and stepUpCard then sends nothing.
void Model::onEnter() {
  if (!m_params) return;
  masterId = text(m_params->get("card_id"));
  m_openType = text(m_params->get("openType"));
}

// Sends the owned card's id and the material ids joined by underscores, so "12" and "7" become
// "12_7". With no card, no materials or no address it returns without a request and without any
// message to the control.
void Model::stepUpCard(const std::vector<std::string>& materials) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "card_step_up");
  if (masterId.empty() || materials.empty() || !url) return;
  std::string joined;
  for (const std::string& id : materials) joined += (joined.empty() ? "" : "_") + id;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"master", masterId}, {"materials", joined}},
      [weak](TablePtr data) {
        // The reply can arrive after the screen has closed, so the callback holds the model weakly
        // and also checks that the control still lives before touching the view.
        auto self = std::dynamic_pointer_cast<Model>(weak.lock());
        if (!self) return;
        ControlPtr c = self->m_control.lock();
        if (!c || c->isDestroyed()) return;
        // The failure goes through the control as a message, and its handler there turns the
        // buttons on again.
        if (!data) {
          c->updateMsg("noResponseData");
          return;
        }
        // Stored before the effects start, because the reward tips are read from it much later,
        // when the success pop closes.
        self->responseData = *data;
        if (auto v = std::dynamic_pointer_cast<View>(c->m_view)) v->refreshViewByNetData();
      },
      true, true);
}

// The pointer is borrowed from the control and is null once the control is gone or its model is of
// another type, so callers test it before use.
Model* View::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
}

// The order matters: the stage must exist before checkGuide, which does nothing without it, and
// the layout must be drawn before a guide rule acts on it. If the layout can't be loaded, m_layout
// stays null and the drawing methods return early.
void View::onCreate() {
  m_layout = h::loadLayout(*this, "ccb/hero/ui_card_step_up.ccbi", "onMainBtnFunc");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  for (const char* atlas : {"public_res_1/public_res_1.plist", "card_scene/hero_info_scene.plist", "skill_icon/skill_icons.plist"}) {
    ctx().engine.frames.addSpriteFramesWithFile(atlas);
  }
  std::weak_ptr<viewBase> weakView = weak_from_this();
  // The view owns the stage and the stage is given this callback, so the callback takes a weak
  // pointer. A shared one would let the two keep each other alive.
  m_stage = std::make_shared<h::LayoutGuideStage>(
      m_layout, std::map<std::string, std::string, std::less<>>{}, [weakView](const guide::GuideAction& a) {
        // The tutorial's hold on the buttons while a finished step-up celebrates.
        auto self = std::dynamic_pointer_cast<View>(weakView.lock());
        if (self && a.op == guide::GuideOp::Message && a.text == "keep_buttons_disabled") self->judgeBtnStatus(false);
      });
  redraw();
  checkGuide();
}

// More than a repaint: it also sets needMoney again and refills the slots automatically, so
// materials picked by hand are replaced.
void View::redraw() {
  displayProperty();
  displayOtherData();
  displayBtn();
}

// Returns a copy, and an empty object when the card or its detail isn't found, so callers can look
// up fields without a null check.
json View::masterDetail() const {
  Model* m = model();
  CardEntry card = m && ctx().game_data ? ctx().game_data->getCardDataById(m->masterId) : CardEntry{};
  return card && card.detail ? *card.detail : json::object();
}

// The step_up table is keyed by the card's config id (c_id), not by the id of the owned card that
// masterId holds.
json View::stepUpRow() const {
  Model* m = model();
  CardEntry card = m && ctx().game_data ? ctx().game_data->getCardDataById(m->masterId) : CardEntry{};
  if (!card) return json::object();
  return field(*ctx().config.getConfigTable("step_up"), text(field(*card.card, "c_id")));
}

std::optional<h::StepUpMaterialKind> View::kind() const { return h::judgeWhichKind(stepUpRow()); }

// Turns the found records into ids, so the slot rules work on plain texts and the result holds no
// pointers into the game data.
h::MaterialLists View::lists() const {
  h::MaterialLists out;
  Model* m = model();
  if (!m || !ctx().game_data) return out;
  GameData::StepUpMaterial found = ctx().game_data->getStepUpMaterial(m->masterId, num(field(masterDetail(), "quality")));
  auto ids = [](const std::vector<json*>& records) {
    std::vector<std::string> v;
    v.reserve(records.size());
    for (const json* r : records) v.push_back(text(field(*r, "id")));
    return v;
  };
  out.all = ids(found.all);
  out.others = ids(found.others);
  out.same = ids(found.same);
  return out;
}

// Draws one of two layouts. A step_max of 1 means a further step exists, and both forms are shown
// side by side; any other value shows the card alone, moved towards the middle. It also sets
// needMoney, which pressStepUp compares with the player's money.
void View::displayProperty() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m_layout || !m || !cx.game_data) return;
  CardEntry card = cx.game_data->getCardDataById(m->masterId);
  if (!card || !card.detail) return;
  const json& details = *cx.config.getConfigTable("character_detail");
  const json& infos = *cx.config.getConfigTable("character_info");
  const double stepMax = num(field(*card.detail, "step_max"));
  // The side, "before" or "after", is the prefix of the node names, so one routine fills both
  // columns. A star of 3 picks "card_star_3.png", while 0 picks the half logo.
  auto drawForm = [&](const std::string& side, const json& row) {
    const json& info = field(infos, text(field(row, "character_id")));
    if (auto l = m_layout->getLabelTTF(side + "_name_label")) {
      l->setString(text(field(info, "name")));
      if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(num(field(row, "quality"))))) l->setColor(q->color);
    }
    setText(*m_layout, side + "_step_label", "+" + numberText(num(field(row, "step"))));
    const double star = num(field(row, "star"));
    cx.res_util.setDisplayFrame(m_layout->getSprite(side + "_star_icon").get(),
                                star > 0 ? "card_star_" + numberText(star) + ".png" : "step_icon_half_logo.png");
  };
  auto drawAttrs = [&](const std::string& side, const AttrTable& attrs) {
    for (const char* a : kAttrs) setText(*m_layout, side + "_" + a + "_label", numberText(attrs.get(a)));
  };
  auto showAfter = [&](bool on) {
    for (int i = 1; i <= 6; ++i) {
      if (auto n = m_layout->getMember("arrow_sprite_" + std::to_string(i))) n->setVisible(on);
    }
    for (const char* a : kAttrs) {
      if (auto n = m_layout->getMember(std::string("after_") + a + "_label")) n->setVisible(on);
    }
    if (auto n = m_layout->getMember("after_name_label")) n->setVisible(on);
  };
  if (stepMax == 1) {
    // Kept as a member because the effects and the success pop need the old form's id after the
    // reply, when the owned card may already carry the new one.
    before_card_id = text(field(*card.card, "c_id"));
    const json row = stepUpRow();
    const std::string after = text(field(row, "end_character_id"));
    drawForm("before", field(details, before_card_id));
    drawForm("after", field(details, after));
    if (cx.game_data_util) {
      // Both columns ask for the same owned card and differ just in the character id passed along,
      // so the difference shown comes from the change of form.
      drawAttrs("before", cx.game_data_util->getCardAttrsById(m->masterId, {json(before_card_id), std::nullopt}));
      drawAttrs("after", cx.game_data_util->getCardAttrsById(m->masterId, {json(after), std::nullopt}));
    }
    showAfter(true);
    needMoney = num(field(row, "need_money"));
    setText(*m_layout, "cost_label", numberText(needMoney));
    auto rise = m_layout->getMember("shuxingtisheng_node");
    auto skill = m_layout->getMember("jinengshenji_node");
    if (rise) rise->setVisible(true);
    // Tells a row that has no skill columns from one whose columns are both 0. The first leaves
    // the skill icon as it was, the second sets the half logo.
    const bool hasFields = row.contains("unlock_skill") || row.contains("end_skill");
    const double unlock = num(field(row, "unlock_skill")), end = num(field(row, "end_skill"));
    // The screen can be redrawn while the two nodes still flash. The old actions are stopped and
    // the opacity restored first, so a new flash doesn't run on top of the old one and no node
    // stays half faded.
    for (const auto& n : {rise, skill}) {
      if (!n) continue;
      n->stopAllActions();
      n->setOpacity(255);
    }
    if (hasFields && (unlock != 0 || end != 0) && rise && skill) {
      skill->setVisible(true);
      game_comm_ani::alternatelyFlash(rise.get(), skill.get(), 2.0f);
    } else if (skill) {
      skill->setVisible(false);
    }
    const json& skills = *cx.config.getConfigTable("skill_detail");
    auto icon = m_layout->getSprite("step_skill");
    // The icon comes from whichever of the two ids is set alone: unlock 501 with end 0 looks up
    // row 501 of skill_detail, and the next branch does the same for end.
    if (unlock != 0 && end == 0) {
      cx.res_util.setDisplayFrame(icon.get(), text(field(field(skills, numberText(unlock)), "skill_icon")));
    } else if (end != 0 && unlock == 0) {
      cx.res_util.setDisplayFrame(icon.get(), text(field(field(skills, numberText(end)), "skill_icon")));
    } else if (hasFields && unlock == 0 && end == 0) {
      cx.res_util.setDisplayFrame(icon.get(), "step_icon_half_logo.png");
    }
    return;
  }
  // The top step: the card alone.
  drawForm("before", *card.detail);
  const double star = num(field(*card.detail, "star"));
  cx.res_util.setDisplayFrame(m_layout->getSprite("after_star_icon").get(),
                              star > 0 ? "card_star_" + numberText(star) + ".png" : "step_icon_half_logo.png");
  showAfter(false);
  // With no second form the name goes to the centre of its area, x 200 in one 400 wide, and the
  // attribute values move to 65 percent of theirs, x 130 in one 200 wide.
  if (auto total = m_layout->getMember("name_total_node")) {
    if (auto one = m_layout->getMember("name_one_node")) one->setPositionX(total->getContentSize().width / 2);
  }
  if (cx.game_data_util) drawAttrs("before", cx.game_data_util->getCardAttrsById(m->masterId));
  if (auto area = m_layout->getMember("property_node")) {
    for (const char* a : kAttrs) {
      if (auto l = m_layout->getMember(std::string("before_") + a + "_label")) l->setPositionX(area->getContentSize().width * 0.65f);
    }
  }
  // Nothing is left to pay for, and a price from an earlier draw must not remain.
  needMoney = 0;
  setText(*m_layout, "cost_label", "0");
}

void View::displayOtherData() {
  Model* m = model();
  if (!m_layout || !m) return;
  h::rebuildHeroModel(ctx(), m_layout->getMember("renwu_node"), m->masterId, kModelTag, {0.5f, 0.3f}, 0.5f);
}

// Draws slot k, counted from 1 like the node names, so slot 1 reads m_slots[0]. The caller must
// have checked the layout and the game data and must keep k within 1 to kMaterialSlots. An empty
// slot, or an id no longer owned, gets the "not enough material" cover and a disabled button.
void View::drawSlot(int k) {
  AppContext& cx = ctx();
  const std::string n = std::to_string(k);
  auto frame = m_layout->getSprite("quality_frame_" + n);
  auto holder = m_layout->getMember("head_icon_node_" + n);
  auto cover = m_layout->getSprite("not_open_sprite_" + n);
  auto button = m_layout->getControlButton("cailiao_btn_" + n);
  // Removed before anything else, so a redraw neither stacks a second picture nor leaves the old
  // one in a slot that is now empty.
  if (holder) holder->removeChildByTag(kPictureTag);
  CardEntry card = m_slots[k - 1].empty() ? CardEntry{} : cx.game_data->getCardDataById(m_slots[k - 1]);
  if (!card || !card.detail) {
    if (cover) {
      cover->setVisible(true);
      cx.res_util.setDisplayFrame(cover.get(), "step_text_cailiaobuzu.png");
    }
    if (frame) frame->setVisible(false);
    if (button) button->setEnabled(false);
    return;
  }
  if (frame) {
    frame->setVisible(true);
    cx.res_util.setDisplayFrame(frame.get(), "frame1_" + numberText(num(field(*card.detail, "quality"))) + ".png");
  }
  if (holder) {
    auto picture = engine::Sprite::create();
    cx.res_util.setTexture(picture.get(), "card/card_" + text(field(*card.detail, "img")) + ".png");
    picture->setScale(0.3f);
    picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    holder->addChild(picture, 0, kPictureTag);
  }
  setText(*m_layout, "level_" + n, "Lv." + numberText(num(field(*card.card, "level"))));
  if (cover) cover->setVisible(false);
  if (button) button->setEnabled(true);
}

// Works in two passes: first each slot is reset to closed, with a cross and its button off, then
// the slots open for this kind of step are drawn over that. Slots beyond the open count keep the
// cross.
void View::displayBtn() {
  Model* m = model();
  AppContext& cx = ctx();
  if (!m_layout || !m || !cx.game_data) return;
  // Cleared before the early return for the top step, so no old ids remain for judgeBtnStatus to
  // enable a button by.
  m_slots = {};
  for (int k = 1; k <= h::kMaterialSlots; ++k) {
    const std::string n = std::to_string(k);
    if (auto f = m_layout->getMember("quality_frame_" + n)) f->setVisible(false);
    if (auto c = m_layout->getSprite("not_open_sprite_" + n)) {
      c->setVisible(true);
      cx.res_util.setDisplayFrame(c.get(), "step_bg_cross.png");
    }
    if (auto holder = m_layout->getMember("head_icon_node_" + n)) holder->removeChildByTag(kPictureTag);
    if (auto b = m_layout->getControlButton("cailiao_btn_" + n)) b->setEnabled(false);
  }
  const json detail = masterDetail();
  if (num(field(detail, "step_max")) != 1) {
    setText(*m_layout, "step_describ", "卡牌已进阶到最高级别");
    return;
  }
  const json row = stepUpRow();
  const std::optional<h::StepUpMaterialKind> k = h::judgeWhichKind(row);
  CardEntry card = cx.game_data->getCardDataById(m->masterId);
  // The required level itself is enough: level 39 of 40 is short and shows the level note in place
  // of the description, level 40 isn't.
  const bool short_ = card && num(field(*card.card, "level")) < num(field(row, "need_level"));
  if (auto note = m_layout->getMember("step_level_describ_node")) note->setVisible(short_);
  setText(*m_layout, "step_level_describ_2", numberText(num(field(row, "need_level"))));
  if (auto d = m_layout->getMember("step_describ")) d->setVisible(!short_);
  if (k) setText(*m_layout, "step_describ", std::string(h::kindDescription(k)));
  // Must come before the loop, since drawSlot reads the ids from m_slots.
  m_slots = h::autoFill(k, lists());
  for (int s = 1; s <= h::openSlots(k); ++s) drawSlot(s);
}

// Takes the picker's answer. The tag is the slot tag base plus the slot, as openPicker sent it, so
// base + 2 means slot 2. A slot outside the open ones, or a card that isn't owned, changes
// nothing.
void View::handAddMaterial(const json& data) {
  const int slot = engine::loose::wholeInt(num(field(data, "tag")), 0, 0, engine::loose::kIntMax) - h::kMaterialSlotTagBase;
  if (slot < 1 || slot > h::openSlots(kind())) return;
  const std::string id = text(field(data, "mat"));
  if (!ctx().game_data->getCardDataById(id)) return;
  // The pick may change more than the slot asked for, so all slots are compared with a copy and
  // those that differ are redrawn.
  const h::MaterialSlots before = m_slots;
  h::pickMaterial(m_slots, slot, id);
  for (int k = 1; k <= h::kMaterialSlots; ++k) {
    if (m_slots[k - 1] != before[k - 1]) drawSlot(k);
  }
}

// Off disables everything. On enables back and confirm, but goes through the slots one by one, so
// it can be called at any time without opening an empty slot.
void View::judgeBtnStatus(bool on) {
  if (!m_layout) return;
  for (const char* name : {"back_btn", "commit_btn"}) {
    if (auto b = m_layout->getControlButton(name)) b->setEnabled(on);
  }
  for (int k = 1; k <= h::kMaterialSlots; ++k) {
    auto b = m_layout->getControlButton("cailiao_btn_" + std::to_string(k));
    // A slot's button is on only while its slot holds a card.
    if (b) b->setEnabled(on && !m_slots[k - 1].empty() && k <= h::openSlots(kind()));
  }
}

// Plays the celebration as a chain: slot effects, then the model effect, then stepUpCelebrated.
// Each link is started by the previous effect's section callback, so the weak pointer is checked
// again at each one, as the view may close in between.
void View::refreshViewByNetData() {
  AppContext& cx = ctx();
  // Looked up by the old form's id, because the owned card may already have the new one, whose row
  // can open a different number of slots.
  const int open = h::openSlots(h::judgeWhichKind(field(*cx.config.getConfigTable("step_up"), before_card_id)));
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto startModelEffect = [weak]() {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self || !self->m_layout || !self->ctx().game_util) return;
    auto holder = self->m_layout->getMember("renwu_node");
    if (!holder) return;
    auto effect = self->ctx().game_util->createAnimEffect("anim_gacha_jinjie", "anim_gacha_jinjie",
                                                          [weak](host::qxAnimNode& n, int, const std::string& section) {
                                                            if (section != "impact") return;
                                                            n.runAction(engine::RemoveSelf::create());
                                                            auto v = std::dynamic_pointer_cast<View>(weak.lock());
                                                            if (!v) return;
                                                            v->stepUpCelebrated();
                                                          });
    // Without the effect no callback would come, so the celebration is finished here directly.
    if (!effect) {
      self->stepUpCelebrated();
      return;
    }
    GameUtilAnim::belendAniNode(effect.get());
    effect->setPosition(holder->getContentSize().width / 2 + 5, holder->getContentSize().height / 2 + 15);
    holder->addChild(effect, 10, kModelEffectTag);
    effect->playSection("impact");
  };
  bool started = false;
  for (int k = 1; k <= open && cx.game_util; ++k) {
    auto holder = m_layout->getMember("head_icon_node_" + std::to_string(k));
    if (!holder) continue;
    // Just the first effect that was really created starts the model effect, whichever slot it is
    // on. If slot 1 has no node and slots 2 and 3 play, slot 2 starts it and slot 3 doesn't, so
    // the success message is sent once.
    const bool first = !started;
    auto effect = cx.game_util->createAnimEffect("jinjieka", "jinjieka",
                                                 [first, startModelEffect](host::qxAnimNode& n, int, const std::string& section) {
                                                   // The effect has two sections: the end of "impact"
                                                   // leads into "impact1", and the end of that removes
                                                   // the node.
                                                   if (section == "impact") {
                                                     if (first) startModelEffect();
                                                     n.playSection("impact1");
                                                   } else {
                                                     n.runAction(engine::RemoveSelf::create());
                                                   }
                                                 });
    if (!effect) continue;
    GameUtilAnim::belendAniNode(effect.get());
    effect->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2 - 10);
    holder->addChild(effect, 5, kSlotEffectTag);
    effect->playSection("impact");
    started = true;
  }
  // Without any slot effect the model effect starts at once, so the buttons always come back.
  if (!started) startModelEffect();
}

// The buttons go on first, because the guide rule may switch them off again through the stage's
// callback. The other way round, the tutorial's hold would be undone at once.
void View::stepUpCelebrated() {
  judgeBtnStatus(true);
  // While the tutorial is at 704 to 707 the buttons stay off until the success pop closes.
  if (m_stage) guide::runGuideRule(ctx(), kViewName, m_stage, "step_up_success");
  updateMsg("step_up_success");
}

void View::checkGuide() {
  if (m_stage) guide::runGuideRule(ctx(), kViewName, m_stage);
}

// Opens the picker just for an open slot of a card that can still step up. The records are copied
// from the owned cards, ids without a card are left out, and the tag sent along lets
// handAddMaterial find the slot again.
void Control::openPicker(int slot) {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!v || num(field(v->masterDetail(), "step_max")) != 1) return;
  const std::optional<h::StepUpMaterialKind> k = v->kind();
  if (!k || slot > h::openSlots(k)) return;
  const h::MaterialLists lists = v->lists();
  json records = json::array();
  for (const std::string& id : h::pickerList(*k, slot, lists)) {
    if (CardEntry c = ctx().game_data->getCardDataById(id)) records.push_back(*c.card);
  }
  openView(kPickerView, makeParams({{"data", records}, {"tag", h::kMaterialSlotTagBase + slot}, {"status", *k}}));
}

// Checks in a fixed order and stops at the first failure: top step, level, kind, materials, money,
// then the warning about rare cards. Level, materials and money tell the player why; a top step or
// an unknown kind ends silently. The caller has already checked the view, the model and the game
// data.
void Control::pressStepUp() {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  auto* m = dynamic_cast<Model*>(m_model.get());
  AppContext& cx = ctx();
  const json detail = v->masterDetail();
  if (num(field(detail, "step_max")) != 1) return;
  const json row = v->stepUpRow();
  CardEntry card = cx.game_data->getCardDataById(m->masterId);
  if (!card || num(field(*card.card, "level")) < num(field(row, "need_level"))) {
    if (cx.game_util) cx.game_util->addMoveTips("等级不够，无法进阶!");
    return;
  }
  const std::optional<h::StepUpMaterialKind> k = h::judgeWhichKind(row);
  if (!k) return;
  if (!h::materialsSuffice(k, v->lists())) {
    if (cx.game_util) cx.game_util->addMoveTips("材料不足，请添加材料!");
    return;
  }
  // Exactly the price is enough: 5000 owned for a cost of 5000 goes on. After the purchase offer
  // the press is over, and quick_buy_callback just redraws, so the player has to press again.
  if (num(cx.game_data->getUserStatusDataByKey("money")) < v->needMoney) {
    if (cx.game_util) cx.game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 6}, {"count", v->needMoney}});
    return;
  }
  // The warning looks at the cards lying in the slots, the same ones startStepUp sends, and not at
  // all the material owned.
  const auto chosen = h::chosenMaterials(v->slots(), h::openSlots(k));
  const std::string word = confirmationWord(num(field(detail, "card_type")),
                                            h::judgeTheBestCardCount(chosen, *cx.game_data->getTableCardsData(),
                                                                     *cx.config.getConfigTable("character_detail")));
  if (word.empty()) {
    startStepUp();
    return;
  }
  const std::string title = "进阶材料中有[size=22][color=ffff7200]" + word + "[/color][/size]";
  auto params = makeParams({{"title", json::array({title, true})}, {"text", "是否要继续进阶?"}, {"ok_text", "继续"}});
  // The pop keeps this callback and may outlive the screen, so the control is held weakly and
  // checked before the step-up starts.
  std::weak_ptr<controlBase> weak = weak_from_this();
  params->callbacks["onOkCall"] = [weak](const json&) {
    if (auto c = std::dynamic_pointer_cast<Control>(weak.lock()); c && !c->isDestroyed()) c->startStepUp();
  };
  openView("global_pop", params);
}

// Reached directly or from the warning pop, so it checks the view and model itself and reads the
// slots afresh. The buttons go off before the request, so a second press can't send the same
// materials twice.
void Control::startStepUp() {
  auto v = std::dynamic_pointer_cast<View>(m_view);
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!v || !m) return;
  updateMsg("close", nullptr, "guide/guide_dialog_pop");
  v->judgeBtnStatus(false);
  m->stepUpCard(h::chosenMaterials(v->slots(), h::openSlots(v->kind())));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  auto v = std::dynamic_pointer_cast<View>(m_view);
  if (!m || !v || !ctx().game_data) return;
  AppContext& cx = ctx();
  // Numbers are button tags and texts are messages from the model, the view or other pops. Slot
  // buttons use the tags from base + 1 to base + kMaterialSlots.
  if (auto tag = msg.number()) {
    if (*tag == kTagBack) {
      // At these two tutorial steps back leads to the main scene; otherwise the screen named by
      // m_openType is told to show itself and this one closes.
      const int step = cx.game_guide_controller.getIdByTeam(1);
      if (step == 509 || step == 510) {
        openView("game_main_scene");
        return;
      }
      updateMsg("showUI", "", m->m_openType);
      closeView();
    } else if (*tag == kTagStepUp) {
      pressStepUp();
    } else if (*tag > h::kMaterialSlotTagBase && *tag <= h::kMaterialSlotTagBase + h::kMaterialSlots) {
      openPicker(*tag - h::kMaterialSlotTagBase);
    }
    return;
  }
  if (msg == "selectMateial") {
    v->handAddMaterial(data);
  } else if (msg == "quick_buy_callback") {
    v->redraw();
  } else if (msg == "step_up_success") {
    // The view hasn't been redrawn yet, so before_card_id still names the old form. A redraw
    // before this point would overwrite it.
    CardEntry card = cx.game_data->getCardDataById(m->masterId);
    openView(kSuccessView, makeParams({{"id", m->masterId},
                                       {"cardId", v->before_card_id},
                                       {"level", card ? field(*card.card, "level") : json(0)}}));
  } else if (msg == "success_pop_close") {
    // The redraw takes in the new form, and the guide is checked last, so a rule that holds the
    // buttons acts on the finished screen and isn't overridden by the redraw.
    v->judgeBtnStatus(true);
    v->redraw();
    if (cx.game_util) cx.game_util->rewardTipsByDataTable(field(m->responseData, "reward"));
    v->checkGuide();
  } else if (msg == "noResponseData") {
    // The slots are left as they were, so the player can press again with the same materials.
    v->judgeBtnStatus(true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_card_step_up
