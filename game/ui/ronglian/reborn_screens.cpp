/*
 * Runs the reborn flow: a tab holds one chosen material, a picker with three tab views supplies
 * it, and a preview lists the returns and sends the request. The screens work together through
 * messages: a tapped cell sends "material_select_callback" to the tab, and a successful request
 * sends it "success_reborn". The choice is a pair of materialId and sort, with sort 1 for cards
 * and 2 or 3 for equipment, and the two must travel together. The tab's refreshUi derives cost and
 * affordability from that pair, so it has to run after a change and before "btn_reborn" is judged.
 * A small separate pop at the end shows a rules text.
 */
#include "game/ui/ronglian/reborn_screens.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/smelting/smelting_rules.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/table_view.h"

namespace {

namespace loose = engine::loose;
using nlohmann::json;

// Missing or unreadable values count as 0, so absent levels, costs and counts need no check of
// their own at the call sites.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }

// The rules text of a `description` row in the panel, bold 20, the panel's size as its box.
void fillRules(game::AppContext& cx, host::LayoutNode& layout, const char* row) {
  auto panel = layout.getMember("m_scroll_info");
  game::TablePtr des = cx.config.getConfigTable("description");
  // Tag 1 marks the label added below. refreshUi calls this on each redraw, and the test keeps it
  // from stacking a new label every time.
  if (!panel || !cx.game_util || !des || panel->getChildByTag(1)) return;
  game::LabelParams p;
  p.text = text(loose::field(loose::field(*des, row), "description"));
  p.fontName = std::string(game::game_config::TYPE_FACE_TABLE.Arial_BoldMT);
  p.fontSize = 20;
  if (auto l = cx.game_util->createLabelTTF(p)) {
    l->setDimensions(panel->getContentSize());
    l->setHorizontalAlignment(engine::TextHAlignment::Left);
    l->setPosition({panel->getContentSize().width / 2, panel->getContentSize().height / 2});
    panel->addChild(l, 0, 1);
  }
}

}  // namespace

// ---- The reborn tab ----------------------------------------------------------------------------

namespace game::ui::ronglian_reborn {

namespace sm = ::game::smelting;

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("ronglian/ronglian.plist");
  m_layout = host::LayoutNode::create("ccb/ui_game_ronglian_reborn");
  consumeTouch(false);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{11, "btn_reborn"}, {13, "role"}});
}

