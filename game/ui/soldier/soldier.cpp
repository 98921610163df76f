/*
 * Runs the workshop screen, where recipes are listed by tab and the selected one can be
 * synthesised. View sends button, tab and countdown events as messages, Control::onHandle turns
 * them into model changes or server requests, and the View then redraws from the Model. The shared
 * state is the Model's current tab, the open recipes of that tab, the selected key and the last
 * scene data. Replies arrive later, so callbacks hold weak pointers and check that the screen
 * still exists before touching it. The model has to be changed before a redraw, because the View
 * derives the highlighted row and the detail pane from it.
 */
#include "game/ui/soldier/soldier.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_sound.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/soldier/combin/soldier_modules_node.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/table_view.h"

namespace game::ui::soldier {

namespace loose = engine::loose;
namespace sr = game::soldier;
namespace gc = game::game_config;

namespace {

constexpr int kBackTag = 99999;
constexpr int kSynthesiseTag = 201;
constexpr int kShieldTag = 202;
constexpr int kShieldInfoTag = 203;
// Tabs and buttons share the numbers 201 to 203. The message name tells them apart: "btnclick" for
// a button, "tab_btnclick" for a tab. A tab's index is its tag minus 200.
constexpr int kFirstTabTag = 201;
constexpr int kLastTabTag = 203;
const engine::Color3B kHighlightName{255, 215, 0};

void setText(host::LayoutNode& layout, std::string_view name, const std::string& text) {
  if (auto l = layout.getLabelTTF(name)) l->setString(text);
  if (auto l = layout.getLabelBMFont(name)) l->setString(text);
}

void setColor(host::LayoutNode& layout, std::string_view name, engine::Color3B color) {
  if (auto l = layout.getLabelTTF(name)) l->setColor(color);
  if (auto l = layout.getLabelBMFont(name)) l->setColor(color);
}

// A null row or a missing field gives an empty text, so the results of config lookups can be
// passed in unchecked.
std::string textOf(const json* row, std::string_view key) {
  return row ? loose::idText(loose::field(*row, key)).value_or("") : "";
}

// A row that is not an object counts as missing. The returned pointer borrows from the config
// table and does not itself keep that table alive.
const json* configRow(AppContext& ctx, std::string_view table, const std::string& key) {
  TablePtr t = ctx.config.getConfigTable(table);
  const json* row = t ? loose::find(*t, key) : nullptr;
  return row && row->is_object() ? row : nullptr;
}

}  // namespace

// ---- Model ----

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "commander_index");
  if (url) {
    getData(*url);
  } else {
    getData();
  }
}

void Model::onEnter() {
  // The tabs must be built first, since resetSoldierListByType reads them. Setting the index to 0
  // below forces that call to build its list even when the screen is entered again.
  initSoldierData();
  m_cur_showtIndex = 0;
  m_showdata.clear();
  resetSoldierListByType(1);
  const json stored = ctx().game_data ? ctx().game_data->getForce() : json();
  // The stored row is matched against the size of the first tab's list. When it gives a valid
  // index it replaces the first-row selection the reset has just made.
  if (std::optional<size_t> pick = sr::storedSelection(stored, m_showdata.size())) {
    m_cur_sel_soldier = m_showdata[*pick].key;
  }
}

void Model::initSoldierData() {
  TablePtr table = ctx().config.getConfigTable("QZ_recipe");
  m_tabs = sr::buildRecipeTabs(table ? *table : json::object());
  m_all_tabs = m_tabs.tabs;
}

bool Model::isSoldierOpen(const std::string& key) const {
  TablePtr table = ctx().config.getConfigTable("QZ_recipe");
  const json* row = table ? loose::find(*table, key) : nullptr;
  GameData* data = ctx().game_data.get();
  // Item counts are read through the callback at each check, so the answer follows what the player
  // owns now. Without game data every count is 0.
  return sr::isRecipeOpen(row, [data](const std::string& id) { return data ? data->getItemCountByCid(id) : 0.0; });
}

