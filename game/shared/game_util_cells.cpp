/*
 * Turns the JSON of cards, equipment and skills, joined with their config rows, into filled layout
 * cells and small sprite plates. A loader builds a cell from a layout name, and where a create
 * function takes data it passes the cell on to a fill function that can also be called on an
 * existing cell. The card tray and the equipment cell each have one shared filler, with a
 * bulk-sell switch for the variant that shows a price. Frames come from the context's shared frame
 * cache, so a sheet has to be loaded before its frames are asked for. A missing member, row or
 * frame mostly leaves that part of the cell as it was.
 */
#include "game/shared/game_util_cells.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/game_util_lookup.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"

namespace game {

namespace {

namespace cf = game_config_field;
namespace gc = game_config;
using host::LayoutNode;
using toolkit::field;
using toolkit::number;
using toolkit::text;
using toolkit::textOf;

constexpr const char* kPublicSheet = "public_res/public_res.plist";
constexpr const char* kPublicSheet1 = "public_res_1/public_res_1.plist";
constexpr const char* kHeadSheet = "ccbResources/head_icon/head_icon.plist";
constexpr const char* kSkillSheet = "skill_icon/skill_icons.plist";
constexpr const char* kPlateFrame = "bg_info_blue.png";
constexpr const char* kPlateFont = "customTTF/FZZongYi-M05S";
constexpr const char* kFallbackPortrait = "card_portrait/card_portrait_hadrune.png";
constexpr int kNormalClass = 0;
// Stands in for a missing row or key, so that a `const json&` can be bound in either case without
// copying the row that does exist.
const json kNone;

// Gives a pointer into the static colour table, or null when the row's quality has no entry there,
// so callers test it before using a frame or a colour.
const gc::HeroQualityRow* qualityRow(const json& row) {
  return gc::HERO_QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(number(field(row, "quality"))));
}

// The "+step" text, or nothing below step 1.
std::optional<std::string> stepText(const json& step) {
  // Step 3 gives "+3"; 0 and negative steps give nothing, which callers read as "hide the label".
  const double s = number(step);
  if (s < 1) return std::nullopt;
  return "+" + toolkit::numberText(s);
}

// The cell's step label: hidden without a step, else "+step".
void showStep(LayoutNode& cell, const json& step) {
  engine::NodePtr label = cell.getMember("m_step_label");
  if (!label) return;
  std::optional<std::string> t = stepText(step);
  // Visibility is set in both directions, so a reused cell loses the step of the card it showed
  // before. The old text stays in the hidden label.
  label->setVisible(t.has_value());
  if (t) toolkit::setLabelText(label.get(), *t);
}

void setText(LayoutNode& cell, std::string_view member, const std::string& value) {
  // The pointer returned by getMember is a temporary that lives until the end of this statement,
  // which keeps the raw pointer valid during the call.
  toolkit::setLabelText(cell.getMember(member).get(), value);
}

void setVisible(LayoutNode& cell, std::string_view member, bool visible) {
  if (engine::NodePtr n = cell.getMember(member)) n->setVisible(visible);
}

// x at a share of the parent's width.
void placeInParent(engine::Node* node, float share) {
  // The share is of the parent's width, not of the cell's: 0.45 in a parent 200 wide gives x = 90.
  // A node without a parent stays where it is.
  if (!node || !node->getParent()) return;
  node->setPositionX(node->getParent()->getContentSize().width * share);
}

}  // namespace

// The cast is valid only while this object is the base part of a GameUtil. A GameUtilCells created
// on its own must not reach the functions that call util().
const GameUtil& GameUtilCells::util() const { return static_cast<const GameUtil&>(*this); }

namespace {

// Frame setters over the context's frame cache: a missing frame changes nothing.
struct Frames {
  // Only a reference is held, so a Frames value is cheap to make in each function and must not
  // outlive the context.
  engine::SpriteFrameCache& cache;

