// The formation screens driven through the real framework: tab switches and saves, line-up and
// assistant touches, the pickers' order of messages and requests, the trigger pop's timing and
// the member summary's closing and one-key enhance.
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/platform/settings.h"
#include "host/ui/control_button.h"
#include "game/formation/formation_rules.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_formation/game_formation.h"
#include "game/widget/vq_tab_bar.h"
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"
#include "game/ui/game_formation/formation_alignment_pop/formation_alignment_pop.h"
#include "game/ui/game_formation/formation_assistant/formation_assistant.h"
#include "host/anim/layout_node.h"
#include "game/ui/game_formation/formation_summary/formation_summary.h"
#include "game/ui/lianxie_trigger_pop/lianxie_trigger_pop.h"
#include "host/ui/table_view.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

constexpr const char* kFrame = "game_formation";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kAssist = "game_formation.formation_assistant";
constexpr const char* kPicker = "game_formation.formation_alignment_pop";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* G = "1070-261207080006-a00006";  // the reserve card at position 7

class FormationScreen : public FormationScreens {
 protected:
  void openFrame() {
    open(kFrame, game::makeParams());
    frames(3);
  }
  // The tab bar's button of a tag.
  void tapTab(int tag) {
    auto c = screen(kFrame);
    ASSERT_TRUE(c && c->m_view);
    auto view = std::dynamic_pointer_cast<game::ui::game_formation::View>(c->m_view);
    ASSERT_TRUE(view && view->m_tabBar);
    tap(view->m_tabBar->getChildByTag(tag));
    frames(2);
  }
  std::string paramOf(int index, const std::string& name) {
    const json& params = requests->pending.at(index).params;
    return params.contains(name) ? engine::loose::idText(params[name]).value_or("") : "";
  }
};

TEST_F(FormationScreen, LeavingATabSendsItsListAndOpensTheOtherAtOnce) {
  openFrame();
  ASSERT_TRUE(isOpen(kLineUp));
  tapTab(102);
  // The line-up went out in its wire form; the assistants tab is open before any reply.
  ASSERT_EQ(sent("cards.set_alignment"), 1);
  EXPECT_EQ(paramOf(0, "align"), game::formation::positionListWireForm(team()));
  EXPECT_NE(paramOf(0, "align").find("_-1_-1"), std::string::npos);  // "0" at 8 travels as -1
  EXPECT_EQ(team()[7], "0");
  EXPECT_TRUE(isOpen(kAssist));
  EXPECT_FALSE(isOpen(kLineUp));
  tapTab(102);  // the selected tab: nothing
  EXPECT_EQ(requests->pending.size(), 1u);
  tapTab(101);
  ASSERT_EQ(sent("cards.set_assistant"), 1);
  EXPECT_EQ(paramOf(1, "assistant"), game::formation::positionListWireForm(assistants()));
  EXPECT_TRUE(isOpen(kLineUp));
}

TEST_F(FormationScreen, BackLeavesOnlyAfterTheSaveSucceeded) {
  openFrame();
  screen(kLineUp)->updateMsg(99999);
  frames(3);
  ASSERT_EQ(sent("cards.set_alignment"), 1);
  requests->fail(-3);
  frames(3);
  EXPECT_EQ(screen(kFrame), root()) << "a failed save keeps the screen";
  screen(kLineUp)->updateMsg(99999);
  frames(3);
  answer({{"alignment", team()}});
  frames(4);
  ASSERT_TRUE(root());
  EXPECT_EQ(root()->m_model->getName(), "town");
}

