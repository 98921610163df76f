// The friends screen's message and recommendation pages over a stand-in root screen, with the
// replies the test gives: the requests each button sends (ids and flags, typed text raw), a
// reply replacing the page's data, the red points cleared and the scene told, the limits and
// the empty lists that send nothing, a failure that changes nothing, the card a row opens, and
// the search box kept, then rebuilt empty.
#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/friends/player_rows.h"
#include "game/game_mark_data.h"
#include "game/ui/friend/friend_commend/friend_commend.h"
#include "game/ui/friend/news_list/news_list.h"
#include "game/ui/friend/vitality_receive/vitality_receive.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace gifts = game::ui::friend_vitality_receive;
namespace requests = game::ui::friend_news_list;
namespace commend = game::ui::friend_friend_commend;

constexpr const char* kGifts = "friend.vitality_receive";
constexpr const char* kRequests = "friend.news_list";
constexpr const char* kCommend = "friend.friend_commend";

// Builds one message of the list that both the gift page and the request page read; `sort` decides
// which of them shows it. With a null isFriend the key is left out altogether, which the pages can
// tell from false.
json message(int id, const char* sort, const char* uid, const char* name, json isFriend = nullptr) {
  json m = {{"id", id}, {"sort", sort}, {"send_uid", uid}, {"send_name", name}, {"send_level", 10}};
  if (!isFriend.is_null()) m["is_friend"] = isFriend;
  return m;
}

// The two counts feed the gift page's label: 1 and 3 show as "1/3". Accepted equal to top means
// that the limit is reached.
json messageData(json messages, int accepted, int top) {
  return {{"messages", std::move(messages)}, {"accept_action_point", accepted}, {"accept_action_point_top", top}};
}

class FriendPagesTest : public LoginRoadFixture {
 protected:
  FriendPagesTest() {
    addScreen("friend_scene_stand_in", {});
    open("friend_scene_stand_in");
    frame();
  }
  // The cast is unchecked, so V must be the view type that belongs to `name`. at(0) throws when
  // the page is not open.
  template <class V>
  V& view(const char* name) {
    return static_cast<V&>(*instances(name).at(0)->m_view);
  }
  // Opens a page and answers its opening request with `data`.
  void openPage(const char* name, const char* key, const json& data) {
    // Requests left from earlier steps are dropped, so the check below sees the page's own opening
    // request.
    fake->pending.clear();
    open(name);
    // ASSERT macros need a function returning void and leave only this helper when they fail; the
    // calling test goes on to its next line.
    ASSERT_TRUE(pendingIs(key));
    reply(data);
    frames(2);
    ASSERT_EQ(instances(name).size(), 1u);
  }
  void toPage(const char* name, game::MsgKey msg, json data = nullptr) {
    root()->updateMsg(std::move(msg), std::move(data), name);
    frames(3);
  }
  std::string label(host::LayoutNode& layout, const char* name) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(layout.getMember(name));
    return l ? l->getString() : "<none>";
  }
  // Searches the whole running scene for a label with exactly this text, depth first, stopping at
  // the first hit. It looks at the text alone, not at whether the label is visible. Without a
  // running scene the answer is false.
  bool sceneShows(const std::string& text) {
    std::function<bool(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (auto* l = dynamic_cast<const engine::LabelTTF*>(&n); l && l->getString() == text) return true;
      for (const auto& child : n.getChildren()) {
        if (walk(*child)) return true;
      }
      return false;
    };
    engine::Scene* scene = eng.director.getRunningScene();
    return scene && walk(*scene);
  }
};