void Model::resetSoldierListByType(std::optional<int> tab) {
  // No tab given means the current one, or tab 1 when none is set yet.
  const int t = tab.value_or(m_cur_showtIndex > 0 ? m_cur_showtIndex : 1);
  // Asking for the tab already shown keeps the list as it is and only moves the selection back to
  // the first row. A switch from tab 1 to 2 filters the recipes again.
  if (m_cur_showtIndex == 0 || t != m_cur_showtIndex) {
    m_showdata.clear();
    for (const sr::RecipeEntry& e : m_tabs.recipesOf(std::to_string(t))) {
      if (isSoldierOpen(e.key)) m_showdata.push_back(e);
    }
    m_cur_showtIndex = t;
  }
  m_cur_sel_soldier = m_showdata.empty() ? std::nullopt : std::optional<std::string>(m_showdata.front().key);
}

std::pair<const json*, const json*> Model::getSelectSoldierInfo() const {
  if (!m_cur_sel_soldier) return {nullptr, nullptr};
  const json* row = configRow(ctx(), "QZ_recipe", *m_cur_sel_soldier);
  // On tab 3 the product is a row of `item`, on the other tabs a row of `equip`. Either pointer of
  // the pair can be null, and the product is null whenever the recipe row is.
  const json* product = row ? configRow(ctx(), m_cur_showtIndex == 3 ? "item" : "equip", textOf(row, "unique_equip_id")) : nullptr;
  return {row, product};
}

std::optional<std::pair<std::string, double>> Model::getSelItemInfo(int slot) const {
  const json* row = getSelectSoldierInfo().first;
  // Slots count from 1. With four parts, slot 2 reads parts[1], while slots 0 and 5 give nothing.
  // The lower bound is tested before the cast to an unsigned size, where a negative slot would
  // turn into a huge number.
  if (!row || slot < 1) return std::nullopt;
  const std::vector<std::string> parts = sr::recipeParts(*row);
  if (static_cast<size_t>(slot) > parts.size()) return std::nullopt;
  const std::string& id = parts[static_cast<size_t>(slot - 1)];
  return std::make_pair(id, ctx().game_data ? ctx().game_data->getItemCountByCid(id) : 0.0);
}

std::vector<Model::AttrRow> Model::getRefineAttrsShowData() const {
  std::vector<AttrRow> rows;
  const json* equip = m_cur_sel_soldier ? configRow(ctx(), "equip", *m_cur_sel_soldier) : nullptr;
  // With json() as one arm the conditional yields a value rather than a reference into the row;
  // binding it to `extra` keeps that value alive until the function returns.
  const json& extra = equip ? loose::field(*equip, "extra_ability") : json();
  if (!extra.is_array()) return rows;
  for (const json& e : extra) {
    // Each entry is a pair of property id and value: [3, 12.5] gives the name and unit of property
    // 3 with 12.5. Shorter entries are skipped; an unknown id keeps its value with empty texts.
    if (!e.is_array() || e.size() < 2) continue;
    const gc::PropertyRow* p = gc::COMM_PROPERTY_TABLE.find(loose::wholeInt(loose::toNumber(e[0]).value_or(0)));
    rows.push_back({p ? std::string(p->equip_name) : "", p ? std::string(p->unit) : "", loose::toNumber(e[1]).value_or(0)});
  }
  return rows;
}

// Reads 0 before any scene data is there, and also for a missing or non-numeric field, so callers
// can treat 0 as "nothing running".
double Model::sceneNumber(std::string_view name) const {
  return m_data ? loose::toNumber(loose::field(*m_data, name)).value_or(0) : 0;
}

double Model::fuel() const {
  json value = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("cmdr_energy") : json();
  // An absent value counts as 1, but a value that is present and not a number counts as 0.
  return value.is_null() ? 1 : loose::toNumber(value).value_or(0);
}

// ---- View ----