TEST_F(FormationScreen, ALineUpTouchIsATapUpTo80PointsAndADragBeyond) {
  openFrame();
  const engine::Vec2 seven = centreOf(kLineUp, "formation_pos_7");
  const engine::Vec2 eight = centreOf(kLineUp, "formation_pos_8");
  const engine::Vec2 nine = centreOf(kLineUp, "formation_pos_9");
  // 80 points away and back beside: a tap on 7, which holds a card: the line-up is saved first.
  drag(seven, {{seven.x + 80, seven.y}});
  frames(2);
  EXPECT_EQ(sent("cards.set_alignment"), 1);
  EXPECT_EQ(team()[6], G);
  // 81 points: a drag that ends over no position changes nothing and is no tap.
  drag(seven, {{seven.x + 81, seven.y}});
  frames(2);
  EXPECT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(team()[6], G);
  // Onto the empty reserve 8: a swap without a save; onto the locked 9: the tip, no change.
  const json rowSeven = (*store().getEquipPosData())["6"];
  drag(seven, {{seven.x + 100, seven.y}, eight});
  frames(2);
  EXPECT_EQ(team()[6], "0");
  EXPECT_EQ(team()[7], G);
  EXPECT_EQ((*store().getEquipPosData())["7"], rowSeven);
  drag(eight, {{eight.x + 100, eight.y}, nine});
  frames(2);
  EXPECT_EQ(team()[7], G);
  EXPECT_EQ(team()[8], "-1");
  EXPECT_TRUE(sceneShows("当前编队位置尚未开启!"));
  EXPECT_EQ(requests->pending.size(), 1u);
  // A tap on the emptied 7 opens the card picker at once, without a save.
  drag(seven, {});
  frames(3);
  EXPECT_TRUE(isOpen(kPicker));
  EXPECT_EQ(requests->pending.size(), 1u);
}

TEST_F(FormationScreen, APickerRemovalReportsFirstAndKeepsTheRowUntilTheSaveSucceeds) {
  openFrame();
  // Opened from the summary of position 2: a removal.
  open(kSummary, game::makeParams({{"posIndex", 2}, {"openType", "formation_alignment_new"}}));
  open(kPicker, game::makeParams({{"posIndex", 2}, {"openType", "formation_summary"}}));
  frames(2);
  const json row = (*store().getEquipPosData())["1"];
  screen(kPicker)->updateMsg("remove", {{"card_select", "0"}});
  frames(1);
  EXPECT_EQ(team()[1], "0");
  ASSERT_EQ(sent("cards.set_alignment"), 1);
  frames(3);
  // The line-up tab heard it before the reply: it redrew position 2 empty.
  EXPECT_EQ(member(kLineUp, "formation_pos_2")->getChildrenCount(), 0u);
  requests->fail(-3);
  frames(3);
  EXPECT_EQ((*store().getEquipPosData())["1"], row) << "the pieces stay worn while the server has them";
  EXPECT_TRUE(isOpen(kPicker));
  EXPECT_TRUE(isOpen(kSummary));
  // The next save goes out with the removal; its success closes the summary and the picker.
  screen(kPicker)->updateMsg("replace", {{"card_select", "1140-261205080013-a00013"}});
  frames(1);
  ASSERT_EQ(sent("cards.set_alignment"), 1);
  EXPECT_EQ(team()[1], "1140-261205080013-a00013");
  answer({{"alignment", team()}});
  frames(4);
  EXPECT_FALSE(isOpen(kPicker));
  EXPECT_FALSE(isOpen(kSummary));
}

TEST_F(FormationScreen, PickerGridsAndRefusals) {
  openFrame();
  open(kPicker, game::makeParams({{"posIndex", 8}, {"openType", "formation_alignment_new"}}));
  frames(2);
  auto view = std::dynamic_pointer_cast<game::popBase>(screen(kPicker)->m_view);
  // 30 owned cards and the removal cell: 32 cells on 4 pages.
  game::Gallery* gallery = nullptr;
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
    if (auto g = dynamic_cast<game::Gallery*>(n.get())) gallery = g;
    for (auto& c : n->getChildren()) walk(c);
  };
  walk(view->getRootView());
  ASSERT_TRUE(gallery);
  EXPECT_EQ(gallery->getPageCount(), 4);
  struct Case {
    const char* msg;
    const char* card;
    const char* tip;
  } cases[] = {
      {"remove", "0", "该位置没有角色可以卸下"},
      {"replace", "1010-261207080015-a00015", "阵型中已存在相同的角色!"},  // character 1 fights
      {"replace", "1080-261205080022-a00022", "助威中已存在相同的角色!"},  // character 8 assists
  };
  for (const Case& c : cases) {
    screen(kPicker)->updateMsg(c.msg, {{"card_select", c.card}});
    frames(2);
    EXPECT_TRUE(sceneShows(c.tip)) << c.tip;
    EXPECT_TRUE(requests->pending.empty()) << c.tip;
    EXPECT_TRUE(isOpen(kPicker));
  }
}

