/*
 * Shows one hero card: a header with figure, level and attributes above three exchangeable tabs
 * for details, levelling and stepping up. The model holds the selected card id and sends the
 * upgrade requests; their replies update the tab first and then redraw the header from the card
 * store. Button presses and effect endings travel as messages to the control, which opens pops,
 * starts requests or calls back into the view. One tab at a time has its content built under the
 * layout's "m_add_node". Reply and effect callbacks hold weak pointers, because the scene may
 * close before they run.
 */
#include "game/ui/hero/hero_info_scene/hero_info_scene.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/heroes/hero_screen_support.h"
#include "game/heroes/level_up_rules.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/stand_in.h"
#include "game/game_comm_ani.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"

namespace game::ui::hero_hero_info_scene {

namespace h = game::heroes;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

// Both readers turn a missing or unreadable field into a neutral value, 0 or the empty string, so
// callers can read optional fields without checking first.
double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

// Marks the experience bar so that each header refresh can remove the previous one instead of
// stacking bars.
constexpr int kBarTag = 11;

// Removes an effect node on the next frame (not inside its own section-end callback).
void removeNextFrame(engine::Node& n) {
  // The node may be removed by someone else before the delay runs out, so the callback holds it
  // weakly and then does nothing.
  std::weak_ptr<engine::Node> weak = n.shared_from_this();
  performWithDelay(n, [weak]() {
    if (auto self = weak.lock()) self->removeFromParent();
  }, 0);
}
constexpr int kBackgroundTag = 1000;
// The two lists are paired by index: attribute "pdef" at 3 is shown in "defend_label_1" and
// "defend_add_label_1". Reordering one list without the other puts values under the wrong label.
constexpr const char* kHeaderAttrs[] = {"hp", "speed", "atk", "pdef", "mdef"};
constexpr const char* kHeaderLabels[] = {"life", "speed", "attack", "defend", "energy_defend"};

}  // namespace

int firstTabOf(const std::string& openType) {
  if (openType == "card_shengji") return kTabLevelUp;
  if (openType == "card_step_up") return kTabStepUp;
  return kTabCharacter;  // "card_details", none, or an unknown kind
}

// ---- Model ---------------------------------------------------------------------------------

void heroInfoSceneModel::onEnter() {
  if (m_params) {
    m_selHeroId = text(m_params->get("cardId"));
    m_openType = text(m_params->get("openType"));
  }
  // Without a cardId the scene falls back to the first card of the store. The id can still be
  // empty if there is none; the request methods then send nothing.
  if (m_selHeroId.empty() && ctx().game_data) m_selHeroId = ctx().game_data->getCardIdByIndex(1).value_or("");
  recordPreCard();
}

// Snapshot of the card's c_id and level before an upgrade, handed to the success pop. It is taken
// on entering and again just before a step-up request. If the card is not found, the earlier
// snapshot stays.
void heroInfoSceneModel::recordPreCard() {
  CardEntry card = ctx().game_data ? ctx().game_data->getCardDataById(m_selHeroId) : CardEntry{};
  if (!card) return;
  pre_card_cid = text(field(*card.card, "c_id"));
  pre_card_lv = num(field(*card.card, "level"));
}

// Reads the owned count of each feed item. These counts are the baseline from which
// "ensure_strengthen" works out what was used, so they are read again after each strengthen reply.
void heroInfoSceneModel::initLevelMaterials() {
  if (!ctx().game_data) return;
  for (std::size_t i = 0; i < h::kFeedSlots.size(); ++i) {
    materials[i] = ctx().game_data->getItemCountByCid(std::to_string(h::kFeedSlots[i].itemId));
  }
}