Model& View::model() const { return static_cast<Model&>(*control()->m_model); }

void View::onCreate() {
  // The frame sheets are loaded before anything is built, because the tab bar below takes its
  // button images by name from this same frame cache.
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(kSheet);
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The View holds the layout and the layout holds the callback, so a shared pointer captured here
  // would form a cycle and keep the View alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("workshop button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock()) self->updateMsg("btnclick", sender.getTag());
                         }));
  for (const char* name : {"btn_fuel_info", "btn_shield_info"}) {
    if (auto b = m_layout->getControlButton(name)) b->setOpacity(0);
  }
  std::vector<VQTabBar::Tab> tabs;
  for (const std::string& sort : model().getShowTabs()) {
    // A sort without a known title gets no tab.
    if (auto title = sr::tabTitle(sort)) tabs.push_back({title->tag, std::string(title->title)});
  }
  VQTabBar::Options look;
  look.font = "title_font.fnt";
  look.norImg = "btn_menu_n.png";
  look.selImg = "btn_menu_s.png";
  look.width1 = 150;
  look.width2 = 150;
  m_tabBar = VQTabBar::create(ctx().engine.frames, std::move(tabs), guarded("workshop tab", [weak](int tag) {
                                if (auto self = weak.lock()) self->updateMsg("tab_btnclick", tag);
                              }),
                              look);
  if (engine::NodePtr holder = m_layout->getMember("btn_tag_node"); holder && m_tabBar) holder->addChild(m_tabBar);
}

void View::onEnter() {
  if (m_tabBar) m_tabBar->setCurrentTag(kFirstTabTag);
  if (auto more = m_layout ? m_layout->getControlButton("btn_morelist") : nullptr) more->setVisible(false);
  JsonPtr cached = ctx().game_data ? ctx().game_data->getCacheNetData(kCacheKey) : nullptr;
  const std::optional<double> tab = cached ? loose::toNumber(*cached) : std::nullopt;
  // The cache holds the bare tab index, written when a tab is pressed. A cached 2 becomes tag 202;
  // a missing or out-of-range value leaves the first tab selected and just draws.
  if (tab && *tab >= 1 && *tab <= 3) {
    const int tag = 200 + loose::wholeInt(*tab);
    if (m_tabBar && tag != kFirstTabTag) m_tabBar->setCurrentTag(tag);
    // Sent as a tab press rather than drawn directly, so that Control switches the Model to that
    // tab before the redraw.
    updateMsg("tab_btnclick", tag);
  } else {
    refreshUI();
  }
}

// Uses m_layout unchecked; refreshUI tests it before calling.
void View::drawFuelAndShield() {
  Model& m = model();
  setText(*m_layout, "blabel_fuel_cur", loose::numberText(m.fuel()));
  setText(*m_layout, "blabel_fuel_max", "/" + loose::numberText(m.sceneNumber("cmdr_energy_max")));
  std::weak_ptr<viewBase> weak = weak_from_this();
  if (engine::NodePtr holder = m_layout->getMember("node_getfuel_countdown")) {
    // Each redraw builds a new countdown, so the earlier label has to go first or the two would
    // overlap.
    holder->removeAllChildren();
    const double left = m.sceneNumber("cmdr_energy_update_left");
    if (left > 0 && ctx().game_util) {
      auto label = ctx().game_util->createCountdownLabel(
          left, guarded("fuel countdown", [weak](host::CountdownLabel&) {
            if (auto self = weak.lock()) self->updateMsg("add_fule_countdown_end");
          }),
          0, 2);
      label->setColor(gc::GLOBEL_COLOR_TABLE.GREEN);
      label->setScale(0.9f);
      label->setAnchorPoint({0, 0.5f});
      holder->addChild(label);
    }
  }
  const json* shield = configRow(ctx(), "item", std::to_string(sr::kShieldItem));
  setText(*m_layout, "blabel_shield_title", textOf(shield, "name"));
  const double shields = ctx().game_data ? ctx().game_data->getItemCountByCid(std::to_string(sr::kShieldItem)) : 0;
  setText(*m_layout, "blabel_shield_cur", loose::numberText(shields));
  const double protect = m.sceneNumber("protect_expire");
  engine::NodePtr button = m_layout->getMember("node_activate_btn");
  engine::NodePtr countdown = m_layout->getMember("node_protect_countdown");
  // Button and countdown exclude each other: protect_expire 0 shows the button, 3600 shows the
  // countdown.
  if (button) button->setVisible(protect <= 0);
  if (countdown) {
    // Done even when no protection is left, so a label from an earlier draw does not stay behind
    // in the hidden node.
    countdown->removeAllChildren();
    countdown->setVisible(protect > 0);
    if (protect > 0 && ctx().game_util) {
      auto label = ctx().game_util->createCountdownLabel(
          protect, guarded("shield countdown", [weak](host::CountdownLabel&) {
            if (auto self = weak.lock()) self->updateMsg("protect_expire_end");
          }),
          0, 2);
      label->setScale(0.9f);
      label->setAnchorPoint({0, 0.5f});
      countdown->addChild(label);
    }
  }
}