// Both card pickers draw each card tray inside its grid cell: the first page's cards lie within
// the grid's holder, so the top row is not cut and the right column does not leave the panel,
// and each card's name lies within its card.
TEST_F(FormationScreen, PickerCardsLieInsideTheirGridCells) {
  struct Case {
    const char* picker;
    json params;
  } cases[] = {
      {kPicker, {{"posIndex", 8}, {"openType", "formation_alignment_new"}}},
      {"game_formation.formation_assistant_select_pop", {{"posIndex", 1}}},
  };
  auto worldBox = [](const engine::Node& n) {
    const engine::Size s = n.getContentSize();
    const engine::Vec2 a = n.convertToWorldSpace({0, 0});
    const engine::Vec2 b = n.convertToWorldSpace({s.width, s.height});
    return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  };
  auto inside = [](const engine::Rect& in, const engine::Rect& out) {
    constexpr float kSlack = 0.5f;
    return in.origin.x >= out.origin.x - kSlack && in.origin.y >= out.origin.y - kSlack &&
           in.origin.x + in.size.width <= out.origin.x + out.size.width + kSlack &&
           in.origin.y + in.size.height <= out.origin.y + out.size.height + kSlack;
  };
  for (const Case& c : cases) {
    open(c.picker, game::makeParams(c.params));
    frames(2);
    engine::NodePtr holder = member(c.picker, "m_list_view");
    ASSERT_TRUE(holder) << c.picker;
    const engine::Rect grid = worldBox(*holder);
    std::vector<const engine::Node*> trays;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      if (!n->isVisible()) return;
      if (n->getName() == "ui_card_list_salver") trays.push_back(n);
      for (const auto& child : n->getChildren()) walk(child.get());
    };
    walk(holder.get());
    EXPECT_EQ(trays.size(), 8u) << c.picker << ": one page of 2 rows by 4 columns";
    int named = 0;
    for (const engine::Node* tray : trays) {
      const engine::Rect box = worldBox(*tray);
      EXPECT_TRUE(inside(box, grid)) << c.picker << ": a card at " << box.origin.x << "," << box.origin.y << " of "
                                     << box.size.width << "x" << box.size.height << " leaves the grid at "
                                     << grid.origin.x << "," << grid.origin.y << " of " << grid.size.width << "x"
                                     << grid.size.height;
      auto layout = dynamic_cast<const host::LayoutNode*>(tray);
      auto name = layout ? layout->getMember("m_name_label") : nullptr;
      if (!name || !name->isVisible() || !dynamic_cast<engine::LabelTTF*>(name.get()) ||
          static_cast<engine::LabelTTF*>(name.get())->getString().empty())
        continue;
      ++named;
      const engine::Vec2 at = name->convertToWorldSpace({name->getContentSize().width / 2, name->getContentSize().height / 2});
      EXPECT_TRUE(box.containsPoint(at)) << c.picker << ": a name outside its card";
    }
    EXPECT_GT(named, 0) << c.picker << ": the owned cards show their names";
    screen(c.picker)->closeView();
    frames(2);
  }
}

