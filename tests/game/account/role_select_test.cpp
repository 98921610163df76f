// The portrait gallery: its rules (order, button, bonus figures, selection rows) and the
// screen (opening on the server's record with the town's picture behind, tapping, selecting,
// activating with its animation, going back).
#include <gtest/gtest.h>

#include "engine/render/render_texture.h"

#include "engine/render/sprite.h"
#include "game/account/portrait_gallery.h"
#include "game/game_url_config.h"
#include "game/ui/game_role_select/game_role_select.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/table_view.h"
#include "tests/game/account/account_fixture.h"

namespace game_test {
namespace {

namespace rules = game::portraits;
namespace gallery = game::ui::game_role_select;
using rules::ButtonAction;
using rules::ButtonLook;

// Four portraits; 2 has no selection bonus at all; 7 lacks a record entry; 9 has no picture.
const json kTable = {
    {"1", {{"name", "新兵"}, {"icon", "1"}, {"anim", "portrait_1"}, {"story", "s1"}, {"get_target_story", "g1"},
           {"add_effection", {{1, 20}, {4, 200}}},
           {"select_effection1", {{16, 2}, {17, 9}}}, {"select_effection1_career", 1},
           {"select_effection2", json::array()}, {"select_effection2_career", 2},
           {"select_effection3", {{1, 30}}}, {"select_effection3_career", 0}}},
    {"2", {{"name", "雷霆"}, {"icon", "2"}, {"anim", "portrait_2"}, {"story", "s2"}, {"get_target_story", "g2"},
           {"add_effection", {{2, 20}, {3, 20}}},
           {"select_effection1", json::array()}, {"select_effection1_career", 1}}},
    {"7", {{"name", "暗影"}, {"icon", "4"}, {"anim", "portrait_4"}, {"story", "s7"}, {"get_target_story", "g7"},
           {"add_effection", {{1, 30}, {1, 5}}}}},
    {"9", {{"name", "烈焰"}, {"icon", "no_such_picture"}, {"anim", "portrait_5"}, {"story", "s9"}, {"get_target_story", "拥有烈焰后可激活"},
           {"add_effection", {{4, 50}}}}},
};
const json kStatus = {{"1", 2}, {"2", 1}, {"9", 0}};

TEST(PortraitRules, OrderButtonFiguresAndRows) {
  // State 2, then 1, then 0 (a portrait the record lacks is locked); ids as numbers within one.
  EXPECT_EQ(rules::sorted(kTable, kStatus), (std::vector<std::string>{"1", "2", "7", "9"}));
  const json moreTable = {{"10", {}}, {"9", {}}, {"2", {}}, {"1", {}}};
  EXPECT_EQ(rules::sorted(moreTable, {{"10", 2}, {"9", 2}, {"2", 0}}), (std::vector<std::string>{"9", "10", "1", "2"}));
  EXPECT_EQ(rules::activatedCount({{"1", 2}, {"2", 2}, {"3", 1}}), 2);

  struct Case {
    int state;
    bool current;
    ButtonLook look;
  };
  const std::vector<Case> buttons = {
      {2, true, {"已选用", false, false, false, ButtonAction::none}},
      {2, false, {"选  用", true, false, false, ButtonAction::select}},
      {1, true, {"激  活", true, false, true, ButtonAction::activate}},
      {1, false, {"激  活", true, false, true, ButtonAction::activate}},
      {0, false, {"激  活", false, true, false, ButtonAction::none}},
  };
  for (const Case& c : buttons) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.current);
    EXPECT_EQ(rules::buttonLook(c.state, c.current), c.look);
  }

  // Totals over the activated portraits (only 1), and the selected portrait's own amounts.
  using F = rules::AttrFigures;
  EXPECT_EQ(rules::activationFigures(kTable, kStatus, "7"), (std::array<F, 4>{F{20, 35}, F{0, 0}, F{0, 0}, F{200, 0}}));
  EXPECT_EQ(rules::activationFigures(kTable, {{"1", 2}, {"2", 2}}, "2"),
            (std::array<F, 4>{F{20, 0}, F{20, 20}, F{20, 20}, F{200, 0}}));

  // Selection rows: non-empty lists with a profession, the first pair only.
  const auto texts = rules::selectionTexts(kTable["1"]);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("增加所有", 0), 0u);
  EXPECT_NE(texts[0].find("2"), std::string::npos);
  EXPECT_EQ(texts[0].find("9"), std::string::npos) << "only the first pair";
  EXPECT_TRUE(rules::selectionTexts(kTable["2"]).empty());
}