void View::drawRow(host::LayoutNode& row, const sr::RecipeEntry& entry, bool highlighted) {
  setText(row, "label_name", textOf(&entry.data, "name"));
  setColor(row, "label_name", highlighted ? kHighlightName : gc::GLOBEL_COLOR_TABLE.WHITE);
  if (row.hasAnimation(highlighted ? "aniUp" : "default")) row.runAnimations(highlighted ? "aniUp" : "default");
  // Checked again although the list was filtered by the same test: the list is kept while the tab
  // stays the same, and the item counts may have changed since it was built.
  const bool open = model().isSoldierOpen(entry.key);
  if (engine::NodePtr holder = row.getMember("node_icon")) {
    holder->removeAllChildren();
    auto texture = ctx().engine.textures.addImage("equip/equip_" + textOf(&entry.data, "icon") + ".png");
    if (texture) {
      auto picture = engine::Sprite::createWithTexture(texture);
      picture->setColor(open ? gc::GLOBEL_COLOR_TABLE.WHITE : gc::GLOBEL_COLOR_TABLE.BLACK);
      holder->addChild(picture);
    }
  }
  if (auto frame = row.getSprite("sprite_quality"); frame && ctx().game_util) {
    ctx().game_util->setSpriteDisplayFrameBySpriteName(frame.get(), "dravvik_quality_" + textOf(&entry.data, "quality") + ".png");
  }
  if (engine::NodePtr sign = row.getMember("sprite_some_sign")) sign->setVisible(!open);
}

