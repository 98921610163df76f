// The mail scene's pops over a recording request layer: the list and the mail pop replace each
// other, even tags go back without a request, one read waits at a time and its reply becomes the
// list; the activation-code pop sends the entry exactly as typed.
#include <gtest/gtest.h>

#include "game/shared/util.h"
#include "game/ui/game_activity/fuli_activity_pop/game_fuli_subui_activation/game_fuli_subui_activation.h"
#include "game/ui/sign_page/mail_scene/mail_scene.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

namespace ms = game::ui::sign_page_mail_scene;
namespace list_pop = game::ui::sign_page_mail_scene_mail_pop1;
namespace mail_pop = game::ui::sign_page_mail_scene_mail_pop2;
namespace code = game::ui::game_activity_fuli_activity_pop_game_fuli_subui_activation;
constexpr const char* kScene = "sign_page/mail_scene";
constexpr const char* kCodes = "game_activity/fuli_activity_pop/game_fuli_subui_activation";

// Only mail 11 carries gifts, so it alone takes the haveNode side of the mail pop; 12 and 13 have
// an empty gift array and take the noNode side. Tests that count rows or open a row by position
// depend on this order.
json mails() {
  return {{"messages",
           {{{"id", 11}, {"title", "礼包"}, {"content", "收下"}, {"gift", {{4, 0, 100}, {5, 0, 5}}}, {"send_name", "sys"}},
            {{"id", 12}, {"title", "通知"}, {"content", "维护"}, {"gift", json::array()}, {"send_name", "sys"}},
            {{"id", 13}, {"title", "问候"}, {"content", "你好"}, {"gift", json::array()}, {"send_name", "铁壁"}}}}};
}

// The fixture registers the screens the scene can lead to, plays the server through the recorded
// requests, and finds the open pops by instance. The helpers look a pop up again on each call, so
// a test sees a pop that was replaced between two steps.
class MailScreens : public ShopFixture {
 protected:
  // The town is registered too, because the close buttons lead there and the tests then read its
  // name from the root.
  MailScreens() {
    writeBitmapFont("font/comm_literal.fnt");
    addScreen("global_pop", popSpec());
    addScreen("game_main_scene", {});
  }
  // The scene asks for its messages when opened, and this helper plays the server's reply. It
  // insists on exactly one pending request, so nothing may be left unanswered from an earlier
  // step. A failed ASSERT leaves only this helper, not the test, so the tests check list() or
  // mail() again before using them.
  void openScene(const json& data) {
    open(kScene);
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "notify.messages");
    requests->answer(json{{"status", "0"}, {"data", data}}.dump());
    // The reward frames, after the scene change that released the unused ones.
    for (int q = 1; q <= 6; ++q) addFrame("frame1_" + std::to_string(q) + ".png", 100, 100);
    for (const char* f : {"icon_quorath_money.png", "icon_taikongquan.png"}) addFrame(f, 80, 80);
    frames(4);
  }
  // Null means the list pop is not open, which the tests use as their check for closed. The raw
  // pointer is borrowed from the pop's m_view, so fetch it again after frames have run instead of
  // keeping it.
  list_pop::View* list() {
    auto l = instances(ms::kListPop);
    return l.empty() ? nullptr : dynamic_cast<list_pop::View*>(l.front()->m_view.get());
  }
  mail_pop::View* mail() {
    auto l = instances(ms::kMailPop);
    return l.empty() ? nullptr : dynamic_cast<mail_pop::View*>(l.front()->m_view.get());
  }
  // -1 means there is no list pop or no table in it, which keeps a closed list apart from an open
  // list with 0 rows.
  int rows() { return list() && list()->m_list ? list()->m_list->numberOfCells() : -1; }
  // Rows count from 1 as in the scene, table cells from 0: look(2) taps cell 1, which is mail 12
  // in the sample. The frames after the tap give the list time to close and the mail to open.
  void look(int row) {
    ASSERT_TRUE(list() && list()->m_list);
    tap(list()->m_list->cellAtIndex(row - 1));
    frames(4);
  }
};

