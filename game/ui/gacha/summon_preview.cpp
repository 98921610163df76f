/*
 * Shows what a draw type can give as titled blocks of entries in one scrolling list. The model
 * turns the id passed at opening into groups, and the view lays them out once when it enters, so
 * the groups have to be complete by then and later changes to them would not appear. Both twins
 * share the code; the twin chooses the config tables, titles, pictures and scales. Missing tables
 * or images thin out the list instead of stopping the screen.
 */
#include "game/ui/gacha/summon_preview.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/ui/gacha/summon_support.h"
#include "host/anim/layout_node.h"
#include "host/ui/scroll_view.h"

namespace game::ui::gacha_preview {

namespace loose = engine::loose;

namespace {

// Width of the blocks and of the scroll content alike. The four columns in onEnter are centred at
// x 120, 305, 490 and 675, so a narrower value would cut into the last one.
constexpr float kBlockWidth = 730;

// Maps a group key to its title image. Unlisted keys fall to the last choice of each twin, so a
// new kind of group would silently get that title until a case is added.
std::string titleFrame(::game::gacha::Twin twin, int key) {
  if (twin == ::game::gacha::Twin::Card) {
    return key == 3 ? "gacha_text_chuanqijiti.png" : key == 1 ? "gacha_text_jingyingjiti.png" : "gacha_text_putongjiti.png";
  }
  switch (key) {
    case 1: return "gacha_text_wuqi.png";
    case 2: return "gacha_text_zhuangjia.png";
    case 3: return "gacha_text_hudun.png";
    default: return "gacha_text_zhuanhuahexin.png";
  }
}

}  // namespace

// Without parameters the id is empty. A missing draw or kind table leaves m_groups empty, and the
// view then builds a list of height 0; a missing box or info table is replaced by an empty object
// and the pool is still built.
void PreviewModel::onEnter() {
  AppContext& cx = ctx();
  const std::string id = m_params ? loose::idText(m_params->get(m_twin.previewParam)).value_or("") : "";
  TablePtr draws = cx.config.getConfigTable(m_twin.configTable);
  TablePtr boxes = cx.config.getConfigTable(m_twin.boxTable);
  const bool card = m_twin.twin == ::game::gacha::Twin::Card;
  TablePtr kinds = cx.config.getConfigTable(card ? "character_detail" : "equip");
  TablePtr infos = card ? nullptr : cx.config.getConfigTable("equip_info");
  if (!draws || !kinds) return;
  const std::vector<std::string> ids = ::game::gacha::poolIds(loose::field(*draws, id), boxes ? *boxes : json::object());
  m_groups = ::game::gacha::poolGroups(m_twin.twin, ids, *kinds, infos ? *infos : json::object());
}

void PreviewView::onCreate() {
  // The atlases are loaded before any sprite is made, because titles, bars and entry parts are
  // looked up by frame name. The second one is needed by the card twin only.
  ctx().engine.frames.addSpriteFramesWithFile("gacha/gacha.plist");
  if (m_twin.twin == ::game::gacha::Twin::Card) ctx().engine.frames.addSpriteFramesWithFile("head_icon/head_icon.plist");
  m_layout = gacha_support::loadLayout(*this, "ccb/gacha/ui_gacha_yulan", "onMainBtnFunc");
}

// Builds one entry with its parts placed around the node's own origin, so the caller positions it
// by its centre. Parts are added from back to front: background, frame, picture, name plate, name.
// Each is checked for null, so a missing image drops that part alone.
engine::NodePtr PreviewView::makeEntry(const std::string& id) const {
  AppContext& cx = ctx();
  const bool card = m_twin.twin == ::game::gacha::Twin::Card;
  TablePtr kinds = cx.config.getConfigTable(card ? "character_detail" : "equip");
  // One branch is a temporary, so the conditional yields a copy, and binding it to the reference
  // keeps it alive to the end of the method.
  const json& row = kinds ? loose::field(*kinds, id) : json();
  auto entry = engine::Node::create();
  // The quality picks the background: 4 gives "pin3_4.png", and a missing value counts as 0.
  const int quality = loose::wholeInt(loose::toNumber(loose::field(row, "quality")).value_or(0));
  if (auto bg = engine::Sprite::createWithSpriteFrameName("pin3_" + std::to_string(quality) + ".png")) entry->addChild(bg);
  std::string frame = "frame3_1.png";
  std::string name;
  if (card) {
    const int type = loose::wholeInt(loose::toNumber(loose::field(row, "card_type")).value_or(0));
    // The card type is not the frame number: type 1 takes frame3_2, type 3 takes frame3_3 and the
    // rest take frame3_1.
    frame = type == 3 ? "frame3_3.png" : type == 1 ? "frame3_2.png" : "frame3_1.png";
    TablePtr infos = cx.config.getConfigTable("character_info");
    // The name takes two lookups, from the card's row to its character_id and from there to the
    // info table. A gap at either step gives an empty name.
    name = loose::idText(loose::field(infos ? loose::field(*infos, loose::idText(loose::field(row, "character_id")).value_or("")) : json(), "name"))
               .value_or("");
  } else {
    TablePtr infos = cx.config.getConfigTable("equip_info");
    name = loose::idText(loose::field(infos ? loose::field(*infos, loose::idText(loose::field(row, "equip_id")).value_or("")) : json(), "name"))
               .value_or("");
  }
  if (auto f = engine::Sprite::createWithSpriteFrameName(frame)) entry->addChild(f);
  const std::string picture = card ? "card/card_" + loose::idText(loose::field(row, "img")).value_or("") + ".png"
                                   : "equip/equip_" + loose::idText(loose::field(row, "image")).value_or("") + ".png";
  if (auto pic = engine::Sprite::create(picture)) {
    pic->setScale(card ? 0.5f : 0.4f);
    entry->addChild(pic);
  }
  if (auto plate = engine::Sprite::createWithSpriteFrameName("black_bg.png")) {
    plate->setScaleX(0.45f);
    plate->setPosition({0, -50});
    entry->addChild(plate);
  }
  if (cx.game_util) {
    LabelParams p;
    p.text = name;
    p.fontName = "customTTF/FZZongYi-M05S";
    p.fontSize = 22;
    p.color = engine::Color3B{254, 251, 0};
    if (auto label = cx.game_util->createLabelTTF(p)) {
      label->setPosition({0, -50});
      if (!card) label->setScale(0.9f);
      entry->addChild(label);
    }
  }
  entry->setName(id);
  return entry;
}

void PreviewView::onEnter() {
  auto c = control();
  auto model = c ? std::dynamic_pointer_cast<PreviewModel>(c->m_model) : nullptr;
  auto holder = m_layout ? m_layout->getMember("yulan_list_layer") : nullptr;
  if (!model || !holder) return;
  const engine::Size view = holder->getContentSize();
  // The full height is needed first, because y grows upwards while the blocks are placed from the
  // top down.
  float total = 0;
  for (const auto& g : model->m_groups) total += ::game::gacha::poolBlockHeight(g.ids.size());
  auto container = engine::Node::create();
  container->setContentSize({kBlockWidth, total});
  // Marks the upper edge of the next block. Blocks 300 and 470 high give a total of 770: the first
  // sits at y 470, the second at 0. Both loops must use the same height function, or the list
  // would not end at 0.
  float top = total;
  for (const auto& g : model->m_groups) {
    const float h = ::game::gacha::poolBlockHeight(g.ids.size());
    auto block = engine::Node::create();
    block->setContentSize({kBlockWidth, h});
    block->setPosition({0, top - h});
    if (auto bar = engine::Sprite::createWithSpriteFrameName("gacha_bg_text.png")) {
      bar->setAnchorPoint({0, 0.5f});
      bar->setPosition({0, h - 15});
      block->addChild(bar);
    }
    if (auto title = engine::Sprite::createWithSpriteFrameName(titleFrame(m_twin.twin, g.key))) {
      // Card titles are placed by their centre, equipment titles by their left edge, so that names
      // of different length line up.
      if (m_twin.twin == ::game::gacha::Twin::Card) {
        title->setPosition({80, h - 25});
      } else {
        title->setAnchorPoint({0, 0.5f});
        title->setPosition({25, h - 25});
      }
      block->addChild(title, 1);
    }
    for (std::size_t i = 0; i < g.ids.size(); ++i) {
      auto e = makeEntry(g.ids[i]);
      const float x = 120 + 185 * static_cast<float>(i % 4);
      const float y = h - 115 - 170 * static_cast<float>(i / 4);
      e->setPosition({x, y});
      block->addChild(e, 2);
    }
    container->addChild(block);
    top -= h;
  }
  m_scroll = host::ScrollView::create(view, container);
  m_scroll->setDirection(host::ScrollViewDirection::Vertical);
  m_scroll->setContainerSize({kBlockWidth, total});
  // The lowest offset brings the top of the content into view: content 1000 high in a view of 600
  // starts at -400. It is asked for after the direction and size are set, since it depends on the
  // size.
  m_scroll->setContentOffset(m_scroll->minContainerOffset());
  holder->addChild(m_scroll);
}

void PreviewControl::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == 99999) closeView();
}

}  // namespace game::ui::gacha_preview