void View::onEnter() {
  setPriority(-3);
  // Not affordable until refreshUi has compared cost and coin, so an early "btn_reborn" can't pass
  // on a stale flag.
  previewCondition = false;
  if (!m_layout) return;
  if (auto slot = m_layout->getLayer("material_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The handler is stored on the slot itself, so it holds the slot weakly; a shared pointer
    // would keep the layer alive through its own handler.
    std::weak_ptr<engine::Layer> weakSlot = slot;
    auto inside = [weakSlot](float x, float y) {
      auto s = weakSlot.lock();
      if (!s) return false;
      // The touch is compared in the slot's own space, edges included: in an 80 x 80 slot (80, 0)
      // is inside and (81, 0) is not.
      const engine::Vec2 p = s->convertToNodeSpace({x, y});
      return p.x >= 0 && p.y >= 0 && p.x <= s->getContentSize().width && p.y <= s->getContentSize().height;
    };
    slot->registerScriptTouchHandler(guarded("reborn slot",
                                             [weak, inside](engine::TouchEvent e, float x, float y) {
                                               auto self = weak.lock();
                                               if (!self) return false;
                                               // Returning false declines the touch. The picker
                                               // opens only when a touch both begins and ends
                                               // inside the slot, so dragging out cancels it.
                                               if (e == engine::TouchEvent::Began) return inside(x, y);
                                               if (e == engine::TouchEvent::Ended && inside(x, y)) self->updateMsg("addMaterial", json::object());
                                               return true;
                                             }),
                                     false, 2, true);
    slot->setTouchEnabled(true);
  }
  playSection("impact");
  refreshUi();
}

// Creates the backdrop on the first call and reuses it afterwards. The handler given at creation
// picks what follows each section, so callers just name the section to start.
void View::playSection(const std::string& section) {
  AppContext& cx = ctx();
  if (!m_bg) {
    auto holder = m_layout ? m_layout->getMember("bg_anim") : nullptr;
    if (!holder || !cx.game_util) return;
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_bg = cx.game_util->createAnimEffect("anim_chongsheng", "anim_chongsheng", [weak](host::qxAnimNode& n, int, const std::string& s) {
      auto self = std::dynamic_pointer_cast<View>(weak.lock());
      if (!self) return;
      if (s == "impact" || s == "impact2") {
        // Both sections repeat themselves, so "impact2" goes on looping after a material is chosen
        // until "impact3" is started.
        n.playSection(s);
      } else if (s == "impact3") {
        // The end of the reborn animation returns to the opening loop and only now empties the
        // slot, so the material stays visible while "impact3" plays.
        n.playSection("impact");
        if (auto m = shop::modelOf<Model>(self->control().get())) {
          m->materialId.clear();
          m->sort = 0;
        }
        // Needed after the model change: it hides the cost labels and the material's picture,
        // which still show the old choice.
        self->refreshUi();
      }
    });
    if (!m_bg) {
      // No backdrop: a finished reborn empties the slot at once.
      if (section == "impact3") {
        if (auto m = shop::modelOf<Model>(control().get())) {
          m->materialId.clear();
          m->sort = 0;
        }
        refreshUi();
      }
      return;
    }
    holder->addChild(m_bg, 100);
  }
  m_bg->playSection(section);
}

// Redraws the tab from the model alone and recomputes `cost` and `previewCondition`, which
// rebornFacts reads later. Each change of materialId, sort or role_state needs a call to it.
void View::refreshUi() {
  auto model = shop::modelOf<Model>(control().get());
  AppContext& cx = ctx();
  if (!model || !m_layout || !cx.game_data) return;
  const bool selected = !sm::slotEmpty(model->materialId);
  shop::setParentShown(*m_layout, "cost_icon", selected);
  shop::setParentShown(*m_layout, "owen_icon", selected);
  shop::setShown(*m_layout, "sprite_add", false);
  auto add = m_layout->getMember("add_node");
  auto icon = m_layout->getSprite("equip_icon_add");
  if (selected) {
    // The entries are declared outside the branches so that they outlive `kind`, which points at
    // one of their rows and is read again for the picture.
    const json* kind = nullptr;
    CardEntry card;
    EquipEntry piece;
    if (model->sort == 1) {
      card = cx.game_data->getCardDataById(model->materialId);
      kind = card ? card.detail : nullptr;
    } else {
      piece = cx.game_data->getEquipDataById(model->materialId);
      kind = piece ? piece.config : nullptr;
    }
    TablePtr reborn = cx.config.getConfigTable("reborn");
    // The price depends on the kind's row, not on the player's own record: rebornKey turns sort
    // and kind into the row name of the "reborn" table.
    cost = kind && reborn ? sm::rebornCost(loose::field(*reborn, sm::rebornKey(model->sort, *kind))) : 0;
    const double coin = num(cx.game_data->getUserStatusDataByKey("coin"));
    shop::setText(*m_layout, "cost_money_label", loose::numberText(cost));
    shop::setText(*m_layout, "owen_money_label", loose::numberText(coin));
    // Equality is enough: a cost of 500 passes with 500 coin and fails with 499. With an empty
    // slot the flag is not recomputed, but the missing material is then the earlier refusal.
    previewCondition = cost <= coin;
    if (model->sort == 1) {
      if (add) {
        add->setVisible(true);
        // Each redraw adds a new figure, so the former one has to go first.
        add->removeAllChildren();
        const std::string anim = kind ? text(loose::field(*kind, "animation")) : "";
        // The condition groups as (no animation or no game_util), then null, else create. The
        // handler replays "daiji" whichever section ended, which makes the figure loop.
        if (auto fx = anim.empty() || !cx.game_util ? nullptr
                          : cx.game_util->createAnimEffect(anim, anim, [](host::qxAnimNode& n, int, const std::string&) { n.playSection("daiji"); })) {
          fx->setPosition({add->getContentSize().width / 2, add->getContentSize().height / 2});
          fx->playSection("daiji");
          add->addChild(fx);
        }
      }
      // Cards show as an animated figure in `add_node`, equipment as a still picture in
      // `equip_icon_add`; each branch hides the other's node, since the previous choice may have
      // been of the other kind.
      if (icon) icon->setVisible(false);
    } else {
      if (add) add->setVisible(false);
      if (icon) {
        icon->setVisible(true);
        if (kind) {
          // An image of "12" looks up "equip_12.png". Where no such frame is loaded the sprite
          // keeps the picture it had.
          if (auto frame = cx.engine.frames.spriteFrameByName("equip_" + text(loose::field(*kind, "image")) + ".png")) icon->setDisplayFrame(frame);
        }
      }
    }
  } else {
    if (add) add->setVisible(false);
    if (icon) icon->setVisible(false);
  }
  shop::setShown(*m_layout, "m_scroll_info", model->role_state == 1);
  fillRules(cx, *m_layout, "3");
}

sm::RebornFacts rebornFacts(AppContext& cx, const Model& model, const View* view) {
  sm::RebornFacts facts;
  facts.materialId = model.materialId;
  facts.sort = model.sort;
  // Taken from the view's last redraw rather than computed again; a null view means not
  // affordable.
  facts.affordable = view && view->previewCondition;
  if (!sm::slotEmpty(model.materialId) && cx.game_data) {
    if (model.sort == 1) {
      CardEntry card = cx.game_data->getCardDataById(model.materialId);
      facts.inTeam = cx.game_data->heroInTeamById(model.materialId);
      // The level belongs to the player's own card, the step to the card's kind, so they come from
      // different rows. Either reads 0 when its row is missing.
      facts.level = card ? num(loose::field(*card.card, "level")) : 0;
      facts.step = card && card.detail ? num(loose::field(*card.detail, "step")) : 0;
    } else {
      EquipEntry piece = cx.game_data->getEquipDataById(model.materialId);
      // This `sort` is the type on the piece's info row, which says where it is worn, not the
      // model's sort of 2 or 3. Without an info row the lookup gets no type at all.
      const std::optional<int> sort = piece && piece.info ? std::optional<int>(loose::wholeInt(num(loose::field(*piece.info, "sort")))) : std::nullopt;
      facts.worn = cx.game_data->equipInEquipPos(sort, model.materialId).worn;
      facts.level = piece ? num(loose::field(*piece.equip, "level")) : 0;
      facts.step = piece && piece.config ? num(loose::field(*piece.config, "step")) : 0;
    }
  }
  return facts;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto model = shop::modelOf<Model>(this);
  auto view = std::dynamic_pointer_cast<View>(m_view);
  AppContext& cx = ctx();
  if (!model) return;
  if (msg == "role") {
    // Flips between 0 and 1; refreshUi shows the rules panel only at 1.
    model->role_state = model->role_state == 1 ? 0 : 1;
    if (view) view->refreshUi();
  } else if (msg == "addMaterial") {
    openView("ronglian.reborn_material_pop");
  } else if (msg == "material_select_callback") {
    // The id may arrive as a number or a string and is kept as text. Id and sort are both set
    // before the redraw, which uses sort to decide where to look the id up.
    model->materialId = text(loose::field(data, "materialId"));
    model->sort = loose::wholeInt(num(loose::field(data, "sort")));
    if (view) {
      view->refreshUi();
      view->playSection("impact2");
    }
  } else if (msg == "success_reborn") {
    // The model is left alone here: playSection clears the slot once "impact3" has ended.
    if (view) view->playSection("impact3");
  } else if (msg == "btn_reborn") {
    const sm::RebornFacts facts = rebornFacts(cx, *model, view.get());
    const sm::RebornRefusal refusal = sm::rebornCheck(facts);
    // A refusal shows a tip and stops here, so the preview opens only for a choice that passed
    // every check.
    if (refusal != sm::RebornRefusal::None) {
      if (cx.game_util) cx.game_util->addMoveTips(sm::refusalText(refusal));
      return;
    }
    openView("ronglian.reborn_preview_pop", makeParams({{"materialId", model->materialId}, {"sort", model->sort}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::ronglian_reborn

// ---- The material picker -------------------------------------------------------------------------

namespace game::ui::ronglian_reborn_material_pop {

namespace {

// Ahead of the picker's own root, which claims every touch that begins on it.
constexpr int kGridPriority = -2;

// Maps a tab tag to the name of the screen it opens; null for other numbers lets openTab ignore
// them.
const char* tabView(int tag) {
  switch (tag) {
    case 101: return "ronglian.reborn_material_pop.material_card";
    case 102: return "ronglian.reborn_material_pop.material_equip";
    case 103: return "ronglian.reborn_material_pop.material_mozu";
    default: return nullptr;
  }
}

}  // namespace

// Lists the player's ids that one picker tab offers. Cards are taken without a filter; equipment
// is split by the type on its info row.
std::vector<std::string> materialList(AppContext& cx, int sort) {
  std::vector<std::string> out;
  if (!cx.game_data) return out;
  if (sort == 1) {
    for (const json& id : *cx.game_data->getCardsIdTable()) out.push_back(text(id));
    return out;
  }
  for (const json& id : *cx.game_data->getEquipIdTable()) {
    EquipEntry piece = cx.game_data->getEquipDataById(text(id));
    // A piece without an info row has no type to sort by and is left out of both equipment tabs.
    if (!piece || !piece.info) continue;
    const double type = num(loose::field(*piece.info, "sort"));
    // Types 1 to 4 go to sort 2, types 5 and 6 to sort 3. A piece of type 5 thus appears only
    // under tag 103, and one of type 7 under no tab.
    if ((sort == 2 && type >= 1 && type <= 4) || (sort == 3 && (type == 5 || type == 6))) out.push_back(text(id));
  }
  return out;
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_pack_scene");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  std::weak_ptr<viewBase> weak = weak_from_this();
  VQTabBar::Options options;
  options.anchor = 1;
  options.font = "title_font.fnt";
  options.height = 69;
  options.norImg = "btn_menu_n.png";
  options.selImg = "btn_menu_s.png";
  options.width1 = 133;
  options.width2 = 171;
  auto bar = VQTabBar::create(
      ctx().engine.frames, {{101, "卡 牌"}, {102, "装 备"}, {103, "模 组"}},
      [weak](int tag) {
        auto self = std::dynamic_pointer_cast<View>(weak.lock());
        if (!self) return;
        // The bar is looked up by its tag because this handler is built before `bar` has a value,
        // and a captured bar would keep itself alive. The tag must match the one given to addChild
        // below.
        if (auto holder = self->m_layout->getMember("title_node"))
          if (auto b = std::dynamic_pointer_cast<VQTabBar>(holder->getChildByTag(1))) b->switchToTag(tag);
        if (auto m = shop::modelOf<Model>(self->control().get())) m->m_selBtnId = tag;
        // The tag goes out as a numeric message, which Control::onHandle passes to openTab.
        self->updateMsg(tag, json::object());
      },
      options);
  if (auto holder = m_layout->getMember("title_node"); holder && bar) {
    bar->setPosition({20, holder->getContentSize().height + 5});
    holder->addChild(bar, 10, 1);
    // Puts the bar on the first tab; Control::onEnter opens the matching view, so both must name
    // 101.
    bar->switchToTag(101);
  }
}

// Swaps the view under the bar and remembers its name in m_cur_view for the next swap or the final
// close. Choosing the current tab again closes and reopens it, which reads its list afresh.
void Control::openTab(int tag) {
  const char* view = tabView(tag);
  // Tested before anything is closed, so an unknown number leaves the current tab in place.
  if (!view) return;
  if (m_cur_view) closeView(*m_cur_view);
  m_cur_view.reset();
  m_cur_view = view;
  openView(view);
}

void Control::onEnter() { openTab(101); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  // Comes before the numeric branch, where 99999 would be taken for a tab tag and ignored.
  // "close_callback" is what a tab sends after a pick.
  if (msg == 99999 || msg == "close_callback") {
    // The tab is a view of its own, opened by name, so it is closed by name before the picker
    // itself.
    if (m_cur_view) closeView(*m_cur_view);
    m_cur_view.reset();
    closeView();
  } else if (auto tag = msg.number()) {
    openTab(static_cast<int>(*tag));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

// The ids are read once on entry, and TabView::onEnter sizes the grid from them. The rows behind
// the ids are looked up later, as cells are filled.
void TabModel::onEnter() { m_list = materialList(ctx(), m_sort); }

void TabView::onCreate() {
  m_layout = host::LayoutNode::create(m_sort == 1 ? "ccb/ui_game_pack_card_pop" : "ccb/ui_game_pack_equip_pop");
  consumeTouch(false);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::setParentShown(*m_layout, "sale_btn", false);
  shop::setShown(*m_layout, "cancel_holder", false);
}

// Builds the grid from three callbacks: one makes a blank cell, one fills it for an index, one
// answers a tap. They hold the view weakly because the grid that keeps them belongs to it.
void TabView::onEnter() {
  setPriority(5);
  auto model = shop::modelOf<TabModel>(control().get());
  auto holder = m_layout ? m_layout->getMember("list_view_node") : nullptr;
  if (!model || !holder) return;
  const bool card = m_sort == 1;
  std::weak_ptr<viewBase> weak = weak_from_this();
  shop::GridCells cells;
  cells.make = [weak, card]() -> std::shared_ptr<host::LayoutNode> {
    auto self = weak.lock();
    if (!self || !self->ctx().game_util) return nullptr;
    // Sorts 2 and 3 share the equipment cell; only cards have a cell of their own. The fill below
    // makes the same choice, since each filler expects its own cell layout.
    auto cell = card ? self->ctx().game_util->createCardSalverByCCB() : self->ctx().game_util->createEquipItemByCCB();
    if (cell && card) shop::setShown(*cell, "sprite_remove_bg", false);
    return cell;
  };
  cells.fill = [weak, card](host::LayoutNode& cell, int index) {
    auto self = weak.lock();
    auto m = self ? shop::modelOf<TabModel>(self->control().get()) : nullptr;
    // Skips an index past the end of the list, and also covers a view or model that is already
    // gone.
    if (!m || index >= static_cast<int>(m->m_list.size())) return;
    AppContext& cx = self->ctx();
    if (!cx.game_data || !cx.game_util) return;
    const std::string& id = m->m_list[static_cast<std::size_t>(index)];
    if (card) {
      if (CardEntry e = cx.game_data->getCardDataById(id)) cx.game_util->setCardSalveDatarByCCB(&cell, *e.card);
    } else {
      if (EquipEntry e = cx.game_data->getEquipDataById(id)) cx.game_util->setEquipItemInfoByTable(&cell, *e.equip);
    }
  };
  cells.onTap = [weak](int index) {
    auto self = weak.lock();
    auto m = self ? shop::modelOf<TabModel>(self->control().get()) : nullptr;
    if (!m || index >= static_cast<int>(m->m_list.size())) return;
    // The sort goes along with the id because the id alone does not tell a card from a piece of
    // equipment.
    self->updateMsg("cellOnClick", {{"materialId", m->m_list[static_cast<std::size_t>(index)]}, {"sort", m->m_sort}});
  };
  m_grid.build(ctx(), *holder, static_cast<int>(model->m_list.size()), kGridPriority, std::move(cells));
}

void TabControl::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg != "cellOnClick") return;
  // Ends the picker first, then hands the tapped cell's {materialId, sort} unchanged to the reborn
  // tab, which redraws with it.
  updateMsg("close_callback", json::object(), "ronglian.reborn_material_pop");
  updateMsg("material_select_callback", data, "ronglian.reborn");
}

}  // namespace game::ui::ronglian_reborn_material_pop

// Defines one picker tab as a namespace with its own Model, Control, View and factory. All three
// classes receive the same sort, so the list filter, the cell layout and the sort sent with a tap
// agree.
#define RC_REBORN_TAB(ns, sort, prefix)                                              \
  namespace game::ui::ns {                                                           \
  class Model : public ronglian_reborn_material_pop::TabModel {                      \
   public:                                                                           \
    RC_CLASS_NAME(prefix##_model);                                                   \
    Model() : TabModel(sort) {}                                                      \
  };                                                                                 \
  class Control : public ronglian_reborn_material_pop::TabControl {                  \
   public:                                                                           \
    RC_CLASS_NAME(prefix##_control);                                                 \
    Control() : TabControl(sort) {}                                                  \
  };                                                                                 \
  class View : public ronglian_reborn_material_pop::TabView {                        \
   public:                                                                           \
    RC_CLASS_NAME(prefix##_view);                                                    \
    View() : TabView(sort) {}                                                        \
  };                                                                                 \
  ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }       \
  }

// The sorts 1, 2 and 3 follow the tags 101, 102 and 103 of tabView and the cases of materialList;
// a new tab needs an entry in each.
RC_REBORN_TAB(ronglian_reborn_material_pop_material_card, 1, material_card)
RC_REBORN_TAB(ronglian_reborn_material_pop_material_equip, 2, material_equip)
RC_REBORN_TAB(ronglian_reborn_material_pop_material_mozu, 3, material_mozu)

// ---- The preview -------------------------------------------------------------------------------

namespace game::ui::ronglian_reborn_preview_pop {

namespace sm = ::game::smelting;

// Takes the choice from the parameters, finds the player's record for it and works out what the
// reborn gives back. The view only draws the resulting m_list.
void Model::onEnter() {
  AppContext& cx = ctx();
  if (m_params) {
    materialId = text(m_params->get("materialId"));
    sort = loose::wholeInt(num(m_params->get("sort")));
  }
  // Stays an empty object when the id is unknown, so the steps below read missing fields instead
  // of a null row.
  json record = json::object();
  if (cx.game_data) {
    if (sort == 1) {
      if (CardEntry c = cx.game_data->getCardDataById(materialId)) record = *c.card;
    } else if (EquipEntry e = cx.game_data->getEquipDataById(materialId)) {
      record = *e.equip;
    }
  }
  // The experience the record has gathered is first turned into items, 0 where it has none;
  // rebornReturns then combines these with the record.
  const json items = cx.game_util ? cx.game_util->disposeExpToItems(num(loose::field(record, "exp_hist"))) : json::array();
  m_list = sm::rebornReturns(sort, record, items);
}

void View::onCreate() {
  AppContext& cx = ctx();
  // Loaded before the view is entered, because the cells set some of their pictures by frame name.
  for (const char* sheet : {"head_icon/head_icon.plist", "item/item.plist", "public_res/public_res.plist"}) {
    cx.engine.frames.addSpriteFramesWithFile(sheet);
  }
  m_layout = host::LayoutNode::create("ccb/ui_game_ronglian_reborn_preview");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{99999, "back"}, {11, "back"}, {12, "confirm"}});
}

void View::onEnter() {
  AppContext& cx = ctx();
  auto model = shop::modelOf<Model>(control().get());
  auto holder = m_layout ? m_layout->getMember("m_list_view") : nullptr;
  if (!model || !holder || !cx.table_view_helper) return;
  const engine::Size size = holder->getContentSize();
  // Four columns by two rows fill the holder exactly: 400 x 200 gives cells of 100 x 100. These
  // divisors must match p.column and p.row below.
  const engine::Size cellSize{size.width / 4, size.height / 2};
  // Copied, and captured by value in the cell callback, so drawing does not depend on the model
  // still being there.
  const json list = model->m_list;
  AppContext* cxp = &cx;
  GridListParams p;
  p.viewSize = size;
  p.row = 2;
  p.column = 4;
  p.totalItem = static_cast<int>(list.size());
  p.touchPriority = 1;
  p.newCell = [cxp, list, cellSize](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still carries the item of its former index, which would show through under the
    // new one.
    cell->removeAllChildren();
    // An index beyond the list gets an empty cell, so spare places in the grid stay blank.
    if (index < 0 || index >= static_cast<int>(list.size())) return cell;
    auto item = host::LayoutNode::create("ccb/ui_game_ronglian_reborn_preview_item");
    if (!item) return cell;
    const json& e = list[static_cast<std::size_t>(index)];
    // Each entry is [type, id, count]: [3, 7, 12] is twelve of item 7.
    const int type = loose::wholeInt(num(e[0]));
    const std::string id = text(e[1]);
    // Only the last branch keeps this 3; the others replace it with the quality on their row.
    int quality = 3;
    std::string name;
    auto icon = item->getSprite("item_icon");
    auto field = [&](const char* table, const std::string& key) -> const json& {
      TablePtr t = cxp->config.getConfigTable(table);
      // Static, so that the returned reference still refers to something after the call when the
      // table is missing.
      static const json none;
      return t ? loose::field(*t, key) : none;
    };
    if (type == 1) {
      const json& row = field("character_detail", id);
      quality = loose::wholeInt(num(loose::field(row, "quality")));
      // The name takes two steps: the detail row gives the character_id, and that row of
      // "character_info" holds the name. Equipment does the same through equip_id.
      name = text(loose::field(field("character_info", text(loose::field(row, "character_id"))), "name"));
      cxp->res_util.setDisplayFrame(icon.get(), "head_icon_" + text(loose::field(row, "img")) + ".png", "head_icon/head_icon.plist");
    } else if (type == 2) {
      const json& row = field("equip", id);
      quality = loose::wholeInt(num(loose::field(row, "quality")));
      name = text(loose::field(field("equip_info", text(loose::field(row, "equip_id"))), "name"));
      cxp->res_util.setTexture(icon.get(), "equip/equip_" + text(loose::field(row, "image")) + ".png");
      if (icon) icon->setScale(0.65f);
    } else if (type == 3) {
      const json& row = field("item", id);
      quality = loose::wholeInt(num(loose::field(row, "quality")));
      name = text(loose::field(row, "name"));
      // An item row's icon is a picture name ("item_7.png"): its picture is item/item_<name less
      // its ending>.png, as every item icon.
      cxp->res_util.setTexture(icon.get(), "item/item_" + GameUtilIcons::getResName(loose::field(row, "icon")) + ".png");
    } else {
      // Whatever is not type 1, 2 or 3 is drawn as this currency; its id is not used.
      name = "Quorath币";
      cxp->res_util.setDisplayFrame(icon.get(), "icon_quorath_money.png", "");
    }
    // A quality without an entry in the colour table leaves the frame as the layout has it.
    if (const auto* q = game_config::HERO_QUALITY_COLOR_TABLE.find(quality)) {
      cxp->res_util.setDisplayFrame(item->getSprite("item_quality").get(), std::string(q->quality_small_with_metalbg),
                                    "public_res_1/public_res_1.plist");
    }
    shop::setText(*item, "item_count", loose::numberText(num(e[2])));
    shop::setText(*item, "item_name", name);
    item->setPosition({cellSize.width / 2, cellSize.height / 2});
    cell->addChild(item);
    return cell;
  };
  // The cells are for display, so a tap does nothing.
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  holder->addChild(cx.table_view_helper->create(p));
}

// "back" leaves without a request. "confirm" sends the chosen id and closes only after a
// successful reply.
void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  if (msg == "back") {
    closeView();
  } else if (msg == "confirm") {
    AppContext& cx = ctx();
    const bool card = model->sort == 1;
    // Cards and equipment differ in both the request key and the parameter that carries the id.
    // Without a URL nothing is sent and the preview stays open.
    std::optional<std::string> url = urlForKey(cx, card ? "cards_reborn" : "equip_reborn");
    if (!url) return;
    // The reply may come after the pop has been closed; the weak pointer then fails to lock and
    // the reply is dropped.
    std::weak_ptr<controlBase> weak = weak_from_this();
    model->getNetData(
        *url, {{card ? "card" : "equip", model->materialId}},
        [weak](TablePtr data) {
          auto self = weak.lock();
          // A failed reborn keeps the preview: the request layer has shown its error.
          if (!self || !data) return;
          const json& reward = loose::field(*data, "reward");
          // A reply without a reward shows no tips but still counts as a success.
          if (!reward.is_null() && self->ctx().game_util) self->ctx().game_util->rewardTipsByDataTable(reward);
          // Sent before the close, while this control is still open to send it; the tab answers by
          // playing "impact3" and emptying its slot.
          self->updateMsg("success_reborn", json::object(), "ronglian.reborn");
          self->closeView();
        },
        true, true);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::ronglian_reborn_preview_pop

// ---- The recombination's rules pop -------------------------------------------------------------

namespace game::ui::hero_split_shop_hero_merge_tip_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(hero_merge_tip_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(hero_merge_tip_pop_view);
  // The text is row "1" of the "description" table, set once at creation; without the table the
  // label is left empty.
  void onCreate() override {
    m_layout = host::LayoutNode::create("ccb/hero_split_shop/ui_hero_merge_tip_pop");
    if (!m_layout) return;
    m_rootView->addChild(m_layout);
    shop::bindTags(*m_layout, "onMainBtnClick", *this);
    TablePtr des = ctx().config.getConfigTable("description");
    shop::setText(*m_layout, "m_text_label", des ? text(loose::field(loose::field(*des, "1"), "description")) : "");
  }
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(hero_merge_tip_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json&) override {
    // Closing is the one message handled; the text needs no other input.
    if (msg == 99999) closeView();
  }
};

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_split_shop_hero_merge_tip_pop