// The pickers of a position and of an equipment slot: cell 0 is the take-off cell (the remove
// mark, no card information), the next cells show their cards or pieces, and the cells after the
// last one show neither.
TEST_F(FormationScreen, ThePickersShowTheRemoveCellFirstAndNothingAfterTheLastEntry) {
  namespace pick = game::ui::game_formation_formation_alignment_pop;
  namespace equip = game::ui::game_formation_explain_info_node_equip_info_pop;
  struct Case {
    const char* picker;
    json params;
  } cases[] = {
      {kPicker, {{"posIndex", 8}, {"openType", "formation_alignment_new"}}},
      {"game_formation.explain_info_node.equip_info_pop", {{"id", "e0001"}, {"index", 1}, {"pos", 1}}},
  };
  // Shown on the screen: the node and every parent up to the cell.
  auto shown = [](const engine::Node* n) {
    for (; n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return true;
  };
  // Four cards, so that the card picker's first page ends in empty cells.
  while (store().getCardsCount() > 4) {
    auto last = store().getCardIdByIndex(store().getCardsCount());
    ASSERT_TRUE(last);
    store().removeOneCardDataById(*last);
  }
  for (const Case& c : cases) {
    open(c.picker, game::makeParams(c.params));
    frames(2);
    auto ctl = screen(c.picker);
    ASSERT_TRUE(ctl) << c.picker;
    std::shared_ptr<game::Gallery> gallery;
    int entries = 0;
    if (auto v = std::dynamic_pointer_cast<pick::View>(ctl->m_view)) {
      gallery = v->m_gallery;
      entries = store().getCardsCount();
    } else if (auto v = std::dynamic_pointer_cast<equip::View>(ctl->m_view)) {
      gallery = v->m_gallery;
      entries = static_cast<int>(std::dynamic_pointer_cast<equip::Model>(ctl->m_model)->m_candidates.size());
    }
    ASSERT_TRUE(gallery) << c.picker;
    ASSERT_LT(entries, 7) << c.picker << ": the first page must hold empty cells to look at";
    auto view = gallery->getView();
    ASSERT_TRUE(view);
    int blanks = 0;
    for (int i = 0; i < 8; ++i) {
      host::TableViewCellPtr cell = view->cellAtIndex(i);
      if (!cell) continue;  // a page's cells past the list's end are not made
      ASSERT_FALSE(cell->getChildren().empty()) << c.picker << " cell " << i;
      auto layout = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front());
      ASSERT_TRUE(layout) << c.picker << " cell " << i;
      auto remove = layout->getMember("sprite_remove_bg");
      auto info = layout->getMember("m_info_node");
      auto name = std::dynamic_pointer_cast<engine::LabelTTF>(layout->getMember("m_name_label"));
      ASSERT_TRUE(remove && info && name) << c.picker << " cell " << i << ": the layout lacks a member";
      EXPECT_EQ(shown(remove.get()), i == 0) << c.picker << " cell " << i;
      const bool filled = i >= 1 && i <= entries;
      EXPECT_EQ(shown(info.get()), filled) << c.picker << " cell " << i;
      EXPECT_EQ(shown(name.get()), filled) << c.picker << " cell " << i << ": a name outside the card information";
      if (filled) EXPECT_FALSE(name->getString().empty()) << c.picker << " cell " << i;
      if (i > entries) ++blanks;
    }
    if (c.picker == std::string(kPicker)) EXPECT_GT(blanks, 0) << "the card picker's page ends in empty cells";
    ctl->closeView();
    frames(2);
  }
}

TEST_F(FormationScreen, TheTriggerPopShowsTheLastChainAndEndsAt325SecondsAtAnyRhythm) {
  for (double rhythm : {1.0, 2.0}) {
    engine::Settings::shared().set("action_rythm", rhythm);
    int ended = 0;
    auto params = game::makeParams({{"card_chain_table", {"1", "3"}}, {"equip_chain_table", json::object()}});
    params->callbacks["endFunc"] = [&ended](const json&) { ++ended; };
    open("lianxie_trigger_pop", params);
    frames(2);
    auto v = std::dynamic_pointer_cast<game::ui::lianxie_trigger_pop::View>(screen("lianxie_trigger_pop")->m_view);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->m_shownChain, "3");  // the three-character chain, the last of the list
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(member("lianxie_trigger_pop", "node_icon_" + std::to_string(i))->isVisible(), i <= 3);
    auto icon2 = member("lianxie_trigger_pop", "node_icon_2");
    const float W = icon2->getParent()->getContentSize().width, w = icon2->getContentSize().width;
    EXPECT_FLOAT_EQ(icon2->getPositionX(), W / 2);
    EXPECT_FLOAT_EQ(member("lianxie_trigger_pop", "node_icon_1")->getPositionX(), W / 2 - w);
    EXPECT_FALSE(member("lianxie_trigger_pop", "node_icon_parent")->isVisible());
    frames(15);  // 0.25 s
    EXPECT_TRUE(member("lianxie_trigger_pop", "node_icon_parent")->isVisible());
    tapAt({480, 320});
    frames(170);  // 3.17 s in all: still open
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(isOpen("lianxie_trigger_pop"));
    frames(12);
    EXPECT_EQ(ended, 1) << "rhythm " << rhythm;
    EXPECT_FALSE(isOpen("lianxie_trigger_pop"));
  }
  engine::Settings::shared().set("action_rythm", 1.0);
  // An equipment chain wins over a card chain.
  open("lianxie_trigger_pop", game::makeParams({{"card_chain_table", {"1"}}, {"equip_chain_table", {{"1020", {"5"}}}}}));
  frames(2);
  auto v = std::dynamic_pointer_cast<game::ui::lianxie_trigger_pop::View>(screen("lianxie_trigger_pop")->m_view);
  EXPECT_EQ(v->m_shownKind, "e");
  EXPECT_EQ(v->m_shownChain, "5");
}