void heroInfoSceneModel::strengthen(const std::array<double, 4>& consumed, double startlv) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "cards_strengthen");
  if (!url || m_selHeroId.empty()) return;
  std::string counts;
  // Zeros are sent too, because an entry's position tells which feed slot it belongs to: {2, 0, 1,
  // 0} becomes "2_0_1_0".
  for (double c : consumed) counts += (counts.empty() ? "" : "_") + numberText(c);
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"master", m_selHeroId}, {"item_count", counts}},
      [weak, startlv](TablePtr data) {
        auto self = std::dynamic_pointer_cast<heroInfoSceneModel>(weak.lock());
        if (!self) return;
        auto c = std::dynamic_pointer_cast<heroInfoSceneControl>(self->m_control.lock());
        if (!c || c->isDestroyed() || !c->view()) return;
        // Runs for a refused request as well as a successful one, and before the tab is redrawn,
        // so the next confirmation is measured against the current stock.
        self->initLevelMaterials();
        if (!data) {
          // Refused or lost: the tab is redrawn from the store, dropping the unsent preview.
          c->view()->tab(kTabLevelUp)->updateContent(nullptr, "strengthen_failed");
          return;
        }
        // The reply is copied so that the starting level can travel with it; refreshViewByNetData
        // subtracts that level to get the levels gained. A reply that is not an object becomes an
        // empty one, since a key could not be added otherwise.
        json reply = data->is_object() ? *data : json::object();
        reply["startlv"] = startlv;
        c->view()->refreshViewByNetData("card_level_up", reply);
      },
      true, true);
}

void heroInfoSceneModel::stepUpCard(const std::string& master, const std::vector<std::string>& materials) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "card_step_up");
  if (master.empty() || materials.empty() || !url) return;
  std::string joined;
  for (const std::string& id : materials) joined += (joined.empty() ? "" : "_") + id;
  // Must come before the request: the success pop needs the card as it was before the step-up, and
  // the store may hold the new form once the reply is in.
  recordPreCard();
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"master", master}, {"materials", joined}},
      [weak](TablePtr data) {
        auto self = std::dynamic_pointer_cast<heroInfoSceneModel>(weak.lock());
        if (!self || !data) return;
        auto c = std::dynamic_pointer_cast<heroInfoSceneControl>(self->m_control.lock());
        if (!c || c->isDestroyed() || !c->view()) return;
        // The figure is rebuilt by the first message and the effect started by the second, whose
        // final section leads on to the success pop.
        c->updateMsg("changeCardYangZi");
        c->updateMsg("startAnim");
        c->view()->refreshViewByNetData("card_step_up", json::object());
      },
      true, false);
}

// Feeds whole cards to the master card. Unlike stepUpCard it does not stop on an empty material
// list; only a missing master or address ends it before the request.
void heroInfoSceneModel::levelupCard(const std::string& master, const std::vector<std::string>& materials) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "card_level_up");
  if (master.empty() || !url) return;
  std::string joined;
  for (const std::string& id : materials) joined += (joined.empty() ? "" : "_") + id;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"master", master}, {"materials", joined}},
      [weak, materials](TablePtr data) {
        auto self = std::dynamic_pointer_cast<heroInfoSceneModel>(weak.lock());
        if (!self || !data || !self->ctx().game_data) return;
        GameData& gd = *self->ctx().game_data;
        if (data->is_object()) {
          // The reply maps card ids to complete card records. Each replaces the stored record or
          // adds a new one, and the eaten cards are removed next. Both happen before the view
          // checks, so the store is brought up to date even if the scene has closed meanwhile, and
          // before the redraw, because the header reads from the store.
          for (auto it = data->begin(); it != data->end(); ++it) (*gd.getTableCardsData())[it.key()] = *it;
        }
        for (const std::string& id : materials) gd.removeOneCardDataById(id);
        auto c = std::dynamic_pointer_cast<heroInfoSceneControl>(self->m_control.lock());
        if (!c || c->isDestroyed() || !c->view()) return;
        c->view()->tab(kTabLevelUp)->updateContent(*data, "card_level_up");
        c->view()->refreshCardDetail(c->view()->currentTab());
      },
      true, false);
}