class RoleSelectTest : public AccountFixture {
 protected:
  RoleSelectTest() {
    writeConfigs({{"role_head_icon", kTable}});
    ctx->game_url->LOGIC_URL = "http://game.test";
    eng.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  }
  void openGallery(json status = kStatus, json head = 1, engine::NodePtr picture = nullptr) {
    setStatus({{"head_icon", head}});
    open("host");
    auto params = game::makeParams();
    snapshot = picture ? std::move(picture) : engine::Sprite::create("card_portrait/card_portrait_1.png");
    snapshotAlive = snapshot;
    params->nodes["screenShoot"] = std::move(snapshot);
    open("game_role_select", std::move(params));
    ASSERT_TRUE(pendingIs("user_get_head_status"));
    reply({{"head_status", status}});
    steps(3);
    ASSERT_EQ(rootName(), "game_role_select");
  }
  gallery::View& view() { return static_cast<gallery::View&>(*root()->m_view); }
  gallery::Model& model() { return static_cast<gallery::Model&>(*root()->m_model); }
  std::string label(const std::string& name) { return view().m_layout->getLabelTTF(name)->getString(); }
  bool visible(const std::string& name) { return view().m_layout->getMember(name)->isVisible(); }
  // The cell's layout of the sorted place.
  std::shared_ptr<host::LayoutNode> cell(int index) {
    auto c = view().m_list->cellAtIndex(index);
    return c ? std::dynamic_pointer_cast<host::LayoutNode>(c->getChildByTag(1)) : nullptr;
  }
  std::shared_ptr<engine::Node> snapshot;
  std::weak_ptr<engine::Node> snapshotAlive;
};