TEST_F(FormationScreen, AssistantTouchesSwapsAndActivation) {
  openFrame();
  tapTab(102);
  requests->pending.clear();
  auto view = std::dynamic_pointer_cast<game::ui::game_formation_formation_assistant::View>(screen(kAssist)->m_view);
  ASSERT_TRUE(view);
  const engine::Vec2 one = centreOf(kAssist, "formation_pos_1");
  const engine::Vec2 four = centreOf(kAssist, "formation_pos_4");
  // No position tapped: the activate button sends nothing.
  screen(kAssist)->updateMsg(20);
  frames(3);
  EXPECT_TRUE(requests->pending.empty());
  // Exactly 30 px and back to the start: a tap; 31 px: a drag, no selection.
  drag(four, {{four.x, four.y + 31}, four});
  frames(2);
  EXPECT_FALSE(view->m_selPos);
  drag(four, {{four.x, four.y + 30}, four});
  frames(2);
  EXPECT_EQ(view->m_selPos, 4);
  // Card 1 onto the empty 4: it moves, the activation flags stay with the positions.
  const json flags = *store().getAssisActiveData();
  const std::string first = assistants()[0];
  drag(one, {{one.x + 60, one.y}, four});
  frames(2);
  EXPECT_EQ(assistants()[0], "0");
  EXPECT_EQ(assistants()[3], first);
  EXPECT_EQ(*store().getAssisActiveData(), flags);
  EXPECT_TRUE(requests->pending.empty());
  // A locked position: the tip, no request; an open one: the request whatever the level.
  drag(centreOf(kAssist, "formation_pos_7"), {});
  frames(2);
  screen(kAssist)->updateMsg(20);
  frames(3);
  EXPECT_TRUE(sceneShows("解锁后才能激活!"));
  EXPECT_TRUE(requests->pending.empty());
  drag(centreOf(kAssist, "formation_pos_5"), {});
  frames(2);
  screen(kAssist)->updateMsg(20);
  frames(3);
  ASSERT_EQ(sent("cards.active_assistant"), 1);
  EXPECT_EQ(paramOf(0, "pos"), "5");
}

// The member summary hides while the level-up it opened stands, and shows itself again when the
// level-up closes by its back button.
TEST_F(FormationScreen, TheSummaryShowsAgainWhenItsLevelUpCloses) {
  open(kSummary, game::makeParams({{"posIndex", 1}, {"openType", "formation_alignment_new"}}));
  frames(3);
  auto summary = std::dynamic_pointer_cast<game::ui::game_formation_formation_summary::View>(screen(kSummary)->m_view);
  ASSERT_TRUE(summary && summary->m_layout);
  ASSERT_TRUE(summary->m_layout->isVisible());
  screen(kSummary)->updateMsg(102);
  frames(3);
  ASSERT_TRUE(isOpen("hero_new.card_level_up"));
  EXPECT_FALSE(summary->m_layout->isVisible()) << "hidden beneath the level-up";
  screen("hero_new.card_level_up")->updateMsg(99999);
  frames(3);
  EXPECT_FALSE(isOpen("hero_new.card_level_up"));
  ASSERT_TRUE(isOpen(kSummary));
  EXPECT_TRUE(summary->m_layout->isVisible()) << "the summary again, not an open but hidden pop";
}

TEST_F(FormationScreen, CloseMsgFollowsTheSummarysOpener) {
  struct Case {
    const char* openType;
    int requests;
    bool openAfter;  // before any reply
  } cases[] = {{"main_scene", 1, true}, {"formation_alignment_new", 0, false}, {"elsewhere", 0, true}};
  for (const Case& c : cases) {
    requests->pending.clear();
    open(kSummary, game::makeParams({{"posIndex", 1}, {"openType", c.openType}}));
    frames(2);
    screen(kSummary)->updateMsg("close_msg");
    frames(3);
    EXPECT_EQ(sent("cards.set_alignment"), c.requests) << c.openType;
    EXPECT_EQ(isOpen(kSummary), c.openAfter) << c.openType;
    if (c.requests) {
      answer({{"alignment", team()}});
      frames(3);
      EXPECT_FALSE(isOpen(kSummary)) << c.openType;
    }
    while (auto s = screen(kSummary)) {
      s->closeView();
      frames(1);
    }
  }
}

