/*
 * Plays the result of a draw as an animated reveal and offers the again and close buttons only
 * once it has ended. The model keeps the screen's parameters; the view reads the drawn entries and
 * the button tag from it, hides the controls and starts one of three reveals, whose complete hook
 * brings the controls back. The control then turns button tags and the stage touch into messages
 * for the opener. Both twins run this same code, with m_twin choosing tables, animations and
 * cells, and a macro makes the concrete screen classes. The complete hooks hold the view weakly,
 * so one that fires after the view has gone does nothing.
 */
#include "game/ui/gacha/summon_result_pop.h"

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/guide/guide_chain.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/gacha/summon_support.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::gacha_result {

namespace loose = engine::loose;
namespace gs = gacha_support;

namespace {

// A value with no numeric reading becomes 0, so an incomplete row gives quality 0 or card type 0
// instead of stopping the reveal.
double num(const json& v) { return loose::toNumber(v).value_or(0); }

}  // namespace

// Has to run before the view's onEnter, which reads this copy through drawn() and btntag().
// Without parameters it is an empty object, which gives no drawn entries.
void ResultModel::onEnter() { m_transform_data = m_params ? m_params->data : json::object(); }

// The reply is nested: the list sits under "data" within the parameters. Anything but an array
// gives an empty result, which the view sends to the ten reveal because its size is not 1.
std::vector<std::string> ResultModel::drawn() const {
  const json& data = loose::field(m_transform_data, "data");
  const json& list = loose::field(data, m_twin.twin == ::game::gacha::Twin::Card ? "new_card" : "new_equip");
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const json& e : list) {
    // An equipment entry may be an array with the key in front, so ["12", 3] yields "12"; a card
    // entry is taken whole.
    const json& id = (m_twin.twin == ::game::gacha::Twin::Equip && e.is_array() && !e.empty()) ? e[0] : e;
    // An unreadable id still takes its place as an empty string, so the count that picks the
    // reveal stays that of the reply.
    out.push_back(loose::idText(id).value_or(""));
  }
  return out;
}

// Selects both the again cost in onEnter and the opener that onHandle answers.
int ResultModel::btntag() const { return loose::wholeInt(num(loose::field(m_transform_data, "btntag"))); }

void ResultView::onCreate() {
  m_layout = gs::loadLayout(*this, "ccb/gacha/ui_gacha_pop", "onMainBtnFunc");
  // The badges, band and icons are later made by frame name alone, with no sheet given, so the
  // sheets must be loaded before a reveal can complete.
  ctx().engine.frames.addSpriteFramesWithFile("card_scene/hero_info_scene.plist");
  ctx().engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
}

// Lets go of whichever reveal onEnter started; resetting the empty pointers does nothing.
void ResultView::onDestroy() {
  m_ten.reset();
  m_card.reset();
  m_equip.reset();
}

::game::gacha::AnimMaker ResultView::maker() const {
  // The factory is handed to the reveal, so it captures the context pointer and the twin flag by
  // value and never refers to the view.
  AppContext* cx = &ctx();
  const bool card = m_twin.twin == ::game::gacha::Twin::Card;
  return [cx, card](const std::string& name, ::game::gacha::SectionEnd onEnd,
                    ::game::gacha::AnchorEvent onAnchor) -> std::shared_ptr<host::qxAnimNode> {
    // Card animations and these two equipment ones go through createAnimEffect, which delivers
    // each anchor as parsed json. Other equipment names take the path below, where the anchor
    // arrives as text.
    if (card || name == "danchoudonghua" || name == "zhuangbeishilian") {
      if (!cx->game_util) return nullptr;
      return cx->game_util->createAnimEffect(
          name, name, [onEnd](host::qxAnimNode& n, int, const std::string& s) { if (onEnd) onEnd(n, s); },
          [onAnchor](host::qxAnimNode& n, int, const json& e) { if (onAnchor) onAnchor(n, e); });
    }
    // The equipment flips are made from their files directly: their "wav" anchors do not play.
    if (!GameUtilAnim::isSafeResourceName(name)) return nullptr;
    // One name gives both files: "flip" loads flip.swf.sam and flip.plist. It is joined in as it
    // stands, so the resource name check has to come first.
    auto node = host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
    if (!node) return nullptr;
    node->registerScriptTapHandler(guarded("equip flip end", [onEnd](host::qxAnimNode& n, int, const std::string& s) {
      if (onEnd) onEnd(n, s);
    }));
    node->registerScriptAnchor(guarded("equip flip anchor", [onAnchor](host::qxAnimNode& n, int, const std::string& text) {
      // With exceptions turned off, malformed anchor text parses to a discarded value and that
      // anchor is skipped, instead of throwing out of the animation callback.
      json e = json::parse(text, nullptr, false);
      if (!e.is_discarded() && onAnchor) onAnchor(n, e);
    }));
    return node;
  };
}