// The constructors fix the twin, so model, view and control of one screen cannot disagree about
// it.
#define RC_SUMMON_PREVIEW(ns, twin, prefix)                                         \
  namespace game::ui::ns {                                                          \
  class Model : public gacha_preview::PreviewModel {                                \
   public:                                                                          \
    RC_CLASS_NAME(prefix##_model);                                                  \
    Model() : PreviewModel(twin) {}                                                 \
  };                                                                                \
  class Control : public gacha_preview::PreviewControl {                            \
   public:                                                                          \
    RC_CLASS_NAME(prefix##_control);                                                \
    Control() : PreviewControl(twin) {}                                             \
  };                                                                                \
  class View : public gacha_preview::PreviewView {                                  \
   public:                                                                          \
    RC_CLASS_NAME(prefix##_view);                                                   \
    View() : PreviewView(twin) {}                                                   \
  };                                                                                \
  ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }      \
  }

// Each namespace has to match a screenFactory declaration in the header, which is how other code
// reaches these screens.
RC_SUMMON_PREVIEW(gacha_card_gacha_card_gacha_yulan, game::gacha::Twin::Card, card_gacha_yulan)
RC_SUMMON_PREVIEW(gacha_equip_gacha_equip_gacha_yulan, game::gacha::Twin::Equip, equip_gacha_yulan)