  void load(const char* plist) const {
    // The check keeps a sheet from being read again for every cell that is filled.
    if (!cache.isFileLoaded(plist)) cache.addSpriteFramesWithFile(plist);
  }
  bool sprite(engine::Node* node, std::string_view frame) const {
    // The cast gives null both for a null node and for a node that is no sprite. A true result
    // therefore also tells the caller that the node exists, and callers rely on that when they
    // scale it afterwards.
    auto* s = dynamic_cast<engine::Sprite*>(node);
    if (!s || frame.empty()) return false;
    engine::SpriteFramePtr f = cache.spriteFrameByName(std::string(frame));
    if (!f) return false;
    s->setDisplayFrame(std::move(f));
    return true;
  }
  // A nine-patch keeps its size.
  bool nine(engine::Node* node, std::string_view frame) const {
    auto* s = dynamic_cast<engine::Scale9Sprite*>(node);
    if (!s || frame.empty()) return false;
    engine::SpriteFramePtr f = cache.spriteFrameByName(std::string(frame));
    if (!f) return false;
    // The size is read before the frame changes and put back after it, so the new frame's own size
    // does not replace the one the layout gave.
    const engine::Size size = s->getPreferredSize();
    s->setSpriteFrame(std::move(f));
    s->setPreferredSize(size);
    return true;
  }
  engine::SpritePtr make(const std::string& frame) const {
    engine::SpriteFramePtr f = cache.spriteFrameByName(frame);
    return f ? engine::Sprite::createWithSpriteFrame(std::move(f)) : nullptr;
  }
};

// The star member: hidden without stars, else "card_star_<n>.png" at 0.8.
void showStars(LayoutNode& cell, const json& star, const Frames& frames) {
  const double n = number(star);
  setVisible(cell, "star_node", n != 0);
  if (n == 0) return;
  engine::NodePtr s = cell.getMember("sprite_star");
  // The scale is applied only when the frame was set, which also proves that `s` is not null.
  // Three stars ask for "card_star_3.png".
  if (frames.sprite(s.get(), "card_star_" + toolkit::numberText(n) + ".png")) s->setScale(0.8f);
}

}  // namespace

void centreInGridCell(engine::Node& cell, engine::Size cellSize) {
  const engine::Size size = cell.getContentSize();
  // A node that ignores its anchor is placed by its lower left corner, so it counts as anchored at
  // (0, 0).
  const engine::Vec2 anchor = cell.isIgnoreAnchorPointForPosition() ? engine::Vec2{0, 0} : cell.getAnchorPoint();
  // Moves the anchor point so that the content ends up centred. With a grid cell 100 wide and
  // content 80 wide, anchor 0 gives 50 - 80 * 0.5 = 10, so the content spans 10 to 90; anchor 0.5
  // gives 50 and the same span.
  cell.setPosition(cellSize.width / 2 - size.width * (0.5f - anchor.x), cellSize.height / 2 - size.height * (0.5f - anchor.y));
}

CellPtr GameUtilCells::loadCell(const std::string& name, engine::Vec2 anchor) const {
  // The name may contain a folder: "gacha/ui_gacha_list_item" becomes
  // "ccb/gacha/ui_gacha_list_item.ccbi". The result is null when the layout cannot be created, and
  // the create functions pass that on.
  CellPtr cell = LayoutNode::create("ccb/" + name + ".ccbi");
  if (cell) cell->setAnchorPoint(anchor);
  return cell;
}

// ---- Hero cells ----

CellPtr GameUtilCells::createCardSalverByCCB(const json& card) const {
  CellPtr cell = loadCell("ui_card_list_salver", {0, 0});
  if (cell && !card.is_null()) setCardSalveDatarByCCB(cell.get(), card);
  return cell;
}

void GameUtilCells::setCardSalveDatarByCCB(LayoutNode* cell, const json& card) const {
  if (cell && card.is_object()) fillCardTray(*cell, card, false);
}

