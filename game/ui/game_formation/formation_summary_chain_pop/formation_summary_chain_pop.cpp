/*
 * Fills a pop with one card's chains, four skill slots and leader skill, all drawn once when the
 * view is entered. The view takes the card id from the model's parameters, turns it into a
 * ChainSource through source(), and hands that to the three fill methods. Where there is no
 * source, it draws none of the three parts. Closing goes through the control: a touch outside the
 * panel posts "back", and the control closes the view on it.
 */
#include "game/ui/game_formation/formation_summary_chain_pop/formation_summary_chain_pop.h"

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"
#include "host/ui/scroll_view.h"
#include "host/ui/table_view.h"

namespace game::ui::game_formation_formation_summary_chain_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_formation_summary_chain_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    // The handler holds the view and the layout weakly because the layer that keeps it belongs to
    // that same layout; strong pointers would form a cycle and neither would be freed. Once either
    // is gone the touch is ignored.
    std::weak_ptr<host::LayoutNode> weakLayout = m_layout;
    layer->registerScriptTouchHandler(guarded("chain pop touch",
                                              [weak, weakLayout](engine::TouchEvent e, float x, float y) {
                                                auto self = weak.lock();
                                                auto layout = weakLayout.lock();
                                                if (!self || !layout || e != engine::TouchEvent::Began) return false;
                                                if (f::nodeHolds(layout->getMember("node_total_property"), {x, y})) return true;
                                                // The message goes out on the first contact, not on
                                                // release. Returning false leaves the touch
                                                // unclaimed, whereas a touch on the panel returns
                                                // true and ends the handler before this point.
                                                self->updateMsg("back");
                                                return false;
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
}

void View::onEnter() {
  ControlPtr c = control();
  const ScreenParams* p = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  if (!m_layout || !p) return;
  // A missing card_id becomes an empty id, so source() decides whether there is anything to show.
  std::optional<ChainSource> rows = source(idText(p->get("card_id")).value_or(""));
  if (!rows) return;
  fillChains(*rows);
  fillSkills(rows->detail);
  fillLeaderSkill(rows->detail);
}

// Virtual, so that another view can supply rows for an id that is no owned card. The detail row is
// required, while a missing info row becomes a null json that fillChains passes on as a null
// pointer.
std::optional<ChainSource> View::source(const std::string& id) {
  if (!ctx().game_data) return std::nullopt;
  CardEntry card = ctx().game_data->getCardDataById(id);
  if (!card || !card.detail) return std::nullopt;
  return ChainSource{*card.detail, card.info ? *card.info : json(), id};
}

void View::fillChains(const ChainSource& source) {
  AppContext& cx = ctx();
  auto scroll = m_layout->getScrollView("scroll_view");
  if (!scroll || !cx.game_util) return;
  auto container = scroll->getContainer();
  container->removeAllChildren();
  const float width = scroll->getViewSize().width;
  std::vector<std::shared_ptr<host::RichLabelTTF>> labels;
  float height = 0;
  const json* info = source.info.is_object() ? &source.info : nullptr;
  // An empty card id has to become a default Id, which stands for "no card" in the chain check,
  // rather than an Id built from an empty string.
  const Id cardId = source.cardId.empty() ? Id() : Id(source.cardId);
  for (const ChainEntry& entry : cx.game_util->cardChainByCfg(info, cardId)) {
    RichLabelParams rp;
    rp.text = entry.detail;
    rp.fontSize = 21;
    rp.color = engine::Color3B{255, 255, 255};
    rp.dimensions = engine::Size{width, 55};
    rp.textAlignment = engine::TextHAlignment::Left;
    if (auto label = cx.game_util->createRichLabelTTF(rp)) {
      labels.push_back(label);
      height += label->getContentSize().height;
    }
  }
  // The content is at least as tall as the view, so a short list starts at the top edge instead of
  // the bottom. With a view 200 high and three labels of 55, total is 200 and the first label sits
  // at y 145.
  const float total = std::max(height, scroll->getViewSize().height);
  float y = total;
  for (auto& label : labels) {
    y -= label->getContentSize().height;
    label->setAnchorPoint({0, 0});
    label->setPosition(0, y);
    container->addChild(label);
  }
  scroll->setContainerSize({width, total});
  // Offset zero would show the lower end of a long list. Ten labels of 55 in a view 200 high give
  // 200 - 550 = -350, which brings the first label into sight; a list that fits gets 0.
  scroll->setContentOffset({0, scroll->getViewSize().height - total});
}

void View::fillSkills(const json& detail) {
  AppContext& cx = ctx();
  auto holder = m_layout->getMember("list_view_node");
  if (!holder || !cx.table_view_helper || !cx.game_util) return;
  // (skill id, open flag) per slot; a slot without a skill row shows an empty cell.
  std::vector<std::pair<std::string, int>> rows;
  for (int s = 0; s < 4; ++s) {
    f::SkillSlot slot = f::SkillSlot::read(detail, s);
    rows.emplace_back(slot.empty ? "" : slot.shown(), slot.locked() ? 0 : 1);
  }
  AppContext* px = &cx;
  GridListParams p;
  p.viewSize = holder->getContentSize();
  p.row = 4;
  p.column = 1;
  p.totalItem = 4;
  p.direction = host::ScrollViewDirection::Vertical;
  p.touchPriority = 1;
  p.itemOnClick = [](std::string_view, int, const host::TableViewCellPtr&) {};
  // The rows are captured by value because the table can ask for cells after this method has
  // returned.
  p.newCell = [px, rows](host::TableView& view, int i) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell still carries the item of the row it showed before, so it is emptied even
    // when the new row turns out to have no skill.
    cell->removeAllChildren();
    if (i < 0 || i >= static_cast<int>(rows.size())) return cell;
    const json& row = field(*px->config.getConfigTable("skill_detail"), rows[i].first);
    if (!row.is_object()) return cell;
    if (auto item = px->game_util->createCardSkillInfoByCCB(row)) {
      px->game_util->setCardSkillInfoByCCB(item.get(), row, rows[i].second);
      cell->addChild(item);
    }
    return cell;
  };
  m_skills = cx.table_view_helper->create(p);
  holder->addChild(m_skills);
}

void View::fillLeaderSkill(const json& detail) {
  // A missing, empty or "0" leader skill counts as none. Exactly one of the two nodes is then
  // visible, and the icon and text are left as they were.
  const std::string skill = idText(field(detail, "leader_skill")).value_or("0");
  const bool has = !skill.empty() && skill != "0";
  if (auto n = m_layout->getMember("node_skill_selected")) n->setVisible(has);
  if (auto n = m_layout->getMember("node_skill_no_selected")) n->setVisible(!has);
  if (!has) return;
  const json& row = field(*ctx().config.getConfigTable("leader_skill"), skill);
  ctx().res_util.setDisplayFrame(m_layout->getSprite("leader_skill_icon").get(), idText(field(row, "skill_icon")).value_or(""));
  if (auto l = m_layout->getLabelTTF("leader_skill_detail")) l->setString(idText(field(row, "skill_des")).value_or(""));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_formation_summary_chain_pop
