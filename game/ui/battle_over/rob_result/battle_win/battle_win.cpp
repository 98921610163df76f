/*
 * Shows what a rob won, then lets the player pick a card before going on. The view fills the
 * fragment line from `reward`, hides the continue button and starts a RewardView on `godgift`,
 * whose callback brings the button back. Control then passes the button's tag to the parent as
 * "goback".
 */
#include "game/ui/battle_over/rob_result/battle_win/battle_win.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::ui::battle_over_rob_result_battle_win {

namespace results = battle::results;
namespace loose = engine::loose;

nlohmann::json Model::getBoxDataBySelectIndex(int touchedCard) const {
  const nlohmann::json& data = m_params ? m_params->data : nlohmann::json::object();
  const nlohmann::json& gift = loose::field(data, "godgift");
  // A missing or non-numeric index counts as 0.
  const int index = loose::wholeInt(loose::toNumber(loose::field(gift, "index")).value_or(0));
  return results::getBoxDataBySelectIndex(loose::field(gift, "box"), touchedCard, index);
}

void View::onCreate() { loadLayout(kLayout, "onMainBtnClick"); }

void View::showFragments() {
  const std::vector<results::Fragment> fragments = results::robFragments(loose::field(params(), "reward"));
  engine::NodePtr line = member("node_get_reward");
  engine::NodePtr failure = member("label_battlereard_log");
  auto nameLabel = m_layout ? m_layout->getLabelTTF("label_battlereard_name") : nullptr;
  engine::NodePtr lead = member("label_battlereard_log1");
  engine::NodePtr sign = member("node_sprite_sign");
  if (fragments.empty()) {
    if (line) line->setVisible(false);
    if (failure) {
      failure->setVisible(true);
      // The node is shown whatever its type, but its text is replaced only when it really is a
      // LabelTTF.
      if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(failure)) label->setString(kNothingText);
    }
    return;
  }
  if (line) line->setVisible(true);
  if (failure) failure->setVisible(false);
  TablePtr items = ctx().config.getConfigTable("item");
  for (const results::Fragment& f : fragments) {
    engine::NodePtr icon;
    std::string name;
    // A tuple entry gets its icon and name from rowLook; a bare id is looked up in the item table.
    // An id with no row, or whose name is not a string, gets neither icon nor name.
    if (f.tuple) {
      if (std::optional<battle_over::RowLook> look = battle_over::rowLook(ctx(), f.entry)) {
        icon = look->icon;
        name = look->name;
      }
    } else {
      const nlohmann::json* row = items ? loose::find(*items, f.itemId) : nullptr;
      const nlohmann::json* rowName = row ? loose::find(*row, "name") : nullptr;
      if (rowName && rowName->is_string()) {
        name = rowName->get<std::string>();
        if (ctx().game_util) icon = ctx().game_util->createItemIconByCfg(*row);
      }
    }
    if (nameLabel) nameLabel->setString(name);
    // The name is already set at this point, so an entry without an icon still changes the label
    // but moves nothing.
    if (!icon) continue;
    ++m_fragmentIcons;
    if (sign) sign->addChild(icon);
    // The width as drawn, halved: an icon 80 wide at scale 0.5 gives 20, so the lead text moves 20
    // left and the name 20 right to make room between them.
    const float half = icon->getContentSize().width * icon->getScaleX() / 2;
    if (lead) lead->setPositionX(lead->getPositionX() - half);
    if (nameLabel) nameLabel->setPositionX(nameLabel->getPositionX() + half);
  }
}

void View::onEnter() {
  battle_over::loadSheets(ctx(), {battle_over::kPublicSheet, battle_over::kPublicSheet1});
  showFragments();
  engine::NodePtr next = member("node_btn_continue");
  // Hidden until the pick's callback runs, so the player cannot leave with the cards still
  // unturned.
  if (next) next->setVisible(false);
  engine::NodePtr content = member("content_layer");
  if (!content) return;
  // The member is what keeps the pick alive: its touch handler and timers hold only weak pointers
  // and would do nothing after a local went out of scope.
  m_pick = battle_over::RewardView::create(ctx());
  const engine::Size size = content->getContentSize();
  // The root is placed by its centre, so this is the middle of the content layer, 40 lower.
  m_pick->getRootNode()->setPosition(size.width / 2, size.height / 2 - 40);
  content->addChild(m_pick->getRootNode());
  // The callback does not keep the button alive; if the button is missing or gone, it does
  // nothing.
  std::weak_ptr<engine::Node> weakNext = next;
  m_pick->showView(loose::field(params(), "godgift"), [weakNext] {
    if (auto node = weakNext.lock()) node->setVisible(true);
  });
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kContinueTag) updateMsg("goback", {{"duress_data", true}}, "parent");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_rob_result_battle_win