// Fills both the list tray and the bulk-sell tray. With `bulkSell` it leaves out the assistant
// mark, the name's colour and position, the fallback portrait and the alternating icons; the price
// is added by setPackCardsSellByCCB.
void GameUtilCells::fillCardTray(LayoutNode& cell, const json& card, bool bulkSell) const {
  const Frames frames{ctx_.engine.frames};
  frames.load(kPublicSheet1);
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  // The character row is found through the card's own `character_id`, not through the detail row,
  // so it can be found even when the detail row is missing.
  toolkit::Row info = toolkit::configRow(ctx_, cf::character_info, field(card, "character_id"));
  const json& detail = row ? *row : kNone;

  setText(cell, "m_level_label", text(field(card, "level")));

  engine::NodePtr profession = cell.getMember("sprite_profession");
  if (const gc::ProfessionRow* p =
          gc::PROFESSION_CARD_TABLE.find(engine::loose::wholeNumber(number(field(info.get(), "profession"))))) {
    frames.sprite(profession.get(), p->icon);
  }

  const gc::HeroQualityRow* quality = qualityRow(detail);
  if (quality) frames.nine(cell.getMember("bg_quality_list_item").get(), quality->quality_big);

  const Id id(field(card, "id"));
  // Without game data the team marks keep the state they already have.
  if (ctx_.game_data) {
    setVisible(cell, "m_sprite_chuzhan", ctx_.game_data->heroInTeamById(id));
    if (!bulkSell) setVisible(cell, "m_sprite_zhuwei", ctx_.game_data->heroInAssistantById(id));
  }

  showStep(cell, field(detail, "step"));

  engine::NodePtr name = cell.getMember("m_name_label");
  toolkit::setLabelText(name.get(), text(field(card, "name")));
  if (!bulkSell && name) {
    if (quality) name->setColor(quality->color);
    placeInParent(name.get(), 0.45f);
  }

  const std::string portrait = "card_portrait/card_portrait_" + text(field(detail, "img")) + ".png";
  auto* icon = dynamic_cast<engine::Sprite*>(cell.getMember("card_total_icon").get());
  if (bulkSell) {
    // The portrait name contains text from a config row, so it is checked before it reaches a file
    // lookup. In this branch a rejected name is logged and the icon keeps its texture.
    if (GameUtilAnim::isSafeResourceName(portrait)) {
      ctx_.res_util.setTexture(icon, portrait);
    } else {
      cclogbytag("TEXTURE NOT Found~~~~~", portrait);
    }
  } else if (icon) {
    engine::TexturePtr t;
    // A rejected name leaves `t` null just as a failed load does, so both end in the fallback
    // portrait. If that does not load either, the icon keeps its texture.
    if (GameUtilAnim::isSafeResourceName(portrait)) t = ctx_.engine.textures.addImage(portrait);
    if (!t) t = ctx_.engine.textures.addImage(kFallbackPortrait);
    if (t) icon->setTexture(std::move(t));
  }

  showStars(cell, field(detail, "star"), frames);

  const double cardType = number(field(detail, "card_type"));
  const gc::CardClassRow* cls = gc::CARD_CLASS_TABLE.fromZero(cardType);
  if (cls) {
    frames.sprite(cell.getMember("bg_class_sort_1").get(), cls->frame1);
    if (engine::NodePtr second = cell.getMember("bg_class_sort_2")) {
      // A class may have no second frame. The node is then hidden, and the empty name passed to
      // the setter below changes nothing.
      second->setVisible(!cls->frame2.empty());
      frames.sprite(second.get(), cls->frame2);
    }
    frames.sprite(cell.getMember("bg_class_sort_3").get(), cls->frame3);
  }
  // The bulk-sell tray ends here, so the steps below may assume a list cell.
  if (bulkSell) return;

  // The profession and class icons: steady for the normal class, taking turns otherwise. A
  // recycled cell first drops the alternation of the card it showed before.
  engine::NodePtr classSprite = cell.getMember("class_sprite");
  engine::Node* classParent = classSprite ? classSprite->getParent() : nullptr;
  engine::Node* professionParent = profession ? profession->getParent() : nullptr;
  for (engine::Node* parent : {classParent, professionParent}) {
    if (!parent) continue;
    parent->stopAllActions();
    // An alternation stopped halfway can leave a parent partly transparent, so full opacity is
    // restored before visibility is decided. Without this a normal-class card in a recycled cell
    // could show a faded profession icon.
    parent->setOpacity(255);
  }
  if (engine::loose::wholeNumber(cardType) == kNormalClass) {
    if (classParent) classParent->setVisible(false);
    if (professionParent) professionParent->setVisible(true);
    return;
  }
  if (cls) frames.sprite(classSprite.get(), cls->icon);
  // Both parents are made visible because a normal-class card shown earlier in this cell has
  // hidden the class one; the flashing then takes turns between them.
  if (classParent) classParent->setVisible(true);
  if (professionParent) professionParent->setVisible(true);
  game_comm_ani::alternatelyFlash(professionParent, classParent, 1.5f);
}