// A card's quality comes from its detail row, a piece's from the "equip" table. An unknown entry
// gives 0, so it still counts as one entry of the reveal.
int ResultView::qualityOf(const std::string& entry) const {
  AppContext& cx = ctx();
  if (m_twin.twin == ::game::gacha::Twin::Card) {
    CardEntry card = cx.game_data ? cx.game_data->getCardDataById(entry) : CardEntry{};
    return card && card.detail ? loose::wholeInt(num(loose::field(*card.detail, "quality"))) : 0;
  }
  TablePtr table = cx.config.getConfigTable("equip");
  return table ? loose::wholeInt(num(loose::field(loose::field(*table, entry), "quality"))) : 0;
}

// Builds the tile for one entry of the ten reveal. It returns null when the helper, the config row
// or the card detail is missing, and buildCell then leaves that place empty.
engine::NodePtr ResultView::makeCell(const std::string& entry) const {
  AppContext& cx = ctx();
  if (!cx.game_util) return nullptr;
  if (m_twin.twin == ::game::gacha::Twin::Equip) {
    TablePtr table = cx.config.getConfigTable("equip");
    const json* row = table ? loose::find(*table, entry) : nullptr;
    if (!row) return nullptr;
    // Only a config key is known here, so the cell builder gets a record put together on the spot
    // at level 1. The key goes in twice: as text in id and through num in c_id.
    json record = {{"id", entry}, {"c_id", num(json(entry))}, {"equip_id", loose::field(*row, "equip_id")}, {"level", 1}, {"pos", -1}};
    auto cell = cx.game_util->createEquipItemByCCB(record);
    if (cell) gs::setShown(*cell, "equip_to_label", false);
    return cell;
  }
  CardEntry card = cx.game_data ? cx.game_data->getCardDataById(entry) : CardEntry{};
  if (!card || !card.detail) return nullptr;
  auto cell = cx.game_util->createGachaListItemByCCB();
  if (!cell) return nullptr;
  const json& detail = *card.detail;
  const int quality = loose::wholeInt(num(loose::field(detail, "quality")));
  const int type = loose::wholeInt(num(loose::field(detail, "card_type")));
  if (auto icon = cell->getSprite("icon_sprite")) {
    const std::string file = "card_portrait/card_portrait_" + loose::idText(loose::field(detail, "img")).value_or("") + ".png";
    // This sprite is made only to learn whether the portrait loads; if it does not, a fixed
    // portrait takes its place.
    auto probe = engine::Sprite::create(file);
    cx.res_util.setTexture(icon.get(), probe ? file : "card_portrait/card_portrait_hadrune.png");
  }
  cx.res_util.setDisplayFrame(cell->getSprite("gacha_quality_frame").get(), "pin_" + std::to_string(quality) + ".png",
                              "public_res_1/public_res_1.plist");
  gs::setLabel(*cell, "gacha_name", loose::idText(loose::field(card.info ? *card.info : json(), "name")).value_or(""));
  gs::setLabel(*cell, "gacha_level", loose::numberText(num(loose::field(*card.card, "level"))));
  // A profession below 7 picks its icon by number, so 3 gives zhiye_icon_3.png; from 7 up the
  // layout's own icon is left alone.
  const int profession = loose::wholeInt(num(loose::field(card.info ? *card.info : json(), "profession")));
  if (profession < 7) {
    cx.res_util.setDisplayFrame(cell->getSprite("gacha_zhiye_sprite").get(), "zhiye_icon_" + std::to_string(profession) + ".png",
                                "public_res_1/public_res_1.plist");
  }
  // Index i dresses member gacha_item_(i + 1). Card type 3 swaps in the frame_2 set, and the other
  // types share the frame_1 set.
  const char* frames[3] = {"frame_1.png", "frame_1_1.png", "frame_1_2.png"};
  if (type == 3) {
    frames[0] = "frame_2.png";
    frames[1] = "frame_2_1.png";
    frames[2] = "frame_2_2.png";
  }
  for (int i = 0; i < 3; ++i) {
    cx.res_util.setDisplayFrame(cell->getSprite("gacha_item_" + std::to_string(i + 1)).get(), frames[i], "");
  }
  // Type 0 goes without the second piece, although its frame has just been set.
  gs::setShown(*cell, "gacha_item_2", type != 0);
  // With the anchor in the middle, the position that buildCell sets is the cell's centre and its
  // 0.9 scale shrinks the cell evenly around it.
  cell->setAnchorPoint({0.5f, 0.5f});
  return cell;
}