// ---- Control -------------------------------------------------------------------------------

heroInfoSceneView* heroInfoSceneControl::view() const { return dynamic_cast<heroInfoSceneView*>(m_view.get()); }

void heroInfoSceneControl::onCreate() {
  // The material picker answers the live step-up pop only.
  standInFor(*this, kLiveStepUpName, {{"selectMateial", "StepUpMaterialPop"}});
}

void heroInfoSceneControl::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  heroInfoSceneModel* m = model();
  heroInfoSceneView* v = view();
  if (!m || !v || msg.isNumber()) return;
  AppContext& cx = ctx();
  if (msg == "back") {
    // checkGuide points the player at the close button for tutorial step 408. While team 1 stands
    // at that step, leaving opens the main scene instead of returning to the previous screen.
    if (cx.game_guide_controller.getIdByTeam(1) == 408) {
      openView("game_main_scene");
    } else {
      goBack();
    }
  } else if (msg == "open_property_pop") {
    openView("hero.hero_property2nd_pop", makeParams({{"card_id", m->m_selHeroId}}));
  } else if (msg == "skill_details_pop") {
    openView("pops/skill_details_pop",
             makeParams({{"skill_id", field(data, "skill_id")}, {"skill_open_type", field(data, "skill_open_type")}}));
  } else if (msg == "skill_details_pop_2") {
    openView("pops/skill_details_pop_2", makeParams({{"skill_id_1", field(data, "skill_id_1")},
                                                     {"skill_id_2", field(data, "skill_id_2")},
                                                     {"skill_open_type", field(data, "skill_open_type")}}));
  } else if (msg == "ensure_strengthen") {
    std::array<double, 4> consumed{};
    bool any = false;
    const json& left = field(data, "params");
    for (std::size_t i = 0; i < consumed.size(); ++i) {
      // The tab reports how many of each item are left after its preview, so the amount used is
      // stock minus left: 10 owned and 7 shown gives 3. A missing entry counts as the full stock
      // and so uses 0, and a figure above the stock is clamped to 0.
      const double shown = left.is_array() && i < left.size() ? num(left[i]) : m->materials[i];
      consumed[i] = std::max(0.0, m->materials[i] - shown);
      any = any || consumed[i] > 0;
    }
    // With nothing used there is nothing to send, so the player gets a tip and no request goes
    // out.
    if (!any) {
      openView("pops/tip_pop", makeParams({{"text", "请选择升级材料"}}));
      return;
    }
    m->strengthen(consumed, num(field(data, "startlv")));
  } else if (msg == "StepUpMaterialPop") {
    v->refreshMaterialIcon("card_step_up",
                           {{"materialId", field(data, "mat")}, {"tag", field(data, "tag")}, {"status", field(data, "status")}});
  } else if (msg == "changeCardYangZi") {
    v->createHeroAnim();
  } else if (msg == "startAnim") {
    v->startShowAnimation();
  } else if (msg == "step_success_pop") {
    // Passes the snapshot of recordPreCard, not the current card, which has already been stepped
    // up when the effect ends.
    openView("game_captain_new.captain_stepup_success_pop",
             makeParams({{"pre_card_lv", m->pre_card_lv}, {"pre_card_cid", m->pre_card_cid}, {"openType", "card_stepup"}}));
  }
}

// ---- View ----------------------------------------------------------------------------------

heroInfoSceneModel* heroInfoSceneView::model() const {
  ControlPtr c = control();
  return c ? dynamic_cast<heroInfoSceneModel*>(c->m_model.get()) : nullptr;
}