CellPtr GameUtilCells::createHeroListItemByCCB(const json& card) const {
  CellPtr cell = loadCell("ui_hero_list_item", {0, 0});
  if (cell && !card.is_null()) setHeroListItemInfoByTable(cell.get(), card);
  return cell;
}

void GameUtilCells::setHeroListItemInfoByTable(LayoutNode* cell, const json& card) const {
  if (!cell || !card.is_object()) return;
  const Frames frames{ctx_.engine.frames};
  frames.load(kHeadSheet);
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  const json* detail = row.get();

  setText(*cell, "m_level_label", text(field(card, "level")));
  if (std::optional<std::string> name = textOf(field(card, "name"))) setText(*cell, "m_name_label", *name);
  const Id id(field(card, "id"));
  if (ctx_.game_data) {
    setVisible(*cell, "m_sprite_chuzhan", ctx_.game_data->heroInTeamById(id));
    setVisible(*cell, "m_sprite_zhuwei", ctx_.game_data->heroInAssistantById(id));
  }
  showStep(*cell, field(detail, "step"));

  if (engine::NodePtr holder = cell->getMember("m_icon_node")) {
    // Removing by tag keeps a single head icon when the cell is filled again and leaves the
    // holder's other children alone.
    holder->removeChildByTag(kHeroListIconTag);
    std::string img = text(field(detail, "img"));
    // Only an empty or missing image name falls back to "hadrune". A name whose frame is not in
    // the cache shows no head at all.
    if (img.empty()) img = "hadrune";
    if (engine::SpritePtr head = frames.make("head_icon_" + img + ".png")) {
      head->setAnchorPoint({0, 0});
      // The same constant serves as z order and as the tag that the next fill removes by.
      holder->addChild(head, kHeroListIconTag, kHeroListIconTag);
    }
  }
}

CellPtr GameUtilCells::createHeroListItemByCCB2(const json& card) const {
  CellPtr cell = loadCell("ui_hero_list_item_2", {0.5f, 0.5f});
  if (cell && !card.is_null()) setHeroListItemInfoByTable2(cell.get(), card);
  return cell;
}

void GameUtilCells::setHeroListItemInfoByTable2(LayoutNode* cell, const json& card) const {
  if (!cell || !card.is_object()) return;
  const Frames frames{ctx_.engine.frames};
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  // Both selection marks are reset on each fill, so whoever shows a selection has to apply it
  // after this call.
  setVisible(*cell, "sprite_back_alpha", false);
  setVisible(*cell, "sprite_selected", false);
  // This cell reads `lv` and `level_max`, where the other hero cells read `level`. A card with 12
  // and 40 shows "LV.12/40".
  setText(*cell, "m_level_label", "LV." + text(field(card, "lv")) + "/" + text(field(card, "level_max")));
  if (engine::NodePtr holder = cell->getMember("head_node")) {
    // Everything in the holder goes, not just a tagged child, so nothing else may be kept in
    // "head_node".
    holder->removeAllChildren();
    if (engine::SpritePtr head = row ? util().createCardIconByCfg(*row) : nullptr) {
      head->setScale(1);
      holder->addChild(head);
    }
  }
  setText(*cell, "m_name_label", row ? util().getCardName(card, *row) : "");
  // The mark shows the team or the assistant frame; a card that is neither shows none (a
  // recycled cell would otherwise keep the mark of the card it showed before).
  if (engine::NodePtr mark = cell->getMember("sprite_chuzhan"); mark && ctx_.game_data) {
    const Id id(field(card, "id"));
    // The team is asked first, so a card that is in both places shows the team frame. No sheet is
    // loaded by this function itself; the two frames must be in the cache by now.
    if (ctx_.game_data->heroInTeamById(id)) {
      frames.sprite(mark.get(), "public_chuzhan.png");
      mark->setVisible(true);
    } else if (ctx_.game_data->heroInAssistantById(id)) {
      frames.sprite(mark.get(), "public_zhuzhanzhong.png");
      mark->setVisible(true);
    } else {
      mark->setVisible(false);
    }
  }
  setVisible(*cell, "sprite_lock", GameUtilIcons::getCardUserLockFlag(card));
}