// Fills in the again cost at once but keeps it hidden, so showControls only has to switch nodes
// on. Nothing starts without a layout and a ResultModel.
void ResultView::onEnter() {
  auto c = control();
  auto model = c ? std::dynamic_pointer_cast<ResultModel>(c->m_model) : nullptr;
  if (!m_layout || !model) return;
  AppContext& cx = ctx();
  for (const char* n : {"once_node", "cut_node", "item_display_node"}) gs::setShown(*m_layout, n, false);
  const int btn = model->btntag();
  // "continue" names the draw type whose row prices another draw. When it is absent, drawRow
  // returns null and againCost works without a row.
  const std::string cont = loose::idText(loose::field(loose::field(model->m_transform_data, "data"), "continue")).value_or("");
  const ::game::gacha::AgainCost cost = ::game::gacha::againCost(m_twin, btn, gs::drawRow(cx, m_twin, cont));
  cx.res_util.setTexture(m_layout->getSprite("item_sprite").get(), cost.picture);
  gs::setLabel(*m_layout, "item_count", "x" + loose::numberText(cost.count));
  if (auto stage = m_layout->getMember("gacha_pop_layer"))
    if (auto mark = stage->getChildByTag(kStageMarkTag)) mark->setVisible(false);
  const std::vector<std::string> drawn = model->drawn();
  // Exactly one entry gets a single reveal over the shown background; any other count, 0 included,
  // goes to startTen.
  if (drawn.size() == 1) {
    gs::setShown(*m_layout, "bg_sprite", true);
    if (m_twin.twin == ::game::gacha::Twin::Card) {
      startCardSingle(drawn[0]);
    } else {
      startEquipSingle(drawn[0]);
    }
  } else {
    gs::setShown(*m_layout, "bg_sprite", false);
    startTen(drawn);
  }
}

// All three complete hooks come through here. m_controlsShown goes from false to true and is not
// set back, so it tells whether a reveal of this view has ended.
void ResultView::showControls() {
  if (!m_layout) return;
  m_controlsShown = true;
  for (const char* n : {"once_node", "cut_node", "item_display_node"}) gs::setShown(*m_layout, n, true);
}

void ResultView::startTen(const std::vector<std::string>& drawn) {
  auto stage = m_layout->getMember("gacha_pop_layer");
  if (!stage) return;
  std::vector<::game::gacha::RevealEntry> entries;
  // Entries keep the order of `drawn`, so the index the reveal passes to buildCell also finds the
  // matching id.
  for (const std::string& e : drawn) entries.push_back({qualityOf(e)});
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::weak_ptr<engine::Node> weakStage = stage;
  const bool card = m_twin.twin == ::game::gacha::Twin::Card;
  ::game::gacha::TenReveal::Hooks hooks;
  hooks.make = maker();
  hooks.driverName = std::string(m_twin.tenDriver);
  // The hook copies `drawn` because the caller's list may be gone when a cell is built, and it
  // holds the stage weakly because it can be called after the layout is released.
  hooks.buildCell = [weak, weakStage, drawn, card](std::size_t i, engine::Vec2 at) {
    auto self = std::dynamic_pointer_cast<ResultView>(weak.lock());
    auto st = weakStage.lock();
    if (!self || !st || i >= drawn.size()) return;
    auto cell = self->makeCell(drawn[i]);
    if (!cell) return;
    cell->setPosition(at);
    cell->setScale(0.9f);
    // Card cells get their own tags, so the fourth (i = 3) has 2003; equipment cells share one tag
    // and cannot be told apart by it.
    st->addChild(cell, card ? 2 : 10, card ? kCardCellTagBase + static_cast<int>(i) : kEquipCellTag);
  };
  hooks.complete = [weak, drawn]() {
    auto self = std::dynamic_pointer_cast<ResultView>(weak.lock());
    if (!self) return;
    self->showControls();
    // Only a full ten lets a touch on the stage close the pop; after a shorter result that is left
    // to the buttons.
    if (drawn.size() == 10) self->makeStageTouchable();
  };
  m_ten = ::game::gacha::TenReveal::start(stage, std::move(entries), std::move(hooks));
}

