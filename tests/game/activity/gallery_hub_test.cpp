// The activity gallery and the Tazzarin hub: one card per kind (a shared kind shows its
// smallest id), the grid's pages, the routes and the level gate; the hub's slots by numeric
// id, opened by an owned combiner compared as numbers, and its list kept for a rebuild.
#include <functional>

#include <gtest/gtest.h>

#include "game/activity/activity_gallery.h"
#include "game/ui/game_activity/game_activity_scene/game_activity_scene.h"
#include "game/ui/game_activity/game_activity_tazzarin/game_activity_tazzarin.h"
#include "tests/game/activity/activity_fixture.h"

namespace game_test {
namespace {

namespace rules = game::activity;
using GalleryView = game::ui::game_activity_game_activity_scene::View;
using HubView = game::ui::game_activity_game_activity_tazzarin::View;

json kinds(std::initializer_list<std::pair<const char*, int>> rows) {
  json t = json::object();
  for (auto& [id, kind] : rows) t[id] = {{"is_active", kind}};
  return t;
}

TEST(ActivityGalleryRules, OneCardPerKindAndWholePages) {
  struct Case {
    const char* what;
    json table;
    std::vector<std::string> cards;
    int cells;
  };
  // A page is four cells and an empty gallery still has one page; the fifth card starts a second,
  // 8 cells in all. In the last row 999 and 1001 share kind 1, and 999 wins because ids are
  // compared as numbers; as text 1001 would come first.
  const Case cases[] = {
      {"empty", json::object(), {}, 4},
      {"three kinds", kinds({{"1003", 3}, {"1001", 1}, {"1005", 4}}), {"1001", "1003", "1005"}, 4},
      {"four kinds", kinds({{"1003", 3}, {"1001", 1}, {"1005", 4}, {"1002", 2}}), {"1001", "1002", "1003", "1005"}, 4},
      {"five kinds", kinds({{"1003", 3}, {"1001", 1}, {"1005", 4}, {"1002", 2}, {"1006", 0}}),
       {"1001", "1002", "1003", "1005", "1006"}, 8},
      {"a shared kind shows its smallest id, numerically", kinds({{"999", 1}, {"1001", 1}, {"1000", 3}}), {"999", "1000"}, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules::galleryCards(c.table), c.cards) << c.what;
    EXPECT_EQ(rules::gallerySize(static_cast<int>(c.cards.size())), c.cells) << c.what;
  }
}

TEST(ActivityGalleryRules, Routes) {
  struct Case {
    std::string id;
    int kind;
    std::string message, view;
    std::optional<int> building;
  };
  // 1001 and 1007 share kind, message and view, yet only 1001 has a building, so that number hangs
  // on the id and not on the kind alone.
  const Case cases[] = {
      {"1003", 3, "selActivityHeti", "game_main_scene", 5},
      {"1005", 4, "selActivityUniverse", "game_activity.game_activity_world_boss", std::nullopt},
      {"1001", 1, "selActivity", "game_main_scene", 7},
      {"1002", 2, "selActivity", "game_main_scene", 6},
      {"1007", 1, "selActivity", "game_main_scene", std::nullopt},
  };
  for (const Case& c : cases) {
    const rules::GalleryRoute r = rules::galleryRoute(c.id, c.kind);
    EXPECT_EQ(r.message, c.message) << c.id;
    EXPECT_EQ(r.view, c.view) << c.id;
    EXPECT_EQ(r.building, c.building) << c.id;
  }
}

TEST(ActivityGalleryRules, HubSlotsByNumberAndOpenByOwnedCombiner) {
  std::vector<std::string> ids = {"1010", "1003", "1020"};
  rules::sortByNumber(ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"1003", "1010", "1020"}));
  // An id that is no number goes behind the numbers instead of throwing, and 100 follows 20, which
  // a text sort would reverse.
  std::vector<std::string> odd = {"20", "3", "x", "100"};
  rules::sortByNumber(odd);
  EXPECT_EQ(odd, (std::vector<std::string>{"3", "20", "100", "x"}));
  // Both sides are read as numbers, so "2" meets "2.0" and 1 meets "01". A slot without a
  // condition stays closed even with a combiner owned.
  EXPECT_TRUE(rules::slotOpen({{"condition", "2"}}, {"1", "2.0"}));
  EXPECT_TRUE(rules::slotOpen({{"condition", 1}}, {"01"}));
  EXPECT_FALSE(rules::slotOpen({{"condition", 3}}, {"1", "2"}));
  EXPECT_FALSE(rules::slotOpen(json::object(), {"1"}));
}