TEST_F(RoleSelectTest, OpensOnTheCurrentPortraitWithTheTownBehind) {
  openGallery();
  EXPECT_FALSE(snapshotAlive.expired());
  EXPECT_EQ(snapshotAlive.lock()->getParent(), view().getRootView().get()) << "the picture sits behind the layout";
  EXPECT_EQ(model().m_selected, "1");
  EXPECT_EQ(label("btn_text"), "已选用");
  EXPECT_FALSE(view().m_layout->getControlButton("btn_select")->isEnabled());
  EXPECT_EQ(label("role_active_count"), "1/4");
  EXPECT_EQ(label("get_detail_label"), "s1");
  EXPECT_FALSE(visible("get_detail_1"));
  // Selection rows: one shown, the rest hidden.
  EXPECT_TRUE(visible("effection_node_1"));
  EXPECT_FALSE(visible("effection_node_2"));
  EXPECT_FALSE(visible("effection_node_4"));
  // Activated: the total hidden, the plus amount at 60 % of the row.
  EXPECT_FALSE(visible("active_property_value_1_1"));
  EXPECT_EQ(label("active_property_value_2_1"), "+20");
  EXPECT_EQ(view().m_layout->getMember("active_property_value_2_1")->getPositionX(),
            view().m_layout->getMember("active_property_node_1")->getContentSize().width * 0.6f);
  EXPECT_EQ(label("total_property_value_4"), "200");
  // The list: four cells per page, names by state, the selected cell marked, black pictures.
  ASSERT_TRUE(view().m_list);
  EXPECT_EQ(view().m_list->numberOfCells(), 4);
  EXPECT_EQ(view().m_list->getTouchPriority(), 0);
  EXPECT_EQ(cell(0)->getLabelTTF("name_label")->getString(), "新兵");
  EXPECT_EQ(cell(1)->getLabelTTF("name_label")->getString(), "雷霆(可激活)");
  EXPECT_EQ(cell(2)->getLabelTTF("name_label")->getString(), "暗影(未激活)");
  EXPECT_TRUE(cell(0)->getMember("selected_bg")->isVisible());
  EXPECT_FALSE(cell(1)->getMember("selected_bg")->isVisible());
  auto picture = [&](int i) {
    return std::dynamic_pointer_cast<engine::Sprite>(cell(i)->getMember("card_total_icon")->getChildByTag(2));
  };
  EXPECT_EQ(picture(0)->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(picture(1)->getColor(), (engine::Color3B{0, 0, 0}));
  // A missing picture falls back to the hadrune portrait.
  EXPECT_EQ(picture(3)->getTexture(), engine::Sprite::create("card_portrait/card_portrait_hadrune.png")->getTexture());
}

// The town's picture, a rendering of the whole window, lies exactly over the window behind
// the gallery: no part of the town shows beside it.
TEST_F(RoleSelectTest, TheTownsRenderedPictureCoversTheWindowBehindTheGallery) {
  openGallery(kStatus, 1, engine::RenderTexture::create(960, 640));
  auto picture = std::dynamic_pointer_cast<engine::RenderTexture>(snapshotAlive.lock());
  ASSERT_TRUE(picture && picture->getSprite());
  const engine::Sprite& drawn = *picture->getSprite();
  const engine::Rect at = drawn.getParent()->nodeToWorldTransform().applyRect(drawn.boundingBox());
  EXPECT_EQ(at, (engine::Rect{{0, 0}, {960, 640}}));
}

TEST_F(RoleSelectTest, TapsSelectAndTheButtonFollowsTheState) {
  openGallery();
  // A locked portrait: its condition, a greyed untouchable button, both figures.
  tap(view().m_list->cellAtIndex(2));
  steps(2);
  EXPECT_EQ(model().m_selected, "7");
  EXPECT_EQ(label("get_detail_label"), "g7");
  EXPECT_TRUE(visible("get_detail_1"));
  EXPECT_FALSE(view().m_layout->getControlButton("btn_select")->isEnabled());
  EXPECT_TRUE(view().m_layout->getMember("btn_node")->isGrey());
  EXPECT_TRUE(visible("active_property_value_1_1"));
  EXPECT_EQ(label("active_property_value_1_1"), "20");
  EXPECT_EQ(label("active_property_value_2_1"), "+35");
  EXPECT_FALSE(visible("effection_node_1")) << "no selection bonus";
  pressTag(view().m_layout, 30);
  EXPECT_TRUE(fake->pending.empty()) << "a locked portrait does nothing";
  EXPECT_TRUE(cell(2)->getMember("selected_bg")->isVisible());

  // An activatable one glows; activation sends it, plays over its cell, then refreshes.
  tap(view().m_list->cellAtIndex(1));
  steps(2);
  EXPECT_EQ(label("btn_text"), "激  活");
  EXPECT_FALSE(view().m_layout->getMember("btn_node")->isGrey());
  EXPECT_TRUE(view().m_layout->getMember("btn_node")->getChildByTag(1000)) << "the glow";
  pressTag(view().m_layout, 30);
  ASSERT_TRUE(pendingIs("user_active_head"));
  EXPECT_EQ(param(pending(), "icon_id"), "2");
  reply({{"head_status", {{"1", 2}, {"2", 2}, {"9", 0}}}});
  steps(2);
  ASSERT_TRUE(view().m_activation);
  EXPECT_EQ(label("role_active_count"), "1/4") << "the refresh waits for the animation";
  steps(120);
  EXPECT_FALSE(view().m_activation);
  EXPECT_EQ(label("role_active_count"), "2/4");
  EXPECT_EQ(label("btn_text"), "选  用");
  EXPECT_EQ(label("total_property_value_2"), "20");
  EXPECT_EQ(cell(1)->getLabelTTF("name_label")->getString(), "雷霆") << "now among the activated";

  // Selecting it: the button turns to "已选用", the order stays.
  pressTag(view().m_layout, 30);
  ASSERT_TRUE(pendingIs("user_set_head"));
  EXPECT_EQ(param(pending(), "icon_id"), "2");
  setStatus({{"head_icon", 2}});
  reply(json::object());
  steps(2);
  EXPECT_EQ(label("btn_text"), "已选用");
  EXPECT_EQ(model().m_sorted, (std::vector<std::string>{"1", "2", "7", "9"}));
}

TEST_F(RoleSelectTest, AFailedRecordBuildsNothingAndFreesThePicture) {
  open("host");
  auto params = game::makeParams();
  std::weak_ptr<engine::Node> alive;
  {
    auto picture = engine::Sprite::create("card_portrait/card_portrait_1.png");
    alive = picture;
    params->nodes["screenShoot"] = picture;
  }
  open("game_role_select", std::move(params));
  ASSERT_TRUE(pendingIs("user_get_head_status"));
  fake->fail(game::kNetServerFailure);
  steps(3);
  EXPECT_EQ(rootName(), "host");
  EXPECT_TRUE(alive.expired()) << "nobody holds the picture any more";
}

TEST_F(RoleSelectTest, BackReturnsToTheOpener) {
  openGallery();
  pressTag(view().m_layout, 99999);
  steps(3);
  EXPECT_EQ(rootName(), "host");
}

}  // namespace
}  // namespace game_test