// Builds the scene once. The starting tab and the header come first; the tab objects are made
// afterwards and must exist before tab() is used on the last two lines. Without a layout or model
// it stops early, and the later methods check m_layout for that reason.
void heroInfoSceneView::onCreate() {
  heroInfoSceneModel* m = model();
  m_layout = h::loadLayout(*this, "ccb/ui_hero_info_new_scene.ccbi", "onMainBtnClick");
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  // The layout's buttons: 99999 leaves, 1000 the attribute pop.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("old hero button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (sender.getTag() == 99999) self->updateMsg("back");
                           if (sender.getTag() == 1000) self->updateMsg("open_property_pop");
                         }));
  // The tab bar.
  VQTabBar::Options o;
  o.anchor = 1;
  o.font = "title_font.fnt";
  o.height = 62;
  o.norImg = "btn_title_blue.png";
  o.selImg = "btn_title_yellow.png";
  o.width1 = 118;
  o.width2 = 148;
  m_tabBar = VQTabBar::create(ctx().engine.frames, {{kTabCharacter, "角 色"}, {kTabLevelUp, "升 级"}, {kTabStepUp, "进 阶"}},
                              guarded("old hero tab", [weak](int tag) {
                                if (auto self = std::dynamic_pointer_cast<heroInfoSceneView>(weak.lock())) self->selectTab(tag);
                              }),
                              o);
  if (auto parent = m_layout->getMember("m_btn_func_parent"); parent && m_tabBar) {
    m_tabBar->setPosition(0, parent->getContentSize().height);
    parent->addChild(m_tabBar, 1000);
  }
  m_curTab = firstTabOf(m->m_openType);
  if (m_tabBar) m_tabBar->switchToTag(m_curTab);
  m->initLevelMaterials();
  refreshCardDetail(m_curTab);
  // The tabs get the control weakly. The control owns the view and the view owns the tabs, so a
  // strong pointer would close a cycle and none of them would be freed.
  std::weak_ptr<controlBase> c = control();
  m_tabs = {makeCharacterTab(c), makeStrengthenTab(c), makeStepUpTab(c)};
  tab(m_curTab)->createNode(m_layout->getMember("m_add_node"));
  tab(m_curTab)->updateContent();
}

void heroInfoSceneView::onEnter() {
  if (!m_layout) return;
  ctx().engine.frames.addSpriteFramesWithFile("formation/formation.plist");
  auto bg = m_layout->getMember("bg_sprite");
  // The tag check keeps a second entry into the scene from laying another looping background over
  // the first.
  if (bg && !bg->getChildByTag(kBackgroundTag) && ctx().game_util) {
    UniversalAnimParams p;
    p.animFile = "anim_light_background";
    p.actionName = "impact";
    p.loopFlag = true;
    if (auto anim = ctx().game_util->createUniversalAnim(p)) {
      anim->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
      bg->addChild(anim, 200, kBackgroundTag);
    }
  }
}

void heroInfoSceneView::destroy() {
  // The shown tab's clean-up (its feed timer) runs with the scene.
  for (auto& t : m_tabs) {
    // Reaches all tabs, including one that was never opened or that selectTab has already
    // destroyed, so a tab's destroy must cope with having no content and with being called twice.
    // The base class is torn down after them.
    if (t) t->destroy();
  }
  sceneBase::destroy();
}

// Switches tabs. The current tag is ignored, so tapping the open tab does not rebuild it, and a
// tag outside the three is refused. The old tab must be destroyed while m_curTab still names it;
// after that the new one is built in the same holder.
void heroInfoSceneView::selectTab(int tag) {
  if (tag == m_curTab || tag < kTabCharacter || tag > kTabStepUp || !m_layout) return;
  if (m_tabBar) m_tabBar->switchToTag(tag);
  refreshCardDetail(tag);
  tab(m_curTab)->destroy();
  m_curTab = tag;
  tab(m_curTab)->createNode(m_layout->getMember("m_add_node"));
  tab(m_curTab)->updateContent();
}