void ResultView::makeStageTouchable() {
  auto stage = m_layout ? m_layout->getLayer("gacha_pop_layer") : nullptr;
  if (!stage) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::weak_ptr<engine::Layer> weakStage = stage;
  stage->registerScriptTouchHandler(guarded("summon stage",
                                            [weak, weakStage](engine::TouchEvent e, float x, float y) {
                                              auto self = weak.lock();
                                              auto st = weakStage.lock();
                                              if (!self || !st) return false;
                                              if (e == engine::TouchEvent::Began) {
                                                // Touches arrive in world coordinates and are
                                                // converted to the stage's own before the test. The
                                                // edges count as inside: on a stage 640 wide, x =
                                                // 640 is accepted and 641 is not.
                                                const engine::Vec2 p = st->convertToNodeSpace({x, y});
                                                const engine::Size s = st->getContentSize();
                                                return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
                                              }
                                              // The tag doubles as a message key that onHandle
                                              // treats like the close button. It is sent on
                                              // release, wherever the finger then is, as only the
                                              // start of the touch is tested against the bounds.
                                              if (e == engine::TouchEvent::Ended) self->updateMsg(kStageMarkTag, json::object());
                                              return true;
                                            }),
                                    false, 1, true);
  stage->setTouchEnabled(true);
}

// An unknown card does not return early: the reveal starts with an empty animation name, type 0
// and a null record, and the complete hook copes with each of them.
void ResultView::startCardSingle(const std::string& cardId) {
  AppContext& cx = ctx();
  CardEntry card = cx.game_data ? cx.game_data->getCardDataById(cardId) : CardEntry{};
  std::string anim;
  int type = 0;
  json record = card ? *card.card : json();
  if (card) {
    anim = loose::idText(loose::field(*card.card, "animation")).value_or("");
    // The card's own animation wins; the detail row's name is used only when that one is empty.
    if (anim.empty() && card.detail) anim = loose::idText(loose::field(*card.detail, "animation")).value_or("");
    if (card.detail) type = loose::wholeInt(num(loose::field(*card.detail, "card_type")));
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  ::game::gacha::CardSingleReveal::Hosts hosts{m_layout->getMember("first_node"), m_layout->getMember("second_node"),
                                       m_layout->getMember("third_node"), m_layout->getMember("four_node")};
  ::game::gacha::CardSingleReveal::Hooks hooks;
  hooks.make = maker();
  hooks.robotName = anim;
  // Tinted black, the robot first shows as a silhouette; the transform hook sets white, which
  // gives it back its own colours.
  hooks.robotStarted = [](host::qxAnimNode& robot) {
    robot.setScale(1.5f);
    robot.setColor({0, 0, 0});
  };
  hooks.blend = [](host::qxAnimNode* flare) { GameUtilAnim::belendAniNode(flare); };
  AppContext* cxp = &cx;
  hooks.startSound = [cxp]() {
    const auto& effects = GameSound::effect();
    if (auto it = effects.find("gacha_effect"); it != effects.end()) cxp->game_sound.playSound(it->second);
  };
  hooks.transform = [cxp, anim](host::qxAnimNode& robot) {
    // The animation's name is also the name of its sound.
    cxp->game_sound.playUiSound(anim);
    robot.setColor({255, 255, 255});
  };
  hooks.complete = [weak, record, type](host::qxAnimNode* robot) {
    auto self = std::dynamic_pointer_cast<ResultView>(weak.lock());
    if (!self) return;
    AppContext& c = self->ctx();
    auto third = self->m_layout->getMember("third_node");
    // Label and badge are placed from the robot's position: at (0, 50) they go to (0, 150) and
    // (100, 150). Without a robot they are placed from (0, 0).
    const engine::Vec2 at = robot ? robot->getPosition() : engine::Vec2{0, 0};
    if (third && c.game_util && record.is_object()) {
      if (auto label = c.game_util->createCardInfoNode(record)) {
        label->setPosition({at.x, at.y + 100});
        third->addChild(label, 10);
      }
    }
    // Stands outside the checks around it, so a missing node, card or label cannot keep the
    // buttons hidden.
    self->showControls();
    if (third && (type == 1 || type == 3)) {
      auto badge = engine::Sprite::createWithSpriteFrameName(type == 1 ? "card_icon_jingying.png" : "card_icon_chuanqi.png");
      if (badge) {
        badge->setPosition({at.x + 100, at.y + 100});
        third->addChild(badge, 11);
        if (type == 1) {
          badge->setScale(0.6f);
        } else {
          // Starts at five times its final size, waits 0.05 s and shrinks in 0.2 s to 0.6, the
          // size at which the type 1 badge appears at once.
          badge->setScale(3);
          badge->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::ScaleTo::create(0.2f, 0.6f)}));
        }
      }
      if (type == 3) {
        if (auto stage = self->m_layout->getMember("gacha_pop_layer")) {
          // Takes away a celebration already on the stage, so that two never stack under the same
          // tag.
          stage->removeChildByTag(kCelebrationTag);
          if (auto fx = c.game_util ? c.game_util->playAnimGetChuanQiCard() : nullptr) {
            const engine::Size s = stage->getContentSize();
            fx->setPosition({s.width / 2, s.height * 0.35f});
            stage->addChild(fx, 11, kCelebrationTag);
          }
        }
      }
    }
    // Comes last so that the controls are already visible when the guide rule runs with close_btn
    // as its node.
    self->checkGuide();
  };
  m_card = ::game::gacha::CardSingleReveal::start(hosts, std::move(hooks));
}