CellPtr GameUtilCells::createGachaListItemByCCB() const { return loadCell("gacha/ui_gacha_list_item", {0, 0}); }

CellPtr GameUtilCells::createActivityListItemByCCB() const { return loadCell("ui_activity_item", {0, 0}); }

CellPtr GameUtilCells::setSmallCardHeadIconByCCB(const json& card) const {
  const Frames frames{ctx_.engine.frames};
  frames.load(kHeadSheet);
  CellPtr cell = loadCell("ui_formation_alignment_chain", {0, 0});
  // A card that is no object still gets the loaded but unfilled cell. Null comes back only when
  // the layout itself could not be loaded; a missing image or frame also returns the cell, without
  // a head.
  if (!cell || !card.is_object()) return cell;
  engine::NodePtr holder = cell->getMember("card_head_icon");
  if (holder) holder->removeChildByTag(kSmallHeadTag);
  if (std::optional<std::string> name = textOf(field(card, "name"))) setText(*cell, "name_label", *name);
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  std::optional<std::string> img = textOf(field(row.get(), "img"));
  if (!img) {
    cclog("setSmallCardHeadIconByCCB: no img for " + text(field(card, "c_id")));
    return cell;
  }
  engine::SpritePtr head = frames.make("head_icon_" + *img + ".png");
  if (!head) {
    cclog("setSmallCardHeadIconByCCB: no frame head_icon_" + *img + ".png");
    return cell;
  }
  if (holder) {
    const engine::Size s = holder->getContentSize();
    head->setPosition(s.width / 2, s.height / 2);
    holder->addChild(head, kSmallHeadTag, kSmallHeadTag);
  }
  return cell;
}

// ---- Equipment cells ----

CellPtr GameUtilCells::createEquipItemByCCB(const json& equip) const {
  CellPtr cell = loadCell("ui_pack_equip_list", {0.5f, 0.5f});
  if (cell && !equip.is_null()) setEquipItemInfoByTable(cell.get(), equip);
  return cell;
}

void GameUtilCells::setEquipItemInfoByTable(LayoutNode* cell, const json& equip, bool levelFlag) const {
  const Frames frames{ctx_.engine.frames};
  // Both sheets are loaded here because fillEquip does not load them. Any new caller of fillEquip
  // has to do the same first.
  frames.load(kPublicSheet);
  frames.load(kPublicSheet1);
  if (cell && equip.is_object()) fillEquip(*cell, equip, levelFlag, false);
}