TEST_F(MailScreens, TheListAndTheMailPopReplaceEachOther) {
  openScene(mails());
  EXPECT_EQ(root()->m_model->getName(), kScene);
  ASSERT_TRUE(list());
  EXPECT_EQ(rows(), 3);
  look(1);
  EXPECT_FALSE(list()) << "the list closes before the mail opens";
  ASSERT_TRUE(mail());
  EXPECT_EQ(label(mail()->m_layout.get(), "title_title"), "礼包");
  EXPECT_TRUE(shown(mail()->m_layout.get(), "haveNode"));
  EXPECT_FALSE(shown(mail()->m_layout.get(), "noNode"));
  EXPECT_EQ(label(mail()->m_layout.get(), "textHave"), "收下");
  // Mail 11 has two gift entries and each one adds an icon and a name: 2 x 2 = 4 children.
  EXPECT_EQ(mail()->m_layout->getMember("reward_node")->getChildrenCount(), 4u) << "two icons, two names";
  // Back by an even tag: the same list, no request.
  press(mail()->m_layout.get(), "btn_cancel");
  frames(4);
  EXPECT_FALSE(mail());
  EXPECT_EQ(rows(), 3);
  EXPECT_TRUE(requests->pending.empty());
  look(2);
  ASSERT_TRUE(mail());
  EXPECT_FALSE(shown(mail()->m_layout.get(), "haveNode"));
  EXPECT_TRUE(shown(mail()->m_layout.get(), "noNode"));
  EXPECT_EQ(label(mail()->m_layout.get(), "textNo"), "维护");
  // A mail without gifts is read by its one button.
  press(mail()->m_layout.get(), "btn_confirmNo");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "the mail without gifts is read";
  EXPECT_EQ(method(requests->pending[0]), "notify.read");
  // The request names the mail by its own id, 12, and not by the row it was opened from, 2.
  EXPECT_EQ(requests->pending[0].params, (json{{"message_id", 12}}));
}

TEST_F(MailScreens, AReadWaitsOnceAndItsReplyIsTheNewList) {
  // The email mark is raised first, because it starts at 0 and the check after the reply would
  // otherwise hold without anything having lowered it.
  ctx->game_mark_data->updateTipsStatus("email", nullptr, json(3));
  openScene(mails());
  look(1);
  press(mail()->m_layout.get(), "btn_confirmHave");
  // The second press comes while the first read is unanswered and must not add a request.
  press(mail()->m_layout.get(), "btn_confirmHave");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "one read in flight";
  EXPECT_EQ(method(requests->pending[0]), "notify.read");
  EXPECT_EQ(requests->pending[0].params, (json{{"message_id", 11}}));
  // The reply is the full list without mail 11, plus a reward object beside the messages. Mails 12
  // and 13 remain, so the list must show 2 rows.
  json after = mails();
  after["messages"].erase(after["messages"].begin());
  after["reward"] = {{"money", 100}, {"coin", 5}};
  requests->answer(json{{"status", "0"}, {"data", after}}.dump());
  frames(4);
  EXPECT_FALSE(mail());
  EXPECT_EQ(rows(), 2) << "the mail read is gone, the rows renumbered";
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("email"));
  // Row 1 now has to open mail 12, which was row 2 before the read. A position kept from the old
  // list would open the wrong mail here.
  look(1);
  EXPECT_EQ(label(mail()->m_layout.get(), "title_title"), "通知") << "position 1 is the first mail shown now";
}

TEST_F(MailScreens, AFailedReadKeepsTheMailOpen) {
  openScene(mails());
  look(1);
  press(mail()->m_layout.get(), "btn_confirmHave");
  frames(2);
  requests->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_TRUE(mail());
  EXPECT_FALSE(list());
  press(mail()->m_layout.get(), "btn_confirmHave");
  frames(2);
  // A count of 1 proves that the failure ended the wait; if the read still counted as in flight,
  // this press would be dropped as in the test above.
  EXPECT_EQ(requests->pending.size(), 1u) << "the read can be sent again";
}

TEST_F(MailScreens, NoMessagesIsAnEmptyListAndCloseLeadsToTheTown) {
  // The reply is a success whose data has no messages key at all, which must read as an empty list
  // and not as an error.
  openScene({{"other", 1}});
  ASSERT_TRUE(list());
  EXPECT_EQ(rows(), 0);
  press(list()->m_layout.get(), "btn_close");
  frames(4);
  EXPECT_EQ(root()->m_model->getName(), "game_main_scene");
}

// The scene's own 返回 stands above both pops: a touch on it, with the list or a mail open,
// leads to the town.
TEST_F(MailScreens, TheScenesCloseLeadsToTheTownOverEitherPop) {
  // The second pass starts from the town the first one ended in, so the scene is opened anew and
  // sends its request again.
  for (const bool mailOpen : {false, true}) {
    SCOPED_TRACE(mailOpen ? "a mail open" : "the list open");
    openScene(mails());
    ASSERT_EQ(root()->m_model->getName(), kScene);
    if (mailOpen) {
      look(1);
      ASSERT_TRUE(mail());
    }
    // This is the root's own view, not a pop's: closeBtn is looked up in the scene's layout, while
    // the list has its own btn_close.
    auto scene = dynamic_cast<ms::View*>(root()->m_view.get());
    ASSERT_TRUE(scene && scene->m_layout);
    press(scene->m_layout.get(), "closeBtn");
    frames(4);
    EXPECT_EQ(root()->m_model->getName(), "game_main_scene");
  }
}