void View::drawList() {
  Model& m = model();
  engine::NodePtr holder = m_layout->getMember("node_list");
  if (!holder) return;
  const std::vector<sr::RecipeEntry>& shown = m.getSoldierListByType();
  // m_force is the selected row counted from 1, and stays 1 when the selection is not in the list.
  // It has to be set before any reload below, since the cells compare their index with it.
  m_force = 1;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (m.m_cur_sel_soldier && shown[i].key == *m.m_cur_sel_soldier) m_force = static_cast<int>(i) + 1;
  }
  // The list view is created once. Its handlers ask the Model for the current list at each call,
  // so later draws only need a reload.
  if (!m_list) {
    const engine::Size size = holder->getContentSize();
    std::weak_ptr<viewBase> weak = weak_from_this();
    host::TableViewHandler h;
    h.numberOfCells = [weak](host::TableView&) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      return self && self->control() ? static_cast<int>(self->model().getSoldierListByType().size()) : 0;
    };
    h.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kRowHeight}; };
    h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr) -> host::TableViewCellPtr {
      auto cell = host::TableViewCell::create();
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (!self || !self->control()) return cell;
      const auto& list = self->model().getSoldierListByType();
      // An index outside the list gets an empty cell rather than a read past its end.
      if (index < 0 || static_cast<size_t>(index) >= list.size()) return cell;
      auto row = host::LayoutNode::create(kRowLayout);
      if (!row) return cell;
      row->setName("row");
      cell->addChild(row);
      // Cell indices start at 0 and m_force at 1: with m_force 3 the cell at index 2 is
      // highlighted.
      self->drawRow(*row, list[static_cast<size_t>(index)], index + 1 == self->m_force);
      return cell;
    };
    h.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (self && cell) self->tapRow(cell->getIdx() + 1);
    };
    m_list = host::EventListView::create(size, std::move(h));
    m_list->setTouchPriority(1);
    holder->addChild(m_list);
    m_last_showType = m.m_cur_showtIndex;
    m_list->reloadData();
    return;
  }
  // On the same tab the scroll position is saved and put back around the reload, so a tap on a row
  // does not make the list jump.
  if (m_last_showType == m.m_cur_showtIndex) {
    const engine::Vec2 offset = m_list->getContentOffset();
    m_list->reloadData();
    m_list->setContentOffset(offset);
  } else {
    m_last_showType = m.m_cur_showtIndex;
    m_list->reloadData();
    // Another tab has a list of its own length, so the old offset means nothing there and the
    // container goes to its minimum offset instead.
    m_list->setContentOffset({0, m_list->minContainerOffset().y});
  }
}

void View::refreshUI() {
  if (!m_layout || !control()) return;
  drawFuelAndShield();
  drawList();
  refreshSoldierInfo();
}

void View::refreshSoldierInfo() {
  if (!m_layout || !control()) return;
  Model& m = model();
  // The old modules node is shut down before a new one takes its place; the node is rebuilt on
  // every call, even when the selection is unchanged.
  if (m_cur_modules_node) m_cur_modules_node->destroy();
  // The node that would report the end of a running animation is gone, so the flag is cleared here
  // too. Left set, it would make synthesise refuse further presses.
  if (auto c = std::static_pointer_cast<Control>(control())) c->m_is_combining = false;
  m_cur_modules_node = std::make_shared<soldier_combin::soldier_modules_node>(ctx(), control());
  if (m.m_cur_sel_soldier) m_cur_modules_node->createNode(m_layout->getMember("node_modules"), *m.m_cur_sel_soldier);
  auto [row, product] = m.getSelectSoldierInfo();
  setText(*m_layout, "blabel_title", textOf(row, "name"));
  setText(*m_layout, "label_stroy", textOf(row, "intro"));
  engine::NodePtr attrs = m_layout->getMember("node_att_list");
  engine::NodePtr refine = m_layout->getMember("ndoe_refine_show_info");
  auto titleSprite = m_layout->getSprite("sprite_refine_title");
  // Tab 3 shows the product's story in place of the attribute list and returns before that list is
  // rebuilt.
  if (m.m_cur_showtIndex == 3) {
    if (attrs) attrs->setVisible(false);
    if (refine) refine->setVisible(true);
    setText(*m_layout, "label_refine_storys", textOf(product, "story"));
    if (titleSprite && ctx().game_util) ctx().game_util->setSpriteDisplayFrameBySpriteName(titleSprite.get(), "lueduo_text_jinglianxiaoguo.png");
    setText(*m_layout, "label_stroy_title", "模组简介");
    return;
  }
  if (refine) refine->setVisible(false);
  setText(*m_layout, "label_stroy_title", "战士简介");
  if (titleSprite && ctx().game_util) ctx().game_util->setSpriteDisplayFrameBySpriteName(titleSprite.get(), "lueduo_text_mozushuxing.png");
  if (!attrs) return;
  attrs->setVisible(true);
  attrs->removeAllChildren();
  m_attrList.reset();
  // Both handlers share this vector, so the rows live as long as the list view that reads them and
  // stay as they were when it was built.
  auto rows = std::make_shared<std::vector<Model::AttrRow>>(m.getRefineAttrsShowData());
  const engine::Size size = attrs->getContentSize();
  host::TableViewHandler h;
  h.numberOfCells = [rows](host::TableView&) { return static_cast<int>(rows->size()); };
  h.cellSize = [size](host::TableView&, int) { return engine::Size{size.width, kAttrRowHeight}; };
  h.cellAtIndex = [rows](host::TableView&, int index, host::TableViewCellPtr) -> host::TableViewCellPtr {
    auto cell = host::TableViewCell::create();
    if (index < 0 || static_cast<size_t>(index) >= rows->size()) return cell;
    auto item = host::LayoutNode::create(kAttrLayout);
    if (!item) return cell;
    const Model::AttrRow& r = (*rows)[static_cast<size_t>(index)];
    setText(*item, "blabel_name", r.name);
    setText(*item, "blabel_value", loose::numberText(r.value) + r.unit);
    cell->addChild(item);
    return cell;
  };
  m_attrList = host::EventListView::create(size, std::move(h));
  m_attrList->setTouchPriority(1);
  attrs->addChild(m_attrList);
  m_attrList->reloadData();
}