// The summary's header reads: the leader badge, the profession, the name, the step, the level,
// the star and the class stand apart, on an opaque panel.
TEST_F(FormationScreen, TheSummaryHeaderMarksCoverNoneOfItsTexts) {
  open(kSummary, game::makeParams({{"posIndex", 1}, {"openType", "main_scene"}}));
  frames(2);
  auto* model = dynamic_cast<game::ui::game_formation_formation_summary::Model*>(screen(kSummary)->m_model.get());
  ASSERT_TRUE(model && !model->card_id.empty());
  store().setLeaderIdByJsonData(model->card_id);
  screen(kSummary)->updateMsg("showUI");
  frames(3);
  ASSERT_TRUE(member(kSummary, "leader_mark")->isVisible()) << "the leader's summary";
  auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
  std::vector<std::pair<std::string, engine::Rect>> shown;
  for (const char* name : {"leader_mark", "profession_icon", "profession_label", "card_name_label", "card_step_label",
                           "card_level_label", "star_sprite", "class_icon"}) {
    engine::NodePtr n = member(kSummary, name);
    ASSERT_TRUE(n) << name;
    if (!n->isVisibleInTree() || n->getContentSize().width <= 0) continue;
    shown.emplace_back(name, world(*n));
  }
  EXPECT_GE(shown.size(), 5u);
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b)
      EXPECT_FALSE(shown[a].second.intersects(shown[b].second))
          << shown[a].first << " over " << shown[b].first << ": " << shown[a].second.minX() << "," << shown[a].second.minY() << " "
          << shown[a].second.maxX() << "," << shown[a].second.maxY() << " / " << shown[b].second.minX() << ","
          << shown[b].second.minY() << " " << shown[b].second.maxX() << "," << shown[b].second.maxY();
  // The name, centred at a step of 0, stays in the header's column, off the attribute panel.
  const engine::Rect attributes = world(*member(kSummary, "layer_shuxing"));
  for (const auto& [name, rect] : shown) EXPECT_FALSE(rect.intersects(attributes)) << name;
  auto panel = std::dynamic_pointer_cast<engine::LayerColor>(member(kSummary, "summary_panel")->getChildren().front());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getOpacity(), 255) << "nothing shows through the panel";
}

TEST_F(FormationScreen, TheEnhanceEffectPlaysOnlyAfterASuccess) {
  open(kSummary, game::makeParams({{"posIndex", 1}, {"openType", "main_scene"}}));
  frames(2);
  auto effects = [this] {
    int n = 0;
    for (int s = 1; s <= 4; ++s) {
      if (auto f = member(kSummary, "equip_frame_" + std::to_string(s))) n += f->getChildByTag(game::ui::game_formation_formation_summary::kEnhanceEffectTag) ? 1 : 0;
    }
    return n;
  };
  screen(kSummary)->updateMsg(104);
  frames(3);
  ASSERT_EQ(sent("equip.auto_level_up"), 1);
  EXPECT_EQ(paramOf(0, "pos"), "0");
  requests->fail(-3);
  frames(2);
  EXPECT_EQ(effects(), 0);
  screen(kSummary)->updateMsg(104);
  frames(3);
  answer();
  frames(2);
  EXPECT_EQ(effects(), 3) << "the three pieces of position 1 below the player's level";
}

