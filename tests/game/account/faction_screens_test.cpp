// The faction and character screens: faction choice with the opener's server and account, the
// heroes of the faction's row, names drawn and typed, the player's creation, the post-login
// download with its retry and where it leads, the story played once per run, and the empty
// forwarding scene.
#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/render/sprite.h"
#include "game/account/random_name.h"
#include "game/game_url_config.h"
#include "game/ui/create_camp/create_character/create_character.h"
#include "game/ui/new_character/new_character.h"
#include "host/anim/qx_anim_node.h"
#include "tests/game/account/account_fixture.h"

namespace game_test {
namespace {

namespace character = game::ui::create_camp_create_character;
namespace newchar = game::ui::new_character;

// A hero is found in three steps: the role picks a start_camp row, its card id picks a
// character_detail row, and the character_id there picks the name in character_info. Card1 is the
// left hero, card2 the leader and card3 the right one. For role 1 the leader is card 1010,
// character 1, "雷霆". Card 9999 in row 2 has no detail row, which gives the test its missing
// leader.
const json kTables = {
    {"start_camp", {{"1", {{"card1", 1030}, {"card2", 1010}, {"card3", 1050},
                           {"card1_des", "左"}, {"card2_des", "中"}, {"card3_des", "右"}}},
                    {"2", {{"card1", 1040}, {"card2", 9999}, {"card3", 1060},
                           {"card1_des", "a"}, {"card2_des", "b"}, {"card3_des", "c"}}}}},
    {"character_detail", {{"1010", {{"character_id", 1}, {"animation", "leitingzhe"}}},
                          {"1030", {{"character_id", 3}, {"animation", "yingyan"}}},
                          {"1050", {{"character_id", 5}, {"animation", "fenglei"}}},
                          {"1040", {{"character_id", 4}, {"animation", "tiebi"}}},
                          {"1060", {{"character_id", 6}, {"animation", "paohuo"}}}}},
    {"character_info", {{"1", {{"name", "雷霆"}}}, {"3", {{"name", "暗影"}}}, {"5", {{"name", "寒冰"}}},
                        {"4", {{"name", "烈焰"}}}, {"6", {{"name", "疾风"}}}}},
    {"random_first_name", {{"1", "赵"}, {"2", "钱"}, {"3", "孙"}}},
    {"random_last_name", {{"1", "铁心"}, {"2", "钢羽"}, {"3", "雷鸣"}}},
};
// What a faction screen is opened with; it has to hand both values on unchanged along with the
// chosen role.
const json kOpener = {{"server", "1"}, {"account", "acc-9"}};

class FactionScreensTest : public AccountFixture {
 protected:
  // Sets up the context the fixture starts with. A test that calls freshContext() has to write the
  // tables, and add the screens it needs, again.
  FactionScreensTest() {
    writeConfigs(kTables);
    addScreen("game_main_scene", {});
    addScreen("battle", {});
  }
  // Finds the layout of whichever character screen is the root. The two view types are unrelated
  // here, so each is tried in turn; on another root, such as a faction screen, the result is null.
  std::shared_ptr<host::LayoutNode> layout() {
    if (auto* v = dynamic_cast<character::View*>(root()->m_view.get())) return v->m_layout;
    if (auto* v = dynamic_cast<newchar::View*>(root()->m_view.get())) return v->m_layout;
    return nullptr;
  }
  using AccountFixture::press;
  // Taps a button by its member name, then runs two ticks so that the handler's effects are
  // visible. It works only on the two screens layout() knows. Without the using line above, this
  // overload would hide the inherited ones, and press(alert, "onOkCall") would not compile.
  void press(const std::string& member) {
    tap(layout()->getControlButton(member));
    steps(2);
  }
  // Answers the post-login download with a minimal state of nine slots per list. The ASSERT leaves
  // only this helper, not the calling test, so after a failure the caller's own checks still run.
  void answerCardsOpen() {
    ASSERT_TRUE(pendingIs("cards_open"));
    const json nine = json::array({"0", "0", "0", "0", "0", "0", "0", "0", "0"});
    reply({{"assistant", nine}, {"alignment", nine}, {"equip_pos", json::object()}, {"leader_card_id", ""},
           {"assis_active", json::array({false, false, false, false, false, false, false, false, false})}});
    steps(3);
  }
  std::string labelText(const std::string& name) { return layout()->getLabelTTF(name)->getString(); }
};

TEST_F(FactionScreensTest, TheFactionScreensPassTheirOpenersServerAndAccount) {
  struct Case {
    const char* faction;
    const char* callback;
    const char* next;
    int role;
  };
  // Both faction screens with both buttons: the button decides the role, the screen decides which
  // character screen follows.
  for (const Case& c : {Case{"create_camp", "m_lumeni_btn", "create_camp.create_character", 1},
                        Case{"create_camp", "m_kruskad_btn", "create_camp.create_character", 2},
                        Case{"new_camp", "m_lumeni_btn", "new_character", 1},
                        Case{"new_camp", "m_kruskad_btn", "new_character", 2}}) {
    SCOPED_TRACE(std::string(c.faction) + " " + c.callback);
    // Each case starts from a new context, so the back stack and the story flag of the case before
    // can't affect it.
    freshContext();
    writeConfigs(kTables);
    ctx->QuorathIsShow = true;  // no story in the way
    open(c.faction, game::makeParams(kOpener));
    steps(2);
    ASSERT_EQ(rootName(), c.faction);
    auto* base = root()->m_view.get();
    std::shared_ptr<host::LayoutNode> l;
    // layout() does not know the faction views, so the layout is looked for among the direct
    // children of the view's root node.
    for (auto& child : base->getRootView()->getChildren()) {
      if (auto found = std::dynamic_pointer_cast<host::LayoutNode>(child)) l = found;
    }
    ASSERT_TRUE(l);
    tap(l->getControlButton(c.callback));
    steps(3);
    EXPECT_EQ(rootName(), c.next);
    // The whole object is compared, so an extra or a renamed parameter fails as well as a lost
    // one.
    EXPECT_EQ(rootParams(), json({{"role", c.role}, {"server", "1"}, {"account", "acc-9"}}));
    // The faction screen must be on the back stack, or cancel on the character screen would have
    // nowhere to return to.
    EXPECT_EQ(backStack().front(), c.faction);
  }
}

TEST_F(FactionScreensTest, TheCharacterScreenShowsTheFactionsHeroes) {
  open("create_camp.create_character", game::makeParams({{"role", 1}, {"server", "1"}, {"account", "a"}}));
  steps(2);
  // Only the leader's name gets the captain suffix; the left hero's name below comes without one.
  EXPECT_EQ(labelText("leader_name"), "雷霆(队长)");
  EXPECT_EQ(labelText("left_name"), "暗影");
  EXPECT_EQ(labelText("right_introduce"), "右");
  for (const char* node : {"left_node", "leader_node", "right_node"}) {
    auto holder = layout()->getMember(node);
    ASSERT_EQ(holder->getChildrenCount(), 1u) << node;
    auto figure = std::dynamic_pointer_cast<host::SortNode>(holder->getChildren()[0]);
    ASSERT_TRUE(figure) << node;
    // Anchored at the middle of the bottom edge, so figures of different heights stand on the same
    // line.
    EXPECT_EQ(figure->getAnchorPoint(), (engine::Vec2{0.5f, 0}));
  }
  // Role 2's leader is missing from character_detail: its labels stay empty, no figure.
  open("create_camp.create_character", game::makeParams({{"role", 2}}));
  steps(2);
  EXPECT_EQ(labelText("leader_name"), "");
  // The introduction is read from the start_camp row itself, so "b" shows even though the leader's
  // card has no detail row.
  EXPECT_EQ(labelText("leader_introduce"), "b");
  EXPECT_EQ(layout()->getMember("leader_node")->getChildrenCount(), 0u);
  // One missing card does not stop the others: card 1040 still leads to character 4 and its name.
  EXPECT_EQ(labelText("left_name"), "烈焰");
  // A role without a row: everything empty.
  open("create_camp.create_character", game::makeParams({{"role", 3}}));
  steps(2);
  EXPECT_EQ(labelText("left_name"), "");
  EXPECT_EQ(layout()->getMember("left_node")->getChildrenCount(), 0u);
}

TEST_F(FactionScreensTest, CreationSendsTheNameToSendThenDownloadsAndOpensTheTown) {
  // Emptied first, so that the value checked later can only come from the create_user reply.
  ctx->game_url->USER_TOKEN = "";
  open("create_camp.create_character", game::makeParams({{"role", 1}, {"server", "1"}, {"account", "acc-9"}}));
  steps(2);
  auto& view = static_cast<character::View&>(*root()->m_view);
  auto& model = static_cast<character::Model&>(*root()->m_model);
  ASSERT_TRUE(view.m_nameBox);
  EXPECT_EQ(view.m_nameBox->getPlaceHolder(), model.m_name) << "the drawn name shows as the placeholder";
  EXPECT_EQ(view.m_nameBox->getMaxLength(), 10);
  // Typed, then a new draw: the drawn name is sent, though the box still shows the typed one.
  type(*view.m_nameBox, "我的 名&");
  steps(2);
  EXPECT_EQ(model.m_name, "我的 名&");
  press("m_random_btn");
  // Copied, not referenced, because the request is compared with the name as it was at this draw.
  const std::string drawn = model.m_name;
  // Certain, not just likely: the tables can produce nine names and the typed one is not among
  // them.
  EXPECT_NE(drawn, "我的 名&");
  EXPECT_EQ(view.m_nameBox->getText(), "我的 名&");
  press("m_ok_btn");
  ASSERT_TRUE(pendingIs("create_user"));
  // The opener's "server" goes out as "server_name", and the name is the model's, not the text
  // still in the box.
  EXPECT_EQ(pending().params, json({{"account", "acc-9"}, {"server_name", "1"}, {"role", 1}, {"show_name", drawn}}));
  // A failure keeps the screen; asking again works.
  fake->fail(game::kNetServerFailure);
  steps(2);
  EXPECT_EQ(rootName(), "create_camp.create_character");
  press("m_ok_btn");
  reply({{"uid", "30007"}});
  steps(3);
  // The new player's uid becomes the token before the download is answered, so it is kept even
  // though that download fails next.
  EXPECT_EQ(ctx->game_url->USER_TOKEN, "30007");
  // The download fails first: the alert retries it.
  ASSERT_TRUE(pendingIs("cards_open"));
  fake->fail(game::kNetTransportFailure);
  steps(3);
  auto alert = alerts();
  ASSERT_EQ(alert.size(), 1u);
  EXPECT_EQ(alertData(alert[0]), json({{"text", "数据获取失败"}, {"ok_text", "确定"}}));
  press(alert[0], "onOkCall");
  steps(2);
  // The helper first requires a pending cards_open, which is what shows that the alert's button
  // asked again.
  answerCardsOpen();
  // This road ends in the town; the animated character screen below ends in the first battle.
  EXPECT_EQ(rootName(), "game_main_scene");
}

TEST_F(FactionScreensTest, TheAnimatedCharacterScreenLeadsToTheFirstBattle) {
  for (int role : {1, 2}) {
    SCOPED_TRACE(role);
    freshContext();
    writeConfigs(kTables);
    addScreen("battle", {});
    addScreen("new_camp_stand_in", {});
    open("new_character", game::makeParams({{"role", role}, {"server", "1"}, {"account", "acc-9"}}));
    steps(2);
    auto& view = static_cast<newchar::View&>(*root()->m_view);
    ASSERT_TRUE(view.m_nameBox);
    // Here the random name is real text in the box, not a placeholder as on the other character
    // screen, so it is what gets sent if left alone.
    const std::string first = view.m_nameBox->getText();
    EXPECT_FALSE(first.empty()) << "the box starts with a random name";
    EXPECT_FALSE(view.m_introduce) << "no image before the frame's first section ends";
    steps(60);
    ASSERT_TRUE(view.m_introduce);
    // Sprites made from the same file share one cached texture, so equal pointers mean the same
    // picture.
    EXPECT_EQ(view.m_introduce->getTexture(),
              engine::Sprite::create(role == 1 ? "new_camp/lumeni_des.png" : "new_camp/kruskad_des.png")->getTexture());
    EXPECT_EQ(view.m_centre->isFlipX(), role == 1);
    EXPECT_EQ(view.m_centre->getPositionY(), role == 1 ? 130 : 300);
    steps(120);
    EXPECT_EQ(view.m_introduce->getOpacity(), 255) << "faded in";
    // Editing empties the box; the name sent is the box's text.
    view.m_nameBox->beginEditing();
    EXPECT_EQ(view.m_nameBox->getText(), "");
    view.m_nameBox->insertText("钢羽");
    // Ends the editing begun above, so that the OK button finds the box with its final text.
    view.m_nameBox->finish();
    press("m_ok_btn");
    ASSERT_TRUE(pendingIs("create_user"));
    EXPECT_EQ(param(pending(), "show_name"), "钢羽");
    // The role is a number in the request; param() gives it as text, hence the conversion.
    EXPECT_EQ(param(pending(), "role"), std::to_string(role));
    reply({{"uid", "30008"}});
    steps(3);
    answerCardsOpen();
    EXPECT_EQ(rootName(), "battle");
    EXPECT_EQ(rootParams(), json({{"battle_type", 1}, {"stage_name", "短兵相接"}}));
  }
}

TEST_F(FactionScreensTest, TheStoryPlaysOncePerRunAndCancelGoesBack) {
  addScreen("pops/quorath_story", popSpec());
  open("new_camp", game::makeParams(kOpener));
  steps(2);
  EXPECT_EQ(instances("pops/quorath_story").size(), 1u);
  EXPECT_TRUE(ctx->QuorathIsShow);
  // Closed so that the count after the second opening would show only a newly opened story.
  instances("pops/quorath_story")[0]->closeView();
  // Opened in the same context on purpose: the flag lives there, so a fresh context would play the
  // story again.
  open("new_camp", game::makeParams(kOpener));
  steps(2);
  EXPECT_TRUE(instances("pops/quorath_story").empty()) << "not a second time in the run";
  // Character screen, then back to the faction screen.
  open("new_character", game::makeParams({{"role", 1}}));
  steps(2);
  press("m_cancel_btn");
  steps(2);
  EXPECT_EQ(rootName(), "new_camp");
}

TEST_F(FactionScreensTest, TheFirstSceneAsksForAScreenThatDoesNotExist) {
  open("first_scene");
  steps(3);
  EXPECT_EQ(rootName(), "first_scene");
  // Exactly one line: the scene asks once and does not repeat the request on each tick.
  EXPECT_EQ(log.count("not find login.game_login_scene"), 1);
}

}  // namespace
}  // namespace game_test