void View::startShowLevelUpAnimation(const std::string& name, size_t partCount) {
  if (m_cur_modules_node) {
    m_cur_modules_node->startShowLevelUpAnimation(name, partCount);
  } else {
    // With no node to play the animation, its end is reported at once, so that Control still
    // refreshes and clears its combining flag.
    updateMsg("combine_anim_end");
  }
}

void View::tapRow(int row) {
  // A tap on the row already highlighted does nothing, which also leaves a running animation
  // alone.
  if (!control() || row == m_force) return;
  Model& m = model();
  const auto& list = m.getSoldierListByType();
  if (row < 1 || static_cast<size_t>(row) > list.size()) return;
  m_force = row;
  // The row is stored counted from 1; Model::onEnter reads it back to restore the selection.
  if (ctx().game_data) ctx().game_data->setForce(row);
  // The selection changes before the redraw, because drawList works out the highlighted row from
  // the selected key.
  m.selectOneSoldier(list[static_cast<size_t>(row - 1)].key);
  refreshUI();
  updateMsg("change_soldier");
}

// ---- Control ----

void Control::onEnter() { ctx().game_sound.playMusic(GameSound::music().at("background_home"), true); }

void Control::showTab(int tab) {
  model().resetSoldierListByType(tab);
  if (View* v = view()) v->refreshUI();
}

void Control::synthesise() {
  Model& m = model();
  // No new request while an animation is playing or when the tab has no open recipe to select.
  if (m_is_combining || !m.m_cur_sel_soldier) return;
  std::optional<std::string> url = urlForKey(ctx(), "commander_synthesis");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  // Copied when the request is sent, so the reply can be compared with whatever is selected by
  // then.
  const std::string key = *m.m_cur_sel_soldier;
  m.getNetData(*url, {{"recipe", key}}, [weak, key](TablePtr) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    Model& model = self->model();
    // A rebuild before the reply (a row or tab change) has moved the selection on: the slots
    // shown are another recipe's, so nothing plays.
    if (!model.m_cur_sel_soldier || *model.m_cur_sel_soldier != key) return;
    const json* row = model.getSelectSoldierInfo().first;
    // Set before the animation starts: without a modules node the end is reported from inside that
    // call, and a flag set afterwards would stay on.
    self->m_is_combining = true;
    if (View* v = self->view()) v->startShowLevelUpAnimation(textOf(row, "name"), row ? sr::recipeParts(*row).size() : 0);
  }, true);
}

