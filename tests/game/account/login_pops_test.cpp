// The login screen's manual pops: the login and register pops (their boxes, the checks before
// a request, the request with the password in its body only, the reply sent on and the account
// remembered), and the naming pop (random names, typed names, both buttons sending).
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "game/account/random_name.h"
#include "game/ui/game_login_scene/login_pop/login_pop.h"
#include "game/ui/game_login_scene/register_pop/register_pop.h"
#include "game/ui/game_login_scene/user_rename/user_rename.h"
#include "tests/game/account/account_fixture.h"

namespace game_test {
namespace {

namespace login_pop = game::ui::game_login_scene_login_pop;
namespace register_pop = game::ui::game_login_scene_register_pop;
namespace rename_pop = game::ui::game_login_scene_user_rename;

// Each id both opens a pop and finds its running instance. The cases hold them as plain pointers,
// so they are compared through std::string, by content.
constexpr const char* kLoginPop = "game_login_scene.login_pop";
constexpr const char* kRegisterPop = "game_login_scene.register_pop";
constexpr const char* kRenamePop = "game_login_scene.user_rename";

// A reply to login or registration with one server. Its content only has to reach the host screen
// unchanged.
const json kServerList = {{"server_list", {{{"server", "1"}, {"domain", "http://g:1"}, {"uid", ""}}}},
                          {"current_server", "1"}};

class LoginPopsTest : public AccountFixture {
 protected:
  // These three need the pop to be open, as popView() does not check for a missing one, and the
  // type must belong to the id, as the cast is unchecked. The references end with the pop.
  login_pop::View& loginView() { return popView<login_pop::View>(kLoginPop); }
  register_pop::View& registerView() { return popView<register_pop::View>(kRegisterPop); }
  rename_pop::View& renameView() { return popView<rename_pop::View>(kRenamePop); }
  // The preference file as the store wrote it.
  std::string storedPrefs() { return engine::readWholeFile(eng.prefs.path()).value_or(""); }
};

TEST_F(LoginPopsTest, TheBoxesFollowTheirTable) {
  openOverHost(kLoginPop);
  // The host is already the root, so the second pop opens over the same screen and both sets of
  // boxes exist at once.
  openOverHost(kRegisterPop);
  struct Case {
    const char* what;
    std::shared_ptr<host::EditBox> box;
    int maxLength;
    std::string placeholder;
    bool password;
  };
  const std::vector<Case> cases = {
      {"login account", loginView().m_nameBox, 20, "请输入账号", false},
      {"login password", loginView().m_pwdBox, 8, "请输入密码", true},
      {"register account", registerView().m_nameBox, 20, "6-20位字母数字", false},
      {"register password", registerView().m_pwdBox1, 8, "", true},
      {"register repeat", registerView().m_pwdBox2, 8, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.box);
    EXPECT_EQ(c.box->getMaxLength(), c.maxLength);
    EXPECT_EQ(c.box->getPlaceHolder(), c.placeholder);
    EXPECT_EQ(c.box->getInputFlag() == host::EditBoxInputFlag::Password, c.password);
    // The limit counts characters, not bytes; a password shows dots only.
    type(*c.box, std::string(25, 'a') + "汉字");
    // The 25 letters alone exceed both limits, so exactly maxLength of them remain: 20 for an
    // account, 8 for a password. The two Chinese characters no longer fit.
    EXPECT_EQ(c.box->getText(), std::string(c.maxLength, 'a'));
    // Compares two booleans: the letter must be absent from the shown text exactly when the box is
    // a password box.
    EXPECT_EQ(c.box->shownText().find('a') == std::string::npos, c.password);
  }
  EXPECT_EQ(loginView().m_pwdBox->placeholderLabel()->getFontName(), "GillSans");
  EXPECT_EQ(loginView().m_nameBox->placeholderLabel()->getFontSize(), 14);
  // The loop left this box full at 20 characters, so nothing more could be typed without emptying
  // it.
  loginView().m_nameBox->setText("");
  type(*loginView().m_nameBox, "指挥官一二三四五六七八九十一二三四五六七八九");
  // 22 characters were typed and 20 remain. At three bytes each in UTF-8 that is 60 bytes, so a
  // limit counted in bytes would have cut far earlier.
  EXPECT_EQ(loginView().m_nameBox->getText(), "指挥官一二三四五六七八九十一二三四五六七");
}

TEST_F(LoginPopsTest, LoginAndRegisterCheckTheirInputBeforeAnyRequest) {
  struct Case {
    const char* what;
    const char* pop;
    std::string account, pwd1, pwd2;
    const char* tip;
  };
  // One row for each way the input can be incomplete. The login rows leave pwd2 empty because that
  // pop has a single password box. The two pops word their tips differently.
  const std::vector<Case> cases = {
      {"login without an account", kLoginPop, "", "pw", "", "请输入正确的信息"},
      {"login without a password", kLoginPop, "amy", "", "", "请输入正确的信息"},
      {"register without an account", kRegisterPop, "", "pw", "pw", "请填写正确的信息"},
      {"register without a password", kRegisterPop, "amy", "", "", "请填写正确的信息"},
      {"register with a mismatch", kRegisterPop, "amy", "pw1", "pw2", "请填写正确的信息"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshContext();
    // The fixture's constructor added "host" to the first context only, so each new context needs
    // it again.
    addScreen("host", {});
    openOverHost(c.pop);
    std::shared_ptr<host::LayoutNode> layout;
    if (std::string(c.pop) == kLoginPop) {
      loginView().m_nameBox->setText(c.account);
      loginView().m_pwdBox->setText(c.pwd1);
      layout = loginView().m_layout;
    } else {
      registerView().m_nameBox->setText(c.account);
      registerView().m_pwdBox1->setText(c.pwd1);
      registerView().m_pwdBox2->setText(c.pwd2);
      EXPECT_FALSE(registerView().isValid());
      layout = registerView().m_layout;
    }
    // Tag 2 is the confirm button in both layouts and tag 1 the close button, as the failed login
    // test uses it.
    pressTag(layout, 2);
    EXPECT_TRUE(fake->pending.empty()) << "nothing is sent";
    EXPECT_TRUE(shows(c.tip));
    // A rejected input must not cost the player the pop and what was typed into it.
    EXPECT_TRUE(popControl(c.pop)) << "the pop stays";
  }
}

TEST_F(LoginPopsTest, ASuccessSendsTheReplyOnRemembersTheAccountAndCloses) {
  struct Case {
    const char* pop;
    // The name of the message that carries the reply to the host screen.
    const char* key;
    const char* method;  // in the URL
  };
  for (const Case& c : {Case{kLoginPop, "login_user", "method=login&"},
                        Case{kRegisterPop, "register_user", "method=register&"}}) {
    SCOPED_TRACE(c.pop);
    freshContext();
    addScreen("host", {});
    // The journal outlives the context, so without this the second pass could read messages of the
    // first.
    journal.clear();
    openOverHost(c.pop);
    std::shared_ptr<host::LayoutNode> layout;
    if (std::string(c.pop) == kLoginPop) {
      loginView().m_nameBox->setText("amy");
      // The & would split a query string, so this password shows whether the value is passed on
      // raw in the parameters.
      loginView().m_pwdBox->setText("s3cret&1");
      layout = loginView().m_layout;
    } else {
      registerView().m_nameBox->setText("amy");
      registerView().m_pwdBox1->setText("s3cret&1");
      registerView().m_pwdBox2->setText("s3cret&1");
      layout = registerView().m_layout;
    }
    pressTag(layout, 2);
    ASSERT_EQ(fake->pending.size(), 1u);
    const auto& sent = pending();
    // The closing & in the searched text makes the whole value match, not just its beginning.
    EXPECT_NE(sent.url.find(c.method), std::string::npos);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.params, json({{"passwd", "s3cret&1"}, {"account", "amy"}})) << "raw: the layer encodes";
    // Only the part before the & is searched for, so a percent-encoded copy of the password would
    // be found too.
    EXPECT_EQ(sent.url.find("s3cret"), std::string::npos) << "the password never goes into the URL";

    reply(kServerList);
    steps(3);
    // Expects a single message holding the entire reply under "data", with the account and
    // password as typed.
    EXPECT_EQ(hostGot(c.key), std::vector<std::string>{"host got " + std::string(c.key) + " " +
                                                       json({{"data", kServerList}, {"account", "amy"}, {"passwd", "s3cret&1"}}).dump()})
        << "the login screen makes the account's player with its password";
    EXPECT_EQ(eng.prefs.getStringForKey("user_name"), "amy");
    // Reads the file itself, because the getter above could answer from memory before anything had
    // been written.
    const std::string file = storedPrefs();
    EXPECT_NE(file.find("amy"), std::string::npos) << "flushed at once";
    EXPECT_EQ(file.find("s3cret"), std::string::npos) << "no password is stored";
    EXPECT_FALSE(popControl(c.pop)) << "closed after the reply";
  }

  // The next login pop opens with the account of the last success.
  openOverHost(kLoginPop);
  // The last success was the registration, so this also shows that both pops remember the account
  // under the same key.
  EXPECT_EQ(loginView().m_nameBox->getText(), "amy");
  EXPECT_EQ(loginView().m_pwdBox->getText(), "");
}

TEST_F(LoginPopsTest, AFailedRequestKeepsThePopAndItsInputs) {
  openOverHost(kLoginPop);
  loginView().m_nameBox->setText("amy");
  loginView().m_pwdBox->setText("wrong");
  pressTag(loginView().m_layout, 2);
  fake->fail(game::kNetServerFailure);
  steps(3);
  ASSERT_TRUE(popControl(kLoginPop));
  // The boxes keep both values, so the player can correct one and confirm again.
  EXPECT_EQ(loginView().getNameAndPwd(), (std::pair<std::string, std::string>{"amy", "wrong"}));
  EXPECT_TRUE(hostGot("login_user").empty());
  // The account is remembered only on success; a refused one leaves the preference empty.
  EXPECT_EQ(eng.prefs.getStringForKey("user_name"), "");
  // Confirming again asks again; the close button closes.
  pressTag(loginView().m_layout, 2);
  // The failed request is no longer pending, so a count of one is the new request and not the old.
  EXPECT_EQ(fake->pending.size(), 1u);
  // Closing works even while that second request is still unanswered.
  pressTag(loginView().m_layout, 1);
  EXPECT_FALSE(popControl(kLoginPop));
}

TEST_F(LoginPopsTest, RandomNamesTakeOneTextOfEachTableAndAnEmptyTableGivesNothing) {
  struct Case {
    const char* what;
    json first, last;
    std::vector<std::string> possible;
  };
  // The tables come both as objects and as arrays, since either form has to be readable. With one
  // table empty the name is the other table's text alone; with both empty it is one empty string.
  const std::vector<Case> cases = {
      {"both tables", {{"1", "赵"}, {"2", "钱"}}, json::array({"铁心"}), {"赵铁心", "钱铁心"}},
      {"no first names", json::object(), {{"1", "铁心"}, {"2", "钢羽"}}, {"铁心", "钢羽"}},
      {"no last names", json::array({"赵"}), json::object(), {"赵"}},
      {"both empty", json::object(), json::array(), {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fixed seed makes the draws the same on each run, so the test can't fail by chance.
    game::RandomNames names(7);
    auto first = game::RandomNames::texts(&c.first);
    auto last = game::RandomNames::texts(&c.last);
    std::set<std::string> seen;
    // At most two names are possible in a case, so 40 draws are plenty to meet both.
    for (int i = 0; i < 40; ++i) seen.insert(names.draw(first, last));
    // Equal sets check both directions: each possible name turns up, and nothing else does.
    EXPECT_EQ(seen, std::set<std::string>(c.possible.begin(), c.possible.end()));
  }
  // Tables are read by position: numeric keys in numeric order, numbers as text.
  const json byKey = {{"10", "c"}, {"2", "b"}, {"1", 7}};
  // Sorted as strings the keys would run 1, 10, 2 and give "7", "c", "b"; by number they run 1, 2,
  // 10.
  EXPECT_EQ(game::RandomNames::texts(&byKey), (std::vector<std::string>{"7", "b", "c"}));
}

TEST_F(LoginPopsTest, TwoNamesDrawnAtOnceDiffer) {
  // One generator for the run, seeded once: draws in the same second are independent.
  writeConfigs({{"random_first_name", {{"1", "赵"}, {"2", "钱"}, {"3", "孙"}, {"4", "李"}}},
                {"random_last_name", {{"1", "铁心"}, {"2", "钢羽"}, {"3", "雷鸣"}, {"4", "飞星"}}}});
  std::set<std::string> names;
  // Generators seeded anew from the same second would give eight equal names. Repeats are allowed
  // among the 16 combinations, so the check asks only for more than one distinct name.
  for (int i = 0; i < 8; ++i) names.insert(game::randomNames(*ctx).draw(*ctx));
  EXPECT_GT(names.size(), 1u);
}

TEST_F(LoginPopsTest, TheNamingPopSendsTheShownOrTypedNameFromEitherButton) {
  // With one entry in each table the random name is certain to be "赵铁心".
  writeConfigs({{"random_first_name", {{"1", "赵"}}}, {"random_last_name", {{"1", "铁心"}}}});
  for (int button : {1, 2}) {
    SCOPED_TRACE(button);
    // Both passes share one context, so the journal is emptied to let the single hasName below
    // count for this button only.
    journal.clear();
    openOverHost(kRenamePop);
    // The view goes away when the pop closes, so this reference and the layout taken from it are
    // used only before the reply.
    auto& view = renameView();
    ASSERT_TRUE(view.m_edit);
    EXPECT_EQ(view.m_edit->getText(), "赵铁心");
    // Dark red marks a name that was drawn; the next test sees it turn black once the player
    // types.
    EXPECT_EQ(view.m_edit->textLabel()->getColor(), (engine::Color3B{139, 0, 0}));
    EXPECT_EQ(view.m_edit->getMaxLength(), 7);
    auto& layout = view.m_layout;
    // The close button and the OK button both send the shown name, raw.
    std::string method = button == 1 ? "closeFunc" : "okFunc";
    std::shared_ptr<host::ControlButton> b =
        layout->getControlButton(button == 1 ? "m_close_btn" : "m_ok_btn");
    tap(b);
    steps(2);
    ASSERT_EQ(fake->pending.size(), 1u) << method;
    EXPECT_EQ(param(pending(), "show_name"), "赵铁心");
    EXPECT_NE(pending().url.find("method=user.rename"), std::string::npos);
    // An empty object is enough: success itself makes the pop report hasName and close.
    reply(json::object());
    steps(3);
    EXPECT_EQ(hostGot("hasName").size(), 1u);
    EXPECT_FALSE(popControl(kRenamePop));
  }
}

TEST_F(LoginPopsTest, ATypedNameIsSentAndAnErasedOneDoesNothing) {
  writeConfigs({{"random_first_name", {{"1", "赵"}}}, {"random_last_name", {{"1", "铁心"}}}});
  openOverHost(kRenamePop);
  auto& view = renameView();
  // Clears the drawn name first, or the typed text would be added to it.
  view.m_edit->setText("");
  type(*view.m_edit, "雷霆");
  steps(2);
  EXPECT_EQ(view.m_edit->textLabel()->getColor(), (engine::Color3B{0, 0, 0})) << "black once typed";
  // The model follows the box after a tick, and the name in the request is the same text.
  EXPECT_EQ(static_cast<rename_pop::Model&>(*popControl(kRenamePop)->m_model).m_name, "雷霆");

  // Erased to "": neither button sends.
  view.m_edit->deleteBackward();
  // Each call removes one whole character, not a byte, so two calls empty the two-character name.
  view.m_edit->deleteBackward();
  steps(2);
  tap(view.m_layout->getControlButton("m_ok_btn"));
  // With no name the close button does not close the pop either, so the player can't leave without
  // one.
  tap(view.m_layout->getControlButton("m_close_btn"));
  steps(3);
  EXPECT_TRUE(fake->pending.empty());
  ASSERT_TRUE(popControl(kRenamePop));

  // A refused name shows nothing and keeps the pop; confirming again asks again.
  type(*view.m_edit, "雷霆");
  steps(2);
  tap(view.m_layout->getControlButton("m_ok_btn"));
  steps(2);
  ASSERT_EQ(fake->pending.size(), 1u);
  EXPECT_EQ(param(pending(), "show_name"), "雷霆");
  fake->fail(game::kNetServerFailure);
  steps(3);
  ASSERT_TRUE(popControl(kRenamePop));
  EXPECT_TRUE(hostGot("hasName").empty());
  tap(view.m_layout->getControlButton("m_ok_btn"));
  steps(2);
  // One again, because the refused request has left the list.
  EXPECT_EQ(fake->pending.size(), 1u);
}

}  // namespace
}  // namespace game_test