TEST_F(FormationScreen, TheSlotPickerListsEveryOtherPieceOfTheSort) {
  // Nine more weapons: the worn one is left out, the nine others and the take-off cell make ten
  // cells on two pages.
  json extra = json::object();
  for (int i = 0; i < 3; ++i) {
    std::string id = "w" + std::to_string(i);
    extra[id] = {{"id", id}, {"c_id", 2130}, {"equip_id", 1}, {"level", 1}, {"pos", -1}};
  }
  store().updateMoreEquipDataByJsonData(extra);
  const std::vector<std::string> candidates = game::formation::equipSlotCandidates(store(), 1, "e0001");
  ASSERT_EQ(candidates.size(), 8u);
  store().updateMoreEquipDataByJsonData({{"w9", {{"id", "w9"}, {"c_id", 2130}, {"equip_id", 1}, {"level", 1}, {"pos", -1}}}});
  open("game_formation.explain_info_node.equip_info_pop", game::makeParams({{"id", "e0001"}, {"index", 1}, {"pos", 1}}));
  frames(2);
  auto c = screen("game_formation.explain_info_node.equip_info_pop");
  auto m = std::dynamic_pointer_cast<game::ui::game_formation_explain_info_node_equip_info_pop::Model>(c->m_model);
  ASSERT_EQ(m->m_candidates.size(), 9u);
  auto v = std::dynamic_pointer_cast<game::ui::game_formation_explain_info_node_equip_info_pop::View>(c->m_view);
  ASSERT_TRUE(v->m_gallery);
  EXPECT_EQ(v->m_gallery->getPageCount(), 2);
  // A piece another member wears opens the forced replace, not a request.
  c->updateMsg("cellOnClick", {{"id", "e0004"}, {"index", 1}, {"pos", 1}});
  frames(2);
  EXPECT_TRUE(requests->pending.empty());
  c->updateMsg("cellOnClick", {{"id", "w9"}, {"index", 1}, {"pos", 1}});
  frames(2);
  ASSERT_EQ(sent("equip.put_on"), 1);
  EXPECT_EQ(paramOf(0, "equip_id"), "w9");
  EXPECT_EQ(paramOf(0, "pos"), "0");
}


TEST_F(FormationScreen, TheCombatChangeShowsForTwoPlainSecondsAndTheLastValueOutlivesTheTab) {
  openFrame();
  const double first = ctx->formation_combat_value;
  ASSERT_GT(first, 0);
  EXPECT_FALSE(member(kLineUp, "zhandouli_change_sprite")->isVisible()) << "no change at the first refresh";
  // A card levelled elsewhere: the next refresh shows the rise, even after reopening the tab.
  screen(kFrame)->updateMsg(102);
  frames(3);
  requests->pending.clear();
  json card = *store().getCardDataById(team()[0]).card;
  card["level"] = card["level"].get<int>() + 20;
  store().updateOneCardDataByJsonData(card);
  engine::Settings::shared().set("action_rythm", 2.0);
  screen(kFrame)->updateMsg(101);
  frames(3);
  const double now = ctx->formation_combat_value;
  EXPECT_GT(now, first);
  EXPECT_TRUE(member(kLineUp, "zhandouli_change_sprite")->isVisible());
  auto diff = std::dynamic_pointer_cast<engine::LabelTTF>(member(kLineUp, "zhandouli_diff_num"));
  EXPECT_EQ(diff->getString(), engine::loose::numberText(now - first));
  frames(110);
  EXPECT_TRUE(diff->isVisible());
  frames(15);  // 2 s after the refresh, whatever the rhythm
  EXPECT_FALSE(diff->isVisible());
  engine::Settings::shared().set("action_rythm", 1.0);
}

TEST_F(FormationScreen, TheLeaderPickerSendsOnlyACardAndKeepsItsSelectionOverALock) {
  openFrame();
  open("game_formation.formation_leader_select_pop");
  frames(2);
  const char* kLeader = "game_formation.formation_leader_select_pop";
  screen(kLeader)->updateMsg(1001);
  frames(2);
  EXPECT_TRUE(sceneShows("请选择队长！"));
  tapAt(centreOf(kLeader, "formation_pos_8"));  // open and empty
  screen(kLeader)->updateMsg(1001);
  frames(2);
  EXPECT_TRUE(sceneShows("该位置没有角色！"));
  EXPECT_TRUE(requests->pending.empty());
  tapAt(centreOf(kLeader, "formation_pos_7"));  // a reserve card
  tapAt(centreOf(kLeader, "formation_pos_9"));  // locked: the selection stays
  EXPECT_FALSE(member(kLeader, "m_sprite_selected_7")->isVisible());
  screen(kLeader)->updateMsg(1001);
  frames(2);
  ASSERT_EQ(sent("cards.change_leader"), 1);
  EXPECT_EQ(paramOf(0, "leader"), G);
  answer();
  frames(4);
  EXPECT_FALSE(isOpen(kLeader));
  EXPECT_TRUE(isOpen("game_formation.formation_leader_success_anim_pop"));
}

}  // namespace
}  // namespace game_test