class GalleryHubScreens : public ActivityFixture {
 protected:
  GalleryHubScreens() {
    addScreen("game_main_scene", {});
    addScreen("game_activity/game_activity_second_new_new", {});
    addScreen("game_activity.game_activity_world_boss", {});
    // Against the player's level 12, 1001 wants 20 and 1010 wants 15, so both are gated. 1008
    // shares kind 2 with 1002 and gets no card of its own. The condition of a kind 3 row is the
    // combiner its hub slot needs.
    writeConfig("active", {{"1001", {{"is_active", 1}, {"level", {20}}, {"banner", "b1"}, {"open_time_word", "周五"}}},
                           {"1002", {{"is_active", 2}, {"level", {5}}, {"button", "夺回遗产"}}},
                           {"1008", {{"is_active", 2}, {"level", {5}}}},
                           {"1003", {{"is_active", 3}, {"level", {5}}, {"condition", 1}}},
                           {"1010", {{"is_active", 3}, {"level", {15}}, {"condition", "2"}}},
                           {"1020", {{"is_active", 3}, {"level", {5}}, {"condition", 3}}},
                           {"1005", {{"is_active", 4}, {"level", {10}}}}});
    writeConfig("combiner", {{"3", {{"name", "Drossa"}}}});
    // Combiners 1 and 2 are owned and 3 is not, so 1020 is the one hub slot that starts closed.
    store().setCombinerByJsonData(json{{"1", json::object()}, {"2", json::object()}});
  }
  GalleryView* gallery() { return dynamic_cast<GalleryView*>(root() ? root()->m_view.get() : nullptr); }
  HubView* hub() { return dynamic_cast<HubView*>(root() ? root()->m_view.get() : nullptr); }
  void tapCard(int index) {
    // Needs the gallery to be the current screen and index to name a card, so a test led away by a
    // tap opens the gallery again before the next one.
    auto id = gallery()->m_cards[static_cast<size_t>(index)];
    // The gallery's click handler as a touch ending on the cell reports it.
    root()->updateMsg(rules::galleryRoute(id, rules::activityKind(ctx->config.getConfigTable("active")->at(id))).message,
                      {{"activity_id", id}});
    frames(3);
  }
};

TEST_F(GalleryHubScreens, CardsShowTheirGateAndLeadOn) {
  open("game_activity.game_activity_scene");
  frames(3);
  ASSERT_TRUE(gallery());
  EXPECT_EQ(gallery()->m_cards, (std::vector<std::string>{"1001", "1002", "1003", "1005"}));
  // Indexes count from 0 in id order: 0 is 1001, locked until level 20, and 1 is 1002, open from
  // level 5. Four cards fill 0 to 3, so index 4 lies past them and gives null.
  auto locked = gallery()->fillCard(0);
  ASSERT_TRUE(locked);
  EXPECT_TRUE(shown(locked.get(), "lock_node"));
  EXPECT_TRUE(locked->getMember("cell_node")->isGrey());
  EXPECT_EQ(label(locked.get(), "level_limit"), "20级开启");
  EXPECT_EQ(label(locked.get(), "open_time_label"), "开放时间:周五");
  EXPECT_FALSE(gallery()->fillCard(4)) << "a blank cell";
  auto open1002 = gallery()->fillCard(1);
  EXPECT_FALSE(shown(open1002.get(), "lock_node"));
  EXPECT_EQ(label(open1002.get(), "reward_describe_label"), "夺回遗产");

  // The locked card goes first, since its refusal leaves the gallery up for the second tap, which
  // moves on to the town.
  tapCard(0);
  EXPECT_TRUE(tipShown("当前等级不足!"));
  EXPECT_EQ(root()->m_model->getName(), "game_activity.game_activity_scene");
  tapCard(1);
  ASSERT_EQ(root()->m_model->getName(), "game_main_scene");
  EXPECT_EQ(root()->m_model->m_params->data, (json{{"id", 6}}));
}

// Every picture and label of a gallery card, locked or open, lies within the card, so no card's
// panel covers its neighbours and the lock's "20级开启" is drawn whole.
TEST_F(GalleryHubScreens, ACardsMembersLieWithinTheCard) {
  open("game_activity.game_activity_scene");
  frames(3);
  ASSERT_TRUE(gallery());
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    auto card = gallery()->fillCard(index);
    ASSERT_TRUE(card);
    const engine::Size size = card->getContentSize();
    int drawn = 0;
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      for (const auto& child : n.getChildren()) {
        // A hidden node is skipped with everything below it, as its children are not drawn either.
        if (!child->isVisible()) continue;
        const engine::Size s = child->getContentSize();
        // Nodes without an area are not measured, but their children are still walked below, since
        // a bare container may hold drawn parts.
        if (s.width > 0 && s.height > 0) {
          ++drawn;
          // Two opposite corners are taken through world space into the card's own space, so the
          // scale and position of each node in between count. A mirrored node can swap the
          // corners, hence min and max below; half a unit is left for rounding.
          const engine::Vec2 a = card->convertToNodeSpace(child->convertToWorldSpace({0, 0}));
          const engine::Vec2 b = card->convertToNodeSpace(child->convertToWorldSpace({s.width, s.height}));
          EXPECT_TRUE(std::min(a.x, b.x) >= -0.5f && std::min(a.y, b.y) >= -0.5f && std::max(a.x, b.x) <= size.width + 0.5f &&
                      std::max(a.y, b.y) <= size.height + 0.5f)
              << (child->getName().empty() ? "a member" : child->getName()) << " spans " << a.x << "," << a.y << " to "
              << b.x << "," << b.y << " in a card of " << size.width << "x" << size.height;
        }
        walk(*child);
      }
    };
    walk(*card);
    EXPECT_GT(drawn, 3) << "the panel, the banner and the labels";
  }
}