TEST_F(FriendPagesTest, AGiftAcceptedReplacesTheDataClearsTheRedPointAndTellsTheScene) {
  // The red point is lit and checked first; otherwise its being off after the reply would prove
  // nothing.
  ctx->game_mark_data->handleMainPageData({{"alerts", {{"friend_action_point", 1}}}});
  ASSERT_TRUE(ctx->game_mark_data->getTipsStatus("friend", "action"));
  // Ids 7 and 9 are gifts and 8 is a friend request, so the page shows two rows: row 0 is id 7 and
  // row 1 is id 9.
  const json first = messageData({message(7, "action_point", "10002", "铁壁", true), message(8, "add_friend", "10006", "钢铁之心"),
                                  message(9, "action_point", "10005", "星海先锋", false)},
                                 1, 3);
  openPage(kGifts, "friend_messages", first);
  auto& v = view<gifts::View>(kGifts);
  EXPECT_EQ(v.m_list->numberOfCells(), 2) << "the request is not a gift";
  EXPECT_EQ(label(*v.m_layout, "receive_count_label"), "1/3");
  EXPECT_TRUE(v.m_layout->getControlButton("yijianlingqu_btn")->isEnabled());

  // Row indexes count the gifts shown, not the messages received: row 1 must send id 9, where an
  // index into the raw list would send 8.
  tap(game::friends::pageRow(*v.m_list, 1)->getControlButton("present_btn"));
  frames(2);
  ASSERT_TRUE(pendingIs("friend_read_message"));
  EXPECT_EQ(param(pending(), "message_id"), "9");
  // A single gift goes by its id and accept-all by its flag. param() gives "<absent>" for a key
  // that was not sent, so both halves of that rule can be checked.
  EXPECT_EQ(param(pending(), "accept_all_point"), "<absent>");
  // The reply holds other messages than before: they replace the page's whole.
  reply(messageData({message(11, "action_point", "10010", "磐石", true)}, 2, 3));
  frames(3);
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("friend", "action"));
  EXPECT_EQ(got("friend_scene_stand_in got action_or_apply_over").size(), 1u);
  EXPECT_EQ(label(*v.m_layout, "receive_count_label"), "2/3");
  EXPECT_EQ(v.m_list->numberOfCells(), 1);
  EXPECT_EQ(label(*game::friends::pageRow(*v.m_list, 0), "player_name_label"), "磐石");
  EXPECT_TRUE(sceneShows("领取成功!"));

  // Accept-all below the limit sends; its failure changes nothing.
  tap(v.m_layout->getControlButton("yijianlingqu_btn"));
  frames(2);
  ASSERT_TRUE(pendingIs("friend_read_message"));
  EXPECT_EQ(param(pending(), "accept_all_point"), "1");
  EXPECT_EQ(param(pending(), "message_id"), "<absent>");
  fake->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_EQ(label(*v.m_layout, "receive_count_label"), "2/3");
  EXPECT_EQ(v.m_list->numberOfCells(), 1);
  // The journal was not cleared since the first answer, so one entry still means that the failed
  // request told the scene nothing.
  EXPECT_EQ(got("got action_or_apply_over").size(), 1u);
}

TEST_F(FriendPagesTest, AtTheLimitNeitherOneNorAllIsSentAndEachTipShows) {
  // Five of five accepted. Both buttons react with a tip of their own, and the check at the end
  // covers both taps, since nothing else here sends a request.
  openPage(kGifts, "friend_messages", messageData({message(1, "action_point", "10002", "铁壁", true)}, 5, 5));
  auto& v = view<gifts::View>(kGifts);
  tap(game::friends::pageRow(*v.m_list, 0)->getControlButton("present_btn"));
  frames(2);
  EXPECT_TRUE(sceneShows("领取次数已达到上限!"));
  tap(v.m_layout->getControlButton("yijianlingqu_btn"));
  frames(2);
  EXPECT_TRUE(sceneShows("领取完毕！"));
  EXPECT_TRUE(fake->pending.empty());
}

TEST_F(FriendPagesTest, AGiftRowOpensTheCardItsIsFriendSaysAndARemovalDropsTheSender) {
  openPage(kGifts, "friend_messages",
           messageData({message(1, "action_point", "10002", "铁壁", true), message(2, "action_point", "10005", "星海先锋", false),
                        message(3, "action_point", "10007", "夜枭"), message(4, "add_friend", "10002", "铁壁")},
                       0, 5));
  struct Case {
    int row;
    const char* opens;  // nullptr: none
  };
  // Row 0 has is_friend true and opens the friend card, row 1 has false and opens the stranger's
  // card, row 2 lacks the key and opens neither.
  for (const Case& c : {Case{0, "friend.detail_pop"}, Case{1, "friend.vip_pop"}, Case{2, nullptr}}) {
    SCOPED_TRACE(c.row);
    toPage(kGifts, "rowTouched", c.row);
    for (const char* card : {"friend.detail_pop", "friend.vip_pop"}) {
      const bool open = c.opens && std::string(card) == c.opens;
      ASSERT_EQ(instances(card).size(), open ? 1u : 0u) << card;
      if (!open) continue;
      const json params = instances(card)[0]->m_model->m_params->data;
      EXPECT_EQ(params["tag"], "vitality_receive");
      // The ids were given as 1, 2, 3 in row order, so row 0 must hand over id 1 and row 1 id 2.
      EXPECT_EQ(params["data"]["id"], c.row + 1);
      // The card is closed before the next row, whose check expects no card but its own.
      instances(card)[0]->closeView();
      frames(2);
    }
  }
  // The removal confirmed on the friend card: every message of that sender goes, requests too.
  toPage(kGifts, "deleteFriendOver", "10002");
  auto& m = static_cast<gifts::Model&>(*instances(kGifts)[0]->m_model);
  // Sender 10002 has ids 1 and 4, a gift and a request. Both go, which leaves ids 2 and 3; these
  // are both gifts, so the table shows two rows as well.
  EXPECT_EQ(m.data()["messages"].size(), 2u);
  EXPECT_EQ(view<gifts::View>(kGifts).m_list->numberOfCells(), 2);
  EXPECT_TRUE(fake->pending.empty());
}