// ---- Activation codes ---------------------------------------------------------------------

class CodeScreen : public ShopFixture {
 protected:
  // The code table is added to the toolkit's configs before they are written, so the pop finds
  // code "1", the one the success reply names.
  CodeScreen() {
    json tables = toolkitConfigs();
    tables["code"] = {{"1", {{"name", "新手礼包"}, {"reward", {{4, 0, 100}}}}}};
    writeConfigs(tables);
    addFrame("youxiang_bg_textbox.png", 60, 40);
    addScreen("global_pop", popSpec());
  }
  // Opening the pop sends code.index. Answering it here leaves nothing pending, so the counts in
  // the tests concern code.use_code alone.
  void openPop() {
    open(kCodes);
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "code.index");
    requests->answer(json{{"status", "0"}, {"data", {{"codes", json::array()}}}}.dump());
    frames(3);
  }
  code::View* view() {
    auto l = instances(kCodes);
    return l.empty() ? nullptr : dynamic_cast<code::View*>(l.front()->m_view.get());
  }
  code::Control* control() {
    auto l = instances(kCodes);
    return l.empty() ? nullptr : dynamic_cast<code::Control*>(l.front().get());
  }
  // The tap comes first so that the edit box is the one being edited when the text arrives.
  void typeCode(const std::string& text) {
    ASSERT_TRUE(view() && view()->m_edit);
    tap(view()->m_edit);
    view()->m_edit->insertText(text);
  }
  // The message goes straight to the control without a button press, so the test covers what the
  // control does with the entry.
  void use() {
    auto c = control();
    ASSERT_TRUE(c);
    c->updateMsg(5);
    frames(2);
  }
};

TEST_F(CodeScreen, TheEntryGoesExactlyAsTyped) {
  // The entry of three spaces shows that nothing is trimmed: it counts as typed text and is sent,
  // unlike the empty entry in the next test.
  for (const std::string typed : {"ab c-1", "   ", "新兵 礼包", "A-B-C"}) {
    SCOPED_TRACE(typed);
    openPop();
    typeCode(typed);
    use();
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "code.use_code");
    EXPECT_EQ(requests->pending[0].params, (json{{"code", typed}})) << "raw: the request layer encodes it";
    // The success reply closes the pop, which lets the next pass open a fresh one with an empty
    // entry.
    requests->answer(json{{"status", "0"}, {"data", {{"codes", {"1"}}, {"reward", {{"money", 100}}}}}}.dump());
    frames(4);
    EXPECT_FALSE(view()) << "a success closes the pop";
  }
}

TEST_F(CodeScreen, EmptyIsIgnoredAndARefusalKeepsTheEntry) {
  openPop();
  use();
  EXPECT_TRUE(requests->pending.empty()) << "nothing typed: nothing sent";
  typeCode("USED-1");
  use();
  use();
  ASSERT_EQ(requests->pending.size(), 1u) << "one use waits at a time";
  requests->fail(game::kNetServerFailure);
  frames(3);
  ASSERT_TRUE(view()) << "refused: the pop stays";
  EXPECT_EQ(view()->m_edit->getText(), "USED-1");
  // The text is kept in two places, the edit box and the control's m_entry, and a refusal must
  // leave both alone.
  EXPECT_EQ(control()->m_entry, "USED-1");
  use();
  ASSERT_EQ(requests->pending.size(), 1u) << "the same text again";
  EXPECT_EQ(requests->pending[0].params, (json{{"code", "USED-1"}}));
}

TEST_F(CodeScreen, TheEntryHoldsTwentyCharacters) {
  openPop();
  // Twenty characters plus two more are typed and the last two are cut. The limit counts
  // characters, not bytes: these twenty take 60 bytes in UTF-8.
  typeCode("一二三四五六七八九十一二三四五六七八九十多余");
  EXPECT_EQ(control()->m_entry, "一二三四五六七八九十一二三四五六七八九十");
}

// Here a space becomes "+" and a line feed becomes CR LF before encoding, while buildParamText
// writes a space as %20. The two encoders are not interchangeable.
TEST(UrlEncode, TheFormTheCodesOnceUsed) {
  EXPECT_EQ(game::util::url_encode("ab c-1"), "ab+c%2D1");
  EXPECT_EQ(game::util::url_encode("a\nb"), "a%0D%0Ab");
  EXPECT_EQ(game::util::url_encode("   "), "+++");
}

}  // namespace
}  // namespace game_test