// The reveal itself gets only the quality. Picture, name and type are looked up by key when it
// completes, and a key without a row skips them but still shows the controls.
void ResultView::startEquipSingle(const std::string& equipKey) {
  std::weak_ptr<viewBase> weak = weak_from_this();
  ::game::gacha::EquipSingleReveal::Hooks hooks;
  hooks.make = maker();
  hooks.quality = qualityOf(equipKey);
  hooks.complete = [weak, equipKey]() {
    auto self = std::dynamic_pointer_cast<ResultView>(weak.lock());
    if (!self) return;
    AppContext& c = self->ctx();
    auto stage = self->m_layout->getMember("gacha_pop_layer");
    TablePtr table = c.config.getConfigTable("equip");
    TablePtr infos = c.config.getConfigTable("equip_info");
    const json* row = table ? loose::find(*table, equipKey) : nullptr;
    if (stage && row) {
      const engine::Size s = stage->getContentSize();
      // Name and sort are in equip_info under the row's equip_id, while image and quality are in
      // the row itself. One branch is a temporary, so the conditional yields a copy, which the
      // const reference keeps alive to the end of the block.
      const json& info = infos ? loose::field(*infos, loose::idText(loose::field(*row, "equip_id")).value_or("")) : json();
      auto display = engine::Node::create();
      // Everything below is placed from the bottom centre of the stage: at 600 x 900 this node is
      // at (300, 0), the picture at height 270 and the band at 585.
      display->setPosition({s.width / 2, 0});
      if (auto pic = engine::Sprite::create("equip/equip_" + loose::idText(loose::field(*row, "image")).value_or("") + ".png")) {
        pic->setPosition({0, s.height * 0.3f});
        display->addChild(pic);
      }
      if (auto band = engine::Sprite::createWithSpriteFrameName("black_bg.png")) {
        band->setScaleX(0.8f);
        band->setPosition({0, s.height * 0.65f});
        display->addChild(band);
      }
      const int quality = loose::wholeInt(num(loose::field(*row, "quality")));
      const auto* colour = game_config::EQUIP_QUALITY_COLOR_TABLE.find(quality);
      LabelParams lp;
      lp.text = loose::idText(loose::field(info, "name")).value_or("");
      lp.fontName = "customTTF/FZZongYi-M05S";
      lp.fontSize = 32;
      if (colour) lp.color = *colour;
      if (auto name = c.game_util ? c.game_util->createLabelTTF(lp) : nullptr) {
        name->setPosition({0, s.height * 0.65f});
        // Name and band share one point, and the higher z order keeps the text in front.
        display->addChild(name, 1);
      }
      const int sort = loose::wholeInt(num(loose::field(info, "sort")));
      static const char* kTypes[] = {"武器", "装甲", "护盾", "转化核心"};
      if (auto frame = engine::Sprite::createWithSpriteFrameName("frame_1_2.png")) {
        frame->setPosition({0, -30});
        display->addChild(frame);
      }
      if (auto icon = engine::Sprite::createWithSpriteFrameName("zhuangbeileixing_" + std::to_string(sort) + ".png")) {
        icon->setPosition({-60, -30});
        display->addChild(icon);
      }
      // sort counts from 1, so 1 reads the first word and 4 the last. The test keeps other values,
      // such as the 0 of a missing info row, from indexing outside the array.
      if (sort >= 1 && sort <= 4 && c.game_util) {
        LabelParams tp;
        tp.text = kTypes[sort - 1];
        tp.fontSize = 26;
        if (auto t = c.game_util->createLabelTTF(tp)) {
          t->setPosition({20, -30});
          display->addChild(t);
        }
      }
      stage->addChild(display, 5);
    }
    self->showControls();
  };
  m_equip = ::game::gacha::EquipSingleReveal::start(m_layout->getMember("first_node"), m_layout->getMember("third_node"), std::move(hooks));
}