TEST_F(FriendPagesTest, RequestsAreAnsweredOneOrAllAndOnlyAnAgreementNamesTheSender) {
  ctx->game_mark_data->handleMainPageData({{"alerts", {{"friend_apply", 1}}}});
  // Only the two add_friend messages become rows: row 0 is id 3 and row 1 is id 5. The gift
  // between them takes no row.
  const json waiting = messageData({message(3, "add_friend", "10006", "钢铁之心"), message(4, "action_point", "10002", "铁壁", true),
                                    message(5, "add_friend", "10007", "夜枭")},
                                   0, 5);
  openPage(kRequests, "friend_messages", waiting);
  auto& v = view<requests::View>(kRequests);
  ASSERT_EQ(v.m_list->numberOfCells(), 2);
  EXPECT_TRUE(v.m_layout->getControlButton("all_agree_btn")->isEnabled());

  // What one button press must send and show. A value of "<absent>" in params demands that the key
  // is not sent at all.
  struct Case {
    const char* name;
    std::function<void()> press;
    std::map<std::string, std::string> params;
    const char* tip;  // nullptr: none
  };
  // The presses are lambdas because the rows are looked up when pressed: each answer refills the
  // table, so a button taken beforehand could belong to an old row.
  const Case cases[] = {
      {"agree one", [&] { tap(game::friends::pageRow(*v.m_list, 1)->getControlButton("agree_btn")); },
       {{"agree_friend", "1"}, {"message_id", "5"}, {"all_friend", "<absent>"}}, "您已成功添加夜枭为好友!"},
      {"refuse one", [&] { tap(game::friends::pageRow(*v.m_list, 0)->getControlButton("disagree_btn")); },
       {{"agree_friend", "0"}, {"message_id", "3"}, {"all_friend", "<absent>"}}, nullptr},
      {"agree all", [&] { tap(v.m_layout->getControlButton("all_agree_btn")); },
       {{"agree_friend", "1"}, {"all_friend", "1"}, {"message_id", "<absent>"}}, nullptr},
      {"refuse all", [&] { tap(v.m_layout->getControlButton("all_disagree_btn")); },
       {{"agree_friend", "0"}, {"all_friend", "1"}, {"message_id", "<absent>"}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count of one further down belongs to this answer alone.
    journal.clear();
    // The previous answer moved the rows one row down; a plain reload brings the short list
    // back within its view.
    v.m_list->reloadData();
    c.press();
    frames(2);
    ASSERT_TRUE(pendingIs("friend_read_message"));
    for (const auto& [name, value] : c.params) EXPECT_EQ(param(pending(), name), value) << name;
    reply(waiting);  // the same requests again, so the next case finds its rows
    frames(4);
    EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("friend", "apply"));
    EXPECT_EQ(got("got action_or_apply_over").size(), 1u);
    // Checks that no tip but the expected one shows. For a case without a tip both names are
    // looked for, so refusals and the answers to all must stay silent.
    for (const char* tip : {"您已成功添加夜枭为好友!", "您已成功添加钢铁之心为好友!"}) {
      if (!c.tip || std::string(tip) != c.tip) EXPECT_FALSE(sceneShows(tip)) << tip;
    }
    if (c.tip) EXPECT_TRUE(sceneShows(c.tip));
    for (int i = 0; i < 180; ++i) frame();  // the tip floats away
    // The answer has put the red point out. It is lit again here, so the next case can show that
    // its own answer clears it.
    ctx->game_mark_data->handleMainPageData({{"alerts", {{"friend_apply", 1}}}});
  }
  // A row opens the stranger's card with the request.
  toPage(kRequests, "rowTouched", 0);
  ASSERT_EQ(instances("friend.vip_pop").size(), 1u);
  EXPECT_EQ(instances("friend.vip_pop")[0]->m_model->m_params->data["tag"], "news_list");
}

TEST_F(FriendPagesTest, WithoutRequestsTheAllButtonsAreOffAndSendNothing) {
  // The only message is a gift, so the request page is empty although the reply was not.
  openPage(kRequests, "friend_messages", messageData({message(4, "action_point", "10002", "铁壁", true)}, 0, 5));
  auto& v = view<requests::View>(kRequests);
  EXPECT_EQ(v.m_list->numberOfCells(), 0);
  EXPECT_FALSE(v.m_layout->getControlButton("all_agree_btn")->isEnabled());
  EXPECT_FALSE(v.m_layout->getControlButton("all_disagree_btn")->isEnabled());
  // The buttons are off, so the messages are sent to the page directly. This shows that the
  // handlers themselves send nothing for an empty list and do not rely on the buttons' state.
  toPage(kRequests, requests::kAgreeAll);
  toPage(kRequests, requests::kRefuseAll);
  EXPECT_TRUE(fake->pending.empty());
}

TEST_F(FriendPagesTest, SearchRefreshAndRequestsOnTheRecommendations) {
  // Recommendations wrap each player in a "user" object, unlike the flat messages of the other two
  // pages.
  auto entry = [](const char* uid, const char* name) { return json{{"user", {{"uid", uid}, {"name", name}, {"level", 9}}}}; };
  // Player 10008 is listed twice, at rows 0 and 2, for the removal tested below.
  const json recommended = {{"recommend_friends", {entry("10008", "雷霆战将"), entry("10005", "星海先锋"), entry("10008", "雷霆战将"),
                                                   entry("10009", "银翼")}}};
  openPage(kCommend, "friend_recommend", recommended);
  auto& v = view<commend::View>(kCommend);
  ASSERT_EQ(v.m_list->numberOfCells(), 4);
  ASSERT_TRUE(v.m_box);
  EXPECT_EQ(v.m_box->getMaxLength(), 20);

  // An empty box: the tip, nothing sent.
  tap(v.m_layout->getControlButton("search_btn"));
  frames(2);
  EXPECT_TRUE(sceneShows("请输入正确的信息!"));
  EXPECT_TRUE(fake->pending.empty());
  // Typed text goes raw (the request layer encodes it); the found list replaces the page's.
  v.m_box->setText("10 0&9");
  tap(v.m_layout->getControlButton("search_btn"));
  frames(2);
  ASSERT_TRUE(pendingIs("friend_search"));
  EXPECT_EQ(pending().params["target_id"], "10 0&9");
  reply({{"user", json::array()}});
  frames(3);
  EXPECT_EQ(v.m_list->numberOfCells(), 0);
  EXPECT_EQ(v.searchText(), "10 0&9") << "a search keeps the text";
  // A failed refresh changes nothing; a refresh replaces the data and empties the box.
  tap(v.m_layout->getControlButton("refresh_btn"));
  frames(2);
  ASSERT_TRUE(pendingIs("friend_recommend"));
  // A failed refresh must leave the typed text alone; only the successful reply after it empties
  // the box.
  fake->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_EQ(v.searchText(), "10 0&9");
  tap(v.m_layout->getControlButton("refresh_btn"));
  frames(2);
  reply(recommended);
  frames(3);
  EXPECT_EQ(v.m_list->numberOfCells(), 4);
  EXPECT_EQ(v.searchText(), "");
  // A row's request for a player listed twice drops both entries.
  tap(game::friends::pageRow(*v.m_list, 2)->getControlButton("present_btn"));
  frames(2);
  ASSERT_TRUE(pendingIs("friend_apply_friend"));
  EXPECT_EQ(param(pending(), "target_id"), "10008");
  reply(json::object());
  frames(4);
  EXPECT_EQ(v.m_list->numberOfCells(), 2);
  // The stranger's card reports its request with the uid; the box holding text is rebuilt empty.
  v.m_box->setText("abc");
  // Kept to compare with the page's box afterwards: a new box must take its place, not the same
  // one with its text cleared.
  auto oldBox = v.m_box;
  // The uid comes as a number here while the list holds it as the string "10005"; the entry must
  // still be found and dropped, which leaves only 10009.
  toPage(kCommend, "applyFriendSuccess", {{"uid", 10005}});
  EXPECT_EQ(v.m_list->numberOfCells(), 1);
  EXPECT_NE(v.m_box, oldBox);
  EXPECT_EQ(v.searchText(), "");
  EXPECT_EQ(label(*game::friends::pageRow(*v.m_list, 0), "player_name_label"), "银翼");
  toPage(kCommend, "rowTouched", 0);
  ASSERT_EQ(instances("friend.vip_pop").size(), 1u);
  const json params = instances("friend.vip_pop")[0]->m_model->m_params->data;
  EXPECT_EQ(params["tag"], "friend_commend");
  EXPECT_EQ(params["data"]["uid"], "10009");
}

}  // namespace
}  // namespace game_test