// Fills the list cell and the bulk-sell cell. `row` is the piece's own config, with quality, step,
// image and stars; `info` gives its name and its `sort`, which picks the type icon and later the
// position to search for a wearer.
void GameUtilCells::fillEquip(LayoutNode& cell, const json& equip, bool levelFlag, bool bulkSell) const {
  const Frames frames{ctx_.engine.frames};
  toolkit::Row row = toolkit::configRow(ctx_, cf::equip, field(equip, "c_id"));
  toolkit::Row info = toolkit::configRow(ctx_, cf::equip_info, field(equip, "equip_id"));
  const json* config = row.get();

  const gc::HeroQualityRow* quality = config ? qualityRow(*config) : nullptr;
  if (quality) frames.nine(cell.getMember("bg_quality_list_item").get(), quality->quality_big);

  const json& sort = field(info.get(), "sort");
  if (!sort.is_null()) {
    engine::NodePtr type = cell.getMember("sprite_type");
    if (const gc::EquipTypeRow* t = gc::EQUIP_TYPE_TABLE.find(engine::loose::wholeNumber(number(sort)))) {
      // The setter returns false for a null node, so `type` is used only when it exists.
      if (frames.sprite(type.get(), t->typeIcon) && !bulkSell) type->setScale(1);
    }
  }

  const bool noStep = number(field(config, "step")) == 0;
  engine::NodePtr name = cell.getMember("m_name_label");
  toolkit::setLabelText(name.get(), text(field(info.get(), "name")));
  if (name && quality && !bulkSell) name->setColor(quality->color);
  // The name starts further left when there is a step. In a parent 400 wide that is x = 20 with a
  // step, and without one x = 60 in the list or 80 in the bulk-sell cell.
  placeInParent(name.get(), noStep ? (bulkSell ? 0.20f : 0.15f) : 0.05f);

  const double level = number(field(equip, "level"));
  if (levelFlag && !bulkSell) {
    // With the flag the label shows the level minus one: level 5 reads "4", and level 1 reads as
    // blank instead of "0". The bulk-sell cell ignores the flag and shows the stored level.
    setText(cell, "m_level_label", level - 1 == 0 ? "" : toolkit::numberText(level - 1));
  } else {
    setText(cell, "m_level_label", text(field(equip, "level")));
  }

  showStep(cell, field(config, "step"));

  std::optional<std::string> image = textOf(field(config, "image"));
  if (image) {
    const std::string file = "equip/equip_" + *image + ".png";
    auto* icon = dynamic_cast<engine::Sprite*>(cell.getMember("sprite_equip_icon").get());
    // As with portraits, a name built from config is checked before the load. There is no fallback
    // picture here: when it is rejected or does not load, the icon keeps its texture and scale.
    engine::TexturePtr t = GameUtilAnim::isSafeResourceName(file) ? ctx_.engine.textures.addImage(file) : nullptr;
    if (icon && t) {
      icon->setTexture(std::move(t));
      icon->setScale(0.5f);
    }
  } else if (bulkSell) {
    cclog("setPackEquipSellByTable: no image for " + text(field(equip, "c_id")));
  }

  // Where the piece is worn. A piece at a position that holds no card shows no wearer.
  if (engine::NodePtr worn = cell.getMember("equip_to_label")) {
    // Stays empty unless each lookup succeeds: the piece is worn, its place names a card, and that
    // card is found. An empty value hides the label, which also clears the wearer a recycled cell
    // showed before.
    std::optional<std::string> wearer;
    if (ctx_.game_data) {
      std::optional<int> slot;
      // A piece without a `sort` passes an empty slot to the search instead of position 0.
      if (!sort.is_null()) slot = engine::loose::wholeInt(number(sort));
      EquipPlace place = ctx_.game_data->equipInEquipPos(slot, Id(field(equip, "id")));
      if (place.worn && place.cardId) {
        CardEntry card = ctx_.game_data->getCardDataById(Id(*place.cardId));
        if (card) wearer = text(field(*card.card, "name"));
      }
    }
    worn->setVisible(wearer.has_value());
    if (wearer) toolkit::setLabelText(worn.get(), (bulkSell ? "装备于:" : "装备于：") + *wearer);
  }

  showStars(cell, field(config, "star"), frames);

  if (bulkSell) {
    std::optional<double> price = getEquipSellPrice(field(equip, "level"), field(config, "quality"));
    // A price that cannot be worked out blanks the label, so a recycled cell does not keep the
    // price of another piece.
    setText(cell, "bmlabel_sell_price", price ? toolkit::numberText(*price) : "");
  }
}

CellPtr GameUtilCells::createEquipListItemByCCB() const { return loadCell("ui_equip_item", {0, 0}); }

// ---- Bulk-sell cells and prices ----

CellPtr GameUtilCells::createPackCardsSellByCCB(const json& card) const {
  CellPtr cell = loadCell("ui_pack_card_cell_bulksell", {0, 0});
  if (cell && !card.is_null()) setPackCardsSellByCCB(cell.get(), card);
  return cell;
}

void GameUtilCells::setPackCardsSellByCCB(LayoutNode* cell, const json& card) const {
  if (!cell || !card.is_object()) return;
  fillCardTray(*cell, card, true);
  // The row is looked up again because fillCardTray keeps its own to itself; only the quality is
  // needed here, to choose the price column.
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  std::optional<double> price = getCardSellPrice(field(card, "level"), field(row.get(), "quality"));
  setText(*cell, "bmlabel_sell_price", price ? toolkit::numberText(*price) : "");
}

namespace {
// The level selects the row and the quality selects the column: for cards of quality 4 that is
// "sell_money_quality_4" in the row of the card's level. The result is empty, not 0, when the row
// is missing, the quality is no number or the column holds none, so callers can tell "no price"
// from a price of zero.
std::optional<double> sellPrice(AppContext& ctx, std::string_view table, const char* column, const json& level,
                                const json& quality) {
  toolkit::Row row = toolkit::configRow(ctx, table, level);
  std::optional<double> q = toolkit::numberOf(quality);
  if (!row || !q) return std::nullopt;
  return toolkit::numberOf(field(*row, column + toolkit::numberText(*q)));
}
}  // namespace