// Called only when a single card reveal completes, so a ten draw starts no guide rule from here.
void ResultView::checkGuide() {
  if (m_twin.twin != ::game::gacha::Twin::Card || !m_layout) return;
  auto stage = std::make_shared<heroes::LayoutGuideStage>(m_layout, std::map<std::string, std::string, std::less<>>{{"result_node", "close_btn"}});
  guide::runGuideRule(ctx(), m_twin.resultPop, stage);
}

void ResultControl::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = std::dynamic_pointer_cast<ResultModel>(m_model);
  if (!model) return;
  const std::string opener(::game::gacha::openerOf(m_twin, model->btntag()));
  if (msg == 11) {
    updateMsg("gacha_again", {{"btnIndex", model->btntag()}}, opener);
    // Names no opener, so it comes back to this control: again ends on the same path as close, and
    // the opener is sent gacha_again before gacha_over.
    updateMsg(12, json::object());
  } else if (msg == 12 || msg == kStageMarkTag) {
    updateMsg("gacha_over", json::object(), opener);
    closeView();
  }
}

}  // namespace game::ui::gacha_result

// Each twin gets its own namespace because the class names repeat, and the prefix gives each class
// a distinct registered name, such as gacha_pop_model. The default constructors fix the twin, so
// makeScreen needs no arguments for it.
#define RC_SUMMON_RESULT_POP(ns, twin, prefix)                                     \
  namespace game::ui::ns {                                                         \
  class Model : public gacha_result::ResultModel {                                 \
   public:                                                                         \
    RC_CLASS_NAME(prefix##_model);                                                 \
    Model() : ResultModel(twin) {}                                                 \
  };                                                                               \
  class Control : public gacha_result::ResultControl {                             \
   public:                                                                         \
    RC_CLASS_NAME(prefix##_control);                                               \
    Control() : ResultControl(twin) {}                                             \
  };                                                                               \
  class View : public gacha_result::ResultView {                                   \
   public:                                                                         \
    RC_CLASS_NAME(prefix##_view);                                                  \
    View() : ResultView(twin) {}                                                   \
  };                                                                               \
  ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }     \
  }

// These namespaces must match the screenFactory declarations in the header, or the declared
// functions have no definition to link to.
RC_SUMMON_RESULT_POP(gacha_card_gacha_gacha_pop, game::gacha::Twin::Card, gacha_pop)
RC_SUMMON_RESULT_POP(gacha_equip_gacha_equip_gacha_pop, game::gacha::Twin::Equip, equip_gacha_pop)