void Control::activateShield() {
  // Without a shield item in stock the purchase dialog opens and no request is sent.
  if (!ctx().game_data || ctx().game_data->getItemCountByCid(std::to_string(sr::kShieldItem)) < 1) {
    if (ctx().game_util) ctx().game_util->quick_to_buy_common_func({{"openType", kViewName}, {"buy_type", 2}});
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "commander_protect");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  model().getNetData(*url, json::object(), [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    Model& m = self->model();
    // The reply is written as one field into the scene data, so an empty object is made when there
    // is none yet. The other fields, such as the fuel values, stay as they were.
    if (!m.m_data) m.m_data = std::make_shared<json>(json::object());
    (*m.m_data)["protect_expire"] = data ? loose::toNumber(loose::field(*data, "protect_expire")).value_or(0) : 0;
    if (self->ctx().game_util) self->ctx().game_util->addMoveTips("护盾激活");
    if (View* v = self->view()) v->refreshUI();
  }, true);
}

void Control::tapModule(int slot) {
  Model& m = model();
  std::optional<std::pair<std::string, double>> item = m.getSelItemInfo(slot);
  if (!item || !m.m_cur_sel_soldier) return;
  // A part the player owns opens its description; a part with a count of 0 leads to the rob pop
  // for that item, with the tab passed as its tag, so tab 3 goes out as 203.
  if (item->second >= 1) {
    if (ctx().game_util) ctx().game_util->openDescriptionPopView(3, item->first, *this);
    return;
  }
  updateMsg("goto_rob", {{"item_id", item->first}, {"soldier_id", *m.m_cur_sel_soldier}, {"curIndex", m.m_cur_showtIndex + 200}});
}

void Control::refreshSceneData() {
  std::optional<std::string> url = urlForKey(ctx(), "commander_index");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  model().getNetData(*url, json::object(), [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed() || !data) return;
    // Replaces the scene data as a whole, unlike the shield reply, which changes one field. An
    // empty reply keeps the old data and draws nothing.
    self->model().m_data = data;
    if (View* v = self->view()) v->refreshUI();
  }, true);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == "btnclick") {
    const int tag = loose::wholeInt(loose::toNumber(data).value_or(0));
    if (tag == kBackTag) {
      // Leaving by the back button forgets the tab, so the next visit starts on the first one.
      // Opening the rob pop does not clear it.
      if (ctx().game_data) ctx().game_data->clearCacheNetData(kCacheKey);
      goBack();
    } else if (tag == kSynthesiseTag) {
      synthesise();
    } else if (tag == kShieldTag) {
      activateShield();
    } else if (tag == kShieldInfoTag) {
      if (ctx().game_util) ctx().game_util->openDescriptionPopView(3, std::to_string(sr::kShieldItem), *this);
    }
  } else if (msg == "tab_btnclick") {
    const int tag = loose::wholeInt(loose::toNumber(data).value_or(0));
    // Tags outside 201 to 203 are dropped before anything is cached, so the index stored and shown
    // is 1, 2 or 3.
    if (tag < kFirstTabTag || tag > kLastTabTag) return;
    if (ctx().game_data) ctx().game_data->cacaheNetData(kCacheKey, std::make_shared<json>(tag - 200));
    showTab(tag - 200);
  } else if (msg == "module_btnclick") {
    tapModule(loose::wholeInt(loose::toNumber(data).value_or(0)));
  } else if (msg == "goto_rob") {
    openView(kRobPop, makeParams(data));
  } else if (msg == "combine_anim_end") {
    // Only the detail pane is redrawn; the list and the fuel and shield area stay as they are. The
    // flag is cleared once more below for the case where there is no View to do it.
    if (View* v = view()) v->refreshSoldierInfo();
    m_is_combining = false;
  } else if (msg == "change_soldier") {
    m_is_combining = false;
  } else if (msg == "protect_expire_end") {
    // The end of the protection is recorded locally, so the redraw shows the activate button
    // without a request.
    if (model().m_data) (*model().m_data)["protect_expire"] = 0;
    if (View* v = view()) v->refreshUI();
  } else if (msg == "add_fule_countdown_end") {
    // The new fuel amount and the next waiting time come from the server, so this countdown needs
    // a request where the shield's does not.
    refreshSceneData();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::soldier