// Redraws the whole header from the card store and may be called any number of times. The tab is
// passed in rather than read from m_curTab because selectTab calls this before m_curTab moves. The
// tag only decides whether the step-up preview is shown.
void heroInfoSceneView::refreshCardDetail(int tabTag) {
  AppContext& cx = ctx();
  heroInfoSceneModel* m = model();
  if (!m || !m_layout || !cx.game_data) return;
  CardEntry card = cx.game_data->getCardDataById(m->m_selHeroId);
  if (!card || !card.detail) return;
  const json& detail = *card.detail;
  // An empty object stands in for a missing row, so the lookups below find nothing instead of
  // dereferencing null. "camp" is tested with contains first because the constant operator[]
  // requires the key to exist.
  const json info = card.info ? *card.info : json::object();
  // 1. Camp.
  if (info.contains("camp")) {
    if (auto camp = m_layout->getSprite("camp_sprite")) {
      const double c = num(info["camp"]);
      // Only camps 0 and 1 have an emblem; for any other value, such as 2, the sprite is hidden.
      camp->setVisible(c == 0 || c == 1);
      if (c == 0 || c == 1) cx.res_util.setDisplayFrame(camp.get(), c == 0 ? "card_zhenying_lumeni.png" : "card_zhenying_skarrow.png");
    }
  }
  // 2. Profession.
  if (auto row = game_config::PROFESSION_CARD_TABLE.find(engine::loose::wholeNumber(num(field(info, "profession"))))) {
    // If the frame is not loaded, the icon keeps its present picture, while the profession name is
    // still updated.
    if (auto icon = m_layout->getSprite("profession_sprite"); icon && cx.engine.frames.hasSpriteFrame(std::string(row->icon))) {
      cx.res_util.setDisplayFrame(icon.get(), std::string(row->icon));
    }
    if (auto l = m_layout->getLabelTTF("card_profession_name_label")) l->setString(std::string(row->name));
  }
  // 3. Name; 4. step; 5. star.
  const double quality = num(field(detail, "quality"));
  auto name = m_layout->getLabelTTF("name_label");
  if (name) {
    name->setString(text(field(*card.card, "name")));
    if (auto q = game_config::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(quality))) name->setColor(q->color);
  }
  const double step = num(field(detail, "step"));
  if (auto l = m_layout->getLabelTTF("step_labelbmfont")) {
    l->setVisible(step != 0);
    l->setString("+" + numberText(step));
  }
  if (name && name->getParent()) {
    // The name is centred when no step is shown and moves left to make room for "+N" otherwise: in
    // a parent 200 wide, x is 100 at step 0 and 70 from step 1.
    name->setPositionX(name->getParent()->getContentSize().width * (step == 0 ? 0.5f : 0.35f));
  }
  const double star = num(field(detail, "star"));
  if (auto node = m_layout->getMember("star_node")) node->setVisible(star != 0);
  if (auto s = m_layout->getSprite("sprite_star"); s && star != 0) {
    cx.res_util.setDisplayFrame(s.get(), "card_star_" + numberText(star) + ".png");
    s->setScale(1);
  }
  // 6. Level; 7. experience against the level-up rule.
  const double level = num(field(*card.card, "level"));
  const double exp = num(field(*card.card, "exp"));
  if (auto l = m_layout->getLabelTTF("level_label")) l->setString("Lv." + numberText(level));
  m_need = h::cardLevelRequirement(cx, detail, level);
  if (auto l = m_layout->getLabelTTF("exp_label")) {
    // A requirement of 0 means there is no target to show: 30 experience reads "Exp.30", and with
    // a requirement of 100 it reads "Exp.30/100".
    l->setString(m_need == 0 ? "Exp." + numberText(exp) : "Exp." + numberText(exp) + "/" + numberText(m_need));
  }
  if (auto holder = m_layout->getMember("exp_node")) {
    holder->removeChildByTag(kBarTag);
    if (auto bar = h::makeBar(cx, "exp_bg.png", "exp_show.png")) {
      bar->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
      holder->addChild(bar, 0, kBarTag);
      bar->setMaxValue(static_cast<float>(m_need));
      // The bar is set to 0 first so that the following call fills it from empty.
      bar->setCurValue(0);
      bar->setCurValue(static_cast<float>(exp), true, 2);
    }
  }
  // 8. Figure.
  createHeroAnim();
  // 9. Attributes by the preview rule, with the team flag.
  if (!cx.game_util) return;
  const bool inTeam = cx.game_util->characteridIsInTeam(field(*card.card, "character_id")).first;
  const std::string cid = text(field(*card.card, "c_id"));
  const AttrTable now = cx.game_util->getCardPropertyByChainEquipStepSkin(cid, level, inTeam);
  for (int i = 0; i < 5; ++i) {
    // The rounded-down values are kept as well as shown, so m_shownAttrs matches what the labels
    // display.
    m_shownAttrs[i] = std::floor(now.get(kHeaderAttrs[i]));
    if (auto l = m_layout->getLabelTTF(std::string(kHeaderLabels[i]) + "_label_1")) l->setString(numberText(m_shownAttrs[i]));
  }
  // 10., 11. The step-up preview on tab 103 only.
  auto resetLabels = [&](bool showBonus) {
    for (const char* k : kHeaderLabels) {
      auto value = m_layout->getLabelTTF(std::string(k) + "_label_1");
      auto bonus = m_layout->getLabelTTF(std::string(k) + "_add_label_1");
      if (bonus) {
        bonus->stopAllActions();
        bonus->setVisible(showBonus);
      }
      if (value) {
        value->stopAllActions();
        value->setOpacity(255);
      }
    }
  };
  if (tabTag != kTabStepUp) {
    resetLabels(false);
    return;
  }
  resetLabels(true);
  if (num(field(info, "camp")) == 2) return;
  const json& stepRow = field(*cx.config.getConfigTable("step_up"), cid);
  // No preview exists at quality 6, step 3, or for a card without a row in "step_up"; the bonus
  // labels are then hidden again.
  if ((quality == 6 && step == 3) || !stepRow.is_object()) {
    resetLabels(false);
    return;
  }
  // The next form is computed with the same level and team flag as the present one, so the
  // difference comes from the step-up alone.
  const AttrTable next = cx.game_util->getCardPropertyByChainEquipStepSkin(text(field(stepRow, "end_character_id")), level, inTeam);
  for (int i = 0; i < 5; ++i) {
    auto value = m_layout->getLabelTTF(std::string(kHeaderLabels[i]) + "_label_1");
    auto bonus = m_layout->getLabelTTF(std::string(kHeaderLabels[i]) + "_add_label_1");
    if (!bonus) continue;
    // The difference is taken before rounding: 100.5 now and 150.25 next give 49.75, shown as
    // "+49".
    bonus->setString("+" + numberText(std::floor(next.get(kHeaderAttrs[i]) - now.get(kHeaderAttrs[i]))));
    if (value) game_comm_ani::alternatelyFlash(value.get(), bonus.get());
  }
}