std::optional<double> GameUtilCells::getCardSellPrice(const json& level, const json& quality) const {
  return sellPrice(ctx_, cf::level_up, "sell_money_quality_", level, quality);
}

CellPtr GameUtilCells::createPackEquipSellByCCB() const { return loadCell("ui_pack_equip_cell_bulksell", {0.5f, 0.5f}); }

void GameUtilCells::setPackEquipSellByTable(LayoutNode* cell, const json& equip) const {
  const Frames frames{ctx_.engine.frames};
  frames.load(kPublicSheet);
  frames.load(kPublicSheet1);
  if (cell && equip.is_object()) fillEquip(*cell, equip, false, true);
}

std::optional<double> GameUtilCells::getEquipSellPrice(const json& level, const json& quality) const {
  // Equipment has its own level table and column prefix, so a card price and an equipment price
  // for the same level and quality are independent values.
  return sellPrice(ctx_, cf::equip_level_up, "sell_extra_money_quality_", level, quality);
}

// ---- Info and skill cells ----

engine::SpritePtr GameUtilCells::createCardInfoNode(const json& card) const {
  const Frames frames{ctx_.engine.frames};
  engine::SpritePtr plate = frames.make(kPlateFrame);
  // No sheet is loaded here. If the plate frame is not in the cache yet, the function returns null
  // and the caller has nothing to attach.
  if (!plate) return nullptr;
  toolkit::Row row = toolkit::configRow(ctx_, cf::character_detail, field(card, "c_id"));
  // Here the character is found through the detail row, unlike in the card tray, so the card needs
  // only `c_id` and `level`. Without the row the plate is still built, in white.
  toolkit::Row info = toolkit::configRow(ctx_, cf::character_info, field(row.get(), "character_id"));
  if (number(field(info.get(), "is_leader")) == 1) {
    if (engine::SpritePtr leader = frames.make("icon_leader_1.png")) {
      leader->setPosition(50, 40);
      plate->addChild(leader);
    }
  }
  const gc::HeroQualityRow* quality = row ? qualityRow(*row) : nullptr;
  const engine::Color3B colour = quality ? quality->color : engine::colors::white;
  auto level = engine::LabelTTF::create(fmt::format("lv{}", engine::loose::wholeNumber(number(field(card, "level")))),
                                        kPlateFont, 22);
  // The level is anchored at its right edge at x = 75 and the name at its left edge at x = 80, so
  // the gap of 5 between them stays the same however long either text is.
  level->setAnchorPoint({1, 0.5f});
  level->setPosition(75, 15);
  level->setColor(colour);
  level->setScale(0.8f);
  plate->addChild(level);
  auto name = engine::LabelTTF::create(text(field(info.get(), "name")), kPlateFont, 22);
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(80, 15);
  name->setColor(colour);
  name->setScale(0.8f);
  plate->addChild(name);
  return plate;
}

engine::SpritePtr GameUtilCells::createEquipInfoNode(const json& equip) const {
  const Frames frames{ctx_.engine.frames};
  engine::SpritePtr plate = frames.make(kPlateFrame);
  if (!plate) return nullptr;
  // The piece is expected as an array whose first element is the config key. Any other shape, or
  // an empty array, looks up the null key instead of indexing out of range.
  const json& key = equip.is_array() && !equip.empty() ? equip[0] : kNone;
  toolkit::Row row = toolkit::configRow(ctx_, cf::equip, key);
  toolkit::Row info = toolkit::configRow(ctx_, cf::equip_info, field(row.get(), "equip_id"));
  auto name = engine::LabelTTF::create(text(field(info.get(), "name")), "Helvetica", 20);
  name->setHorizontalAlignment(engine::TextHAlignment::Left);
  name->setPosition(77, 20);
  if (const gc::HeroQualityRow* quality = row ? qualityRow(*row) : nullptr) name->setColor(quality->color);
  plate->addChild(name);
  return plate;
}

CellPtr GameUtilCells::createCardSkillInfoByCCB(const json& skillRow) const {
  CellPtr cell = loadCell("ui_formation_skill_chain_cell", {0, 0});
  if (cell && !skillRow.is_null()) setCardSkillInfoByCCB(cell.get(), skillRow);
  return cell;
}