TEST_F(GalleryHubScreens, TheBossCardOpensItsScreenAndTheCombinerCardTheTown) {
  open("game_activity.game_activity_scene");
  frames(3);
  tapCard(3);
  EXPECT_EQ(root()->m_model->getName(), "game_activity.game_activity_world_boss");
  open("game_activity.game_activity_scene");
  frames(3);
  tapCard(2);
  ASSERT_EQ(root()->m_model->getName(), "game_main_scene");
  EXPECT_EQ(root()->m_model->m_params->data, (json{{"id", 5}}));
}

TEST_F(GalleryHubScreens, HubSlotsOpenByCombinerAndRebuildFromTheKeptList) {
  open("game_activity.game_activity_tazzarin", game::makeParams(json::array({"1010", "1003", "1020"})));
  frames(3);
  ASSERT_TRUE(hub());
  // The ids came in as 1010, 1003, 1020 and are sorted to 1003, 1010, 1020. Their conditions 1, 2
  // and 3 against the owned 1 and 2 give open, open, closed.
  EXPECT_EQ(hub()->showSlots(), (std::vector<bool>{true, true, false}));
  auto* layout = hub()->m_layout.get();
  EXPECT_FALSE(shown(layout, "describ_node_1"));
  EXPECT_TRUE(shown(layout, "describ_node_3"));
  EXPECT_EQ(label(layout, "describ_label_3"), "Drossa");
  EXPECT_TRUE(layout->getControlButton("activity_btn_3")->isGrey());
  EXPECT_EQ(*store().getCacheNetData(std::string(rules::kHubCacheKey)), (json{"1003", "1010", "1020"}));

  // Greying does not stop the button from answering: the press on the closed slot gives a tip. The
  // three refusals come first because each leaves the hub on screen, whereas slot 1 leads away.
  press(layout, "activity_btn_3");
  frames(3);
  EXPECT_TRUE(tipShown("功能暂未开放!")) << "combiner 3 not owned";
  press(layout, "activity_btn_4");
  frames(3);
  EXPECT_EQ(root()->m_model->getName(), "game_activity.game_activity_tazzarin") << "an empty slot opens nothing";
  press(layout, "activity_btn_2");
  frames(3);
  EXPECT_TRUE(tipShown("当前等级不足!")) << "1010 wants level 15";
  press(layout, "activity_btn_1");
  frames(3);
  ASSERT_EQ(root()->m_model->getName(), "game_activity/game_activity_second_new_new");
  EXPECT_EQ(root()->m_model->m_params->data, (json{{"key", "1003"}}));

  // Rebuilt without parameters (a back with reload): the kept list gives the same slots.
  open("game_activity.game_activity_tazzarin");
  frames(3);
  ASSERT_TRUE(hub());
  EXPECT_EQ(hub()->showSlots(), (std::vector<bool>{true, true, false}));
  // A combiner gained meanwhile opens its slot at the next showing.
  store().setCombinerByJsonData(json{{"1", json::object()}, {"3", json::object()}});
  // Owned are now 1 and 3 but no longer 2, so slot 2 closes as slot 3 opens; showSlots works from
  // the store at each call.
  EXPECT_EQ(hub()->showSlots(), (std::vector<bool>{true, false, true}));
}

TEST_F(GalleryHubScreens, BackButtonsClearEveryActivityDot) {
  ctx->game_mark_data->updateTipsStatus("active_show", "1002", 1);
  // 9999 is in no active row, so it shows that leaving clears the whole active_show group and not
  // just the ids with a card.
  ctx->game_mark_data->updateTipsStatus("active_show", "9999", 1);
  open("game_activity.game_activity_scene");
  frames(3);
  press(gallery()->m_layout.get(), "back_btn");
  frames(3);
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("active_show", "1002"));
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("active_show", "9999"));
}

}  // namespace
}  // namespace game_test