// Replaces the figure under kFigureTag, the tag by which the level-up effect later finds it to
// place itself.
void heroInfoSceneView::createHeroAnim() {
  heroInfoSceneModel* m = model();
  if (!m || !m_layout) return;
  h::rebuildHeroModel(ctx(), m_layout->getMember("node_role_anim"), m->m_selHeroId, kFigureTag, {0.5f, 0.3f}, 0.5f);
}

void heroInfoSceneView::refreshViewByNetData(const std::string& kind, const nlohmann::json& data) {
  heroInfoSceneModel* m = model();
  if (!m || !m_layout) return;
  if (kind == "card_level_up") {
    tab(kTabLevelUp)->updateContent(data, "card_level_up");
    refreshCardDetail(m_curTab);
    // The reply holds the card under its own id: level 12 with startlv 9 gives 3 levels gained. If
    // the card is absent its level reads as 0, the result is not positive for any real start
    // level, and no effect plays.
    const double gained = num(field(field(data, m->m_selHeroId), "level")) - num(field(data, "startlv"));
    playLeveUpAnimation(m_layout->getMember("node_role_anim"), engine::loose::wholeInt(gained));
    checkGuide();
  } else if (kind == "card_step_up") {
    tab(kTabStepUp)->updateContent(json::object(), "card_step_up");
    refreshCardDetail(m_curTab);
    if (ctx().game_util) ctx().game_util->addMoveTips("进阶成功");
  }
}