void GameUtilCells::setCardSkillInfoByCCB(LayoutNode* cell, const json& skillRow, std::optional<int> openState) const {
  if (!cell || !skillRow.is_object()) return;
  const Frames frames{ctx_.engine.frames};
  frames.load(kSkillSheet);
  frames.sprite(cell->getMember("skill_sprite_0").get(), text(field(skillRow, "skill_icon")));
  setText(*cell, "skill_name_label_0", text(field(skillRow, "skill_name")));
  setText(*cell, "trigger_label", text(field(skillRow, "rate")) + "%");
  setText(*cell, "cooldown_label", text(field(skillRow, "cd")) + "回合");
  // Without `openState` the condition label is left alone. State 0 shows it, with the condition in
  // brackets or blank when there is none; any other state hides it.
  if (openState) {
    engine::NodePtr condition = cell->getMember("label_open_condition");
    if (condition) {
      condition->setVisible(*openState == 0);
      if (*openState == 0) {
        const std::string c = text(field(skillRow, "open_condition"));
        toolkit::setLabelText(condition.get(), c.empty() ? "" : "(" + c + ")");
      }
    }
  }
  if (engine::NodePtr holder = cell->getMember("node_skill_detail")) {
    // The story label is rebuilt on each fill, so the old one must go first or the texts would
    // overlap. The holder's size sets the area of the new label.
    holder->removeAllChildren();
    const engine::Size s = holder->getContentSize();
    RichLabelParams p;
    p.text = text(field(skillRow, "skill_story"));
    p.fontSize = 18;
    p.color = engine::colors::white;
    p.dimensions = s;
    p.textAlignment = engine::TextHAlignment::Left;
    p.verticalTextAlignment = engine::TextVAlignment::Top;
    if (auto story = util().createRichLabelTTF(p)) {
      story->setAnchorPoint({0.5f, 0.5f});
      story->setPosition(s.width / 2, s.height / 2);
      holder->addChild(story);
    }
  }
}

std::optional<SkillInfoNodes> GameUtilCells::setSkillInfo(const json& state, const json& skillRow, engine::Node* parent,
                                                          std::optional<int> namePosition) const {
  // An empty result means only that an input was missing. Otherwise the struct is returned even if
  // a node in it could not be created, so callers test each pointer. Nothing is removed from the
  // parent first; calling this twice on one parent stacks a second set on top.
  if (state.is_null() || skillRow.is_null() || !parent) return std::nullopt;
  const Frames frames{ctx_.engine.frames};
  const int avail = engine::loose::wholeInt(number(field(state, "avail")));
  const engine::Size s = parent->getContentSize();
  SkillInfoNodes out;
  out.icon = util().createSkillIconByCfg(skillRow, avail);
  if (out.icon) {
    out.icon->setPosition(s.width / 2, s.height / 2);
    parent->addChild(out.icon);
  }
  if (avail != 2) {
    if (engine::SpritePtr lock = frames.make("public_lock_icon.png")) {
      lock->setPosition(s.width / 2, s.height / 2);
      // The lock is drawn above the icon by z order 5 and below the two labels at 10. The tags 5,
      // 10 and 11 let the lock, the level and the name be found on the parent later.
      parent->addChild(lock, 5, 5);
    }
  }
  LabelParams level;
  level.text = "Lv." + text(field(state, "lv"));
  level.color = engine::Color3B{255, 255, 0};
  out.levelLabel = util().createLabel(level);
  if (out.levelLabel) {
    out.levelLabel->setPosition(s.width / 2, s.height * 0.15f);
    parent->addChild(out.levelLabel, 10, 10);
  }
  LabelParams name;
  name.text = text(field(skillRow, "skill_name"));
  out.nameLabel = util().createLabel(name);
  if (out.nameLabel) {
    const bool below = !namePosition || *namePosition == 1;
    // No position or 1 puts the name below the parent, any other value above it. Both lie outside
    // its box: with a height of 100 the name sits at y = -10 or y = 110.
    out.nameLabel->setPosition(s.width / 2, s.height * (below ? -0.1f : 1.1f));
    parent->addChild(out.nameLabel, 10, 11);
  }
  return out;
}

}  // namespace game