void heroInfoSceneView::refreshMaterialIcon(const std::string& kind, const nlohmann::json& data) {
  if (kind == "card_step_up") tab(kTabStepUp)->updateContent(data, "selectMateial");
}

void heroInfoSceneView::playLeveUpAnimation(const engine::NodePtr& node, int levels) {
  if (levels < 1 || !node || !ctx().game_util) return;
  // A second level-up during the effect replaces it instead of playing two on top of each other.
  node->removeChildByTag(kLevelUpEffectTag);
  auto effect = ctx().game_util->createAnimEffect("anim_shengji", "anim_shengji",
                                                  [](host::qxAnimNode& n, int, const std::string&) {
                                                    // Hidden at once, because the removal waits for the
                                                    // next frame and the finished effect would otherwise
                                                    // still be drawn until then.
                                                    n.setVisible(false);
                                                    removeNextFrame(n);
                                                  });
  if (!effect) return;
  // Under the figure when there is one, else at the holder's centre.
  engine::Vec2 at{node->getContentSize().width / 2, node->getContentSize().height / 2};
  // The figure's own position wins over the holder's centre; a figure at (100, 200) puts the
  // effect at (100, 90).
  if (auto figure = node->getChildByTag(kFigureTag)) at = figure->getPosition();
  effect->setPosition(at.x, at.y - 110);
  GameUtilAnim::belendAniNode(effect.get());
  effect->playSection("impact");
  node->addChild(effect, 1000, kLevelUpEffectTag);
}

// Plays the two step-up sections together on separate holders. Only the one on "anim_node_1" is
// flagged as last, so a single "step_success_pop" is sent although two effects end.
void heroInfoSceneView::startShowAnimation() {
  if (!m_layout || !ctx().game_util) return;
  std::weak_ptr<controlBase> weak = control();
  auto play = [&](const char* holderName, const char* section, bool last) {
    auto holder = m_layout->getMember(holderName);
    if (!holder) return;
    auto effect = ctx().game_util->createAnimEffect(
        "anim_gacha_jinjie", "anim_gacha_jinjie", [weak, last](host::qxAnimNode& n, int, const std::string&) {
          if (last) {
            if (auto c = weak.lock(); c && !c->isDestroyed()) c->updateMsg("step_success_pop");
          }
          removeNextFrame(n);
        });
    if (!effect) {
      // Without the effect the success pop still follows.
      if (last) {
        if (auto c = weak.lock()) c->updateMsg("step_success_pop");
      }
      return;
    }
    GameUtilAnim::belendAniNode(effect.get());
    effect->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    effect->playSection(section);
    holder->addChild(effect, 10);
  };
  play("anim_node_2", "impact", false);
  play("anim_node_1", "impact2", true);
}

// Called after a strengthen reply. Once team 1 has reached step 407 the pointer for step 408 is
// shown on the close button, which leads to the special case of "back" in the control.
void heroInfoSceneView::checkGuide() {
  auto& guide = ctx().game_guide_controller;
  if (guide.getIdByTeam(1) >= 407 && m_layout) guide.gameGuide("show", 1, 408, guideParams(m_layout->getMember("btn_close")));
}

ScreenFactory screenFactory() { return makeScreen<heroInfoSceneModel, heroInfoSceneControl, heroInfoSceneView>(); }

}  // namespace game::ui::hero_hero_info_scene
