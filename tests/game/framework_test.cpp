// The screen framework: opening, messages, pop-up registry, back stack, timers, teardown.
#include <gtest/gtest.h>

#include <optional>

#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

// Gives these tests a suite name of their own. GoogleTest builds a new fixture for each test, so
// no screen or registry entry made through it is carried over in its members.
class FrameworkTest : public GameFixture {};

// No frame runs between open and the checks, so all that is checked here has to happen
// synchronously inside the call.
TEST_F(FrameworkTest, OpeningAScreenWithoutDataBuildsItInsideTheCall) {
  addScreen("scene_a", {});
  open("scene_a");
  ASSERT_TRUE(root());
  EXPECT_EQ(root()->m_model->getName(), "scene_a");
  // The model's onEnter ran before the control existed; m_control is set after create.
  EXPECT_EQ(got("model.onEnter"), Strings{"model.onEnter scene_a (no control)"});
  EXPECT_EQ(root()->m_model->m_control.lock(), root());
  // The first full screen made the one scene with its two layers, and nothing went on the back
  // stack.
  ASSERT_TRUE(fw().static_scene);
  ASSERT_EQ(fw().static_scene->getChildrenCount(), 2u);
  EXPECT_EQ(fw().static_scene->getChildren()[0], fw().static_normalLayer);
  EXPECT_EQ(fw().static_scene->getChildren()[1], fw().static_frontLayer);
  EXPECT_EQ(fw().static_normalLayer->getChildren().at(0), root()->getRootWin());
  EXPECT_TRUE(backStack().empty());
  EXPECT_EQ(log.count("new ================== TestControl"), 1);
}

// A model that names no source of its own (no onCreate) still builds its control: the screen
// opens, with no data.
class SourcelessModel : public game::dataBase {
 public:
  RC_CLASS_NAME(SourcelessModel);
};

TEST_F(FrameworkTest, AModelWithoutASourceOfItsOwnStillOpensItsScreen) {
  // The factories capture this pointer and a copy of spec. Both stay valid when the factories run
  // later, while a reference to spec would dangle after its pass of the loop.
  Journal* j = &journal;
  // The full scene comes first because the pop-up of the second pass needs a root screen to be
  // attached to.
  for (const bool pop : {false, true}) {
    SCOPED_TRACE(pop ? "pop-up" : "full scene");
    const std::string name = pop ? "sourceless_pop" : "sourceless_scene";
    ScreenSpec spec;
    spec.pop = pop;
    // The entry is registered by hand so that the model can be a SourcelessModel; control and view
    // are the usual test classes. The view factory names its return type because its two branches
    // return different types.
    ctx->framework.registry.add(
        name, game::ScreenFactory{[] { return game::newObject<SourcelessModel>(); },
                                  [j, spec] { return game::newObject<TestControl>(j, spec); },
                                  [j, spec]() -> std::shared_ptr<game::viewBase> {
                                    if (spec.pop) return game::newObject<TestPopView>(j, spec);
                                    return game::newObject<TestSceneView>(j, spec);
                                  }});
    open(name);
    frame();
    const bool opened = pop ? !instances(name).empty() : root() && root()->m_model->getName() == name;
    ASSERT_TRUE(opened);
    game::ControlPtr c = pop ? instances(name)[0] : root();
    // A missing source leaves the data pointer null; the screen does not get an empty table.
    EXPECT_FALSE(c->m_model->m_data);
  }
}

// An unknown name neither throws nor creates a root; the log line is the sole trace.
TEST_F(FrameworkTest, AMissingScreenOnlyLogs) {
  open("no_such_screen");
  EXPECT_FALSE(root());
  EXPECT_EQ(log.count("-------------- not find no_such_screen"), 1);
}

// Messages are queued from four places during creation, and the letters show the order in which
// those places run: the control's onCreate (a, b), the view's enter (c), then onEnter (d). One is
// delivered per tick, so four frames empty the queue.
TEST_F(FrameworkTest, MessagesQueuedDuringCreationArriveOnePerTickOldestFirst) {
  ScreenSpec spec;
  spec.onCreateMsgs = {"a", "b"};
  spec.viewEnterMsgs = {"c"};
  spec.onEnterMsgs = {"d"};
  addScreen("scene_a", spec);
  open("scene_a");
  EXPECT_TRUE(got(" got ").empty()) << "nothing is delivered inside openView";
  frame();
  EXPECT_EQ(got(" got "), Strings{"scene_a got a"});
  frame();
  frame();
  frame();
  EXPECT_EQ(got(" got "), (Strings{"scene_a got a", "scene_a got b", "scene_a got c",
                                   "scene_a got d"}));
  // A message sent to oneself during a tick waits for a later tick.
  root()->updateMsg(7, json{{"x", 1}});
  // Still four lines, so updateMsg has only queued the message; the next frame delivers it
  // together with its payload.
  EXPECT_EQ(got(" got ").size(), 4u);
  frame();
  EXPECT_EQ(got(" got ").back(), "scene_a got 7 {\"x\":1}");
}

// Instances of one name are numbered from 1 in the order of opening. A lookup without a number
// asks whether any instance is there.
TEST_F(FrameworkTest, APopUpOpenedTwiceIsRegisteredUnderAliases) {
  addScreen("scene_a", {});
  ScreenSpec pop;
  pop.pop = true;
  pop.closeOn = "close_me";
  addScreen("global_pop", pop);
  open("scene_a");
  open("global_pop");
  open("global_pop");
  auto win = root()->getRootWin();
  EXPECT_EQ(win->getChildrenCount(), 2u) << "both are shown";
  EXPECT_TRUE(root()->hasChild("global_pop"));
  EXPECT_TRUE(root()->hasChild("global_pop", 1));
  EXPECT_TRUE(root()->hasChild("global_pop", 2));
  EXPECT_FALSE(root()->hasChild("global_pop", 3));

  // By name without alias every instance gets the message; with an alias only that one.
  root()->updateMsg("hello", nullptr, "global_pop");
  root()->updateMsg("only_two", nullptr, "global_pop", 2);
  // Alias 5 does not exist, so this message is lost without reaching another instance.
  root()->updateMsg("lost", nullptr, "global_pop", 5);
  // The second instance holds two messages, "hello" and "only_two", and takes one per tick, so two
  // frames are needed.
  frames(2);
  EXPECT_EQ(got(" got "), (Strings{"global_pop got hello", "global_pop got hello",
                                   "global_pop got only_two"}));
  EXPECT_EQ(log.count("----------- updateMsg all chiled global_pop"), 1);

  // The first closes itself; the second stays under alias 2 and still hears its name.
  root()->updateMsg("close_me", nullptr, "global_pop", 1);
  frame();
  EXPECT_FALSE(root()->hasChild("global_pop", 1));
  // Aliases are not renumbered when an earlier instance goes, so a caller that kept the number 2
  // still reaches the same pop-up.
  EXPECT_TRUE(root()->hasChild("global_pop", 2));
  EXPECT_EQ(win->getChildrenCount(), 1u);
  journal.clear();
  root()->updateMsg("still_here", nullptr, "global_pop");
  frame();
  EXPECT_EQ(got(" got "), Strings{"global_pop got still_here"});

  // closeView by name closes every instance; the name leaves the registry.
  open("global_pop");
  EXPECT_EQ(win->getChildrenCount(), 2u);
  root()->closeView("global_pop");
  EXPECT_FALSE(root()->hasChild("global_pop"));
  EXPECT_EQ(win->getChildrenCount(), 0u);
}

TEST_F(FrameworkTest, APopUpClosedThroughAPlainReferenceLivesUntilItsCloseIsOver) {
  addScreen("scene_a", {});
  ScreenSpec pop;
  pop.pop = true;
  addScreen("plain_pop", pop);
  open("scene_a");
  open("plain_pop");
  // A weak reference is needed for the test to mean anything: a shared one would keep the pop-up
  // alive whatever the registry did.
  std::weak_ptr<game::controlBase> watch = instances("plain_pop").at(0);
  ASSERT_FALSE(watch.expired());
  // Only the root's registry owns the pop: its close must not free it halfway through.
  game::controlBase* plain = watch.lock().get();
  plain->closeView();
  // No frame has run, so the release belongs to the close itself and is not put off to a later
  // tick.
  EXPECT_TRUE(watch.expired()) << "released once the close is over";
  EXPECT_FALSE(root()->hasChild("plain_pop"));
  EXPECT_EQ(root()->getRootWin()->getChildrenCount(), 0u);
}

// Finding a screen's factory treats '.' and '/' alike, but the registry of open children uses the
// exact text it was opened with. Closing therefore needs the same spelling as opening.
TEST_F(FrameworkTest, DotAndSlashReachOneScreenUnderTwoKeys) {
  addScreen("scene_a", {});
  addScreen("pops/skill_details_pop", popSpec());
  open("scene_a");
  open("pops.skill_details_pop");
  ASSERT_TRUE(root()->hasChild("pops.skill_details_pop"));
  EXPECT_FALSE(root()->hasChild("pops/skill_details_pop"));
  // The other spelling finds no registered child, so this close does nothing and the pop-up stays.
  root()->closeView("pops/skill_details_pop");
  EXPECT_TRUE(root()->hasChild("pops.skill_details_pop"));
  // The other spelling opens the same screen, registered under its own key.
  open("pops/skill_details_pop");
  EXPECT_TRUE(root()->hasChild("pops/skill_details_pop"));
  EXPECT_EQ(root()->getRootWin()->getChildrenCount(), 2u);
  root()->closeView("pops.skill_details_pop");
  EXPECT_FALSE(root()->hasChild("pops.skill_details_pop"));
  EXPECT_TRUE(root()->hasChild("pops/skill_details_pop"));
}

TEST_F(FrameworkTest, MessageTargets) {
  addScreen("game_main_scene", {});
  addScreen("pop_x", popSpec());
  open("game_main_scene");
  open("pop_x");
  // std::get throws if the registry entry holds another alternative of the variant than a single
  // control, so a wrong entry fails the test here.
  auto pop = std::get<game::ControlPtr>(root()->m_chilrenList.at("pop_x"));

  struct Case {
    std::shared_ptr<game::controlBase> from;
    std::string target;
    std::string expected;  // journal line, "" when dropped
  };
  // "parent" leads a pop-up to the root, while the root is its own parent. "this" and an empty
  // target mean the sender. Other targets are looked up among the registered pop-ups, and a pop-up
  // may find itself that way.
  std::vector<Case> cases = {
      {pop, "parent", "game_main_scene got m"},
      {root(), "parent", "game_main_scene got m"},
      {root(), "this", "game_main_scene got m"},
      {root(), "", "game_main_scene got m"},
      {root(), "pop_x", "pop_x got m"},
      {pop, "pop_x", "pop_x got m"},
      {pop, "game_main_scene", ""},  // the full screen is not reached by name
      {pop, "nobody", ""},
  };
  for (const auto& c : cases) {
    journal.clear();
    c.from->updateMsg("m", nullptr, c.target);
    // One frame would deliver the message; the second would also show a repeated delivery, or a
    // late one in the rows that expect none.
    frames(2);
    EXPECT_EQ(got(" got "), c.expected.empty() ? Strings{} : Strings{c.expected})
        << "target '" << c.target << "'";
  }
  EXPECT_GE(log.count("updateMsg dropped, registered: [pop_x] target: game_main_scene"), 1);
}

TEST_F(FrameworkTest, OoUpdateRunsOnUpdateOfTheRootAndEveryPopUp) {
  addScreen("scene_a", {});
  addScreen("pop_x", popSpec());
  open("scene_a");
  open("pop_x");
  open("pop_x");
  // Lines written while the screens were being created are dropped, so the comparison holds just
  // what updateView causes.
  journal.clear();
  root()->updateView();
  frame();
  // The root comes first, then both instances of the pop-up, although they share one name.
  EXPECT_EQ(got("onUpdate"), (Strings{"scene_a onUpdate", "pop_x onUpdate", "pop_x onUpdate"}));
}

// Opening a full screen pushes the model of the screen it replaces, unless that model has
// m_needBack false. goBack takes the newest entry, and reaching static_homeName by either way
// empties the stack.
TEST_F(FrameworkTest, BackStackFollowsNeedBackAndTheHomeName) {
  addScreen("scene_a", {});
  addScreen("battle", noBackSpec());
  addScreen("scene_c", {});
  addScreen("game_main_scene", {});
  fw().static_homeName = "game_main_scene";

  open("scene_a");
  // Opening battle pushes scene_a. Opening scene_c next would push battle, which refuses, so
  // scene_a remains the one entry and goBack skips battle.
  open("battle");
  EXPECT_EQ(backStack(), Strings{"scene_a"});
  open("scene_c");
  EXPECT_EQ(backStack(), Strings{"scene_a"}) << "a screen with m_needBack false is not pushed";
  root()->goBack();
  EXPECT_EQ(root()->m_model->getName(), "scene_a");
  EXPECT_TRUE(backStack().empty()) << "a restored screen does not push the one it replaces";

  // Opening the home screen empties the stack although the previous screen was pushed first.
  open("scene_c");
  open("game_main_scene");
  EXPECT_TRUE(backStack().empty());
  // goBack to the home screen's model empties the stack too.
  open("scene_a");
  open("scene_c");
  // The newest entry comes first: home was replaced by scene_a, and scene_a then by scene_c.
  EXPECT_EQ(backStack(), (Strings{"scene_a", "game_main_scene"}));
  // The oldest entry, home, is added again and so becomes the newest. The following goBack then
  // restores home while scene_a is still on the stack, which shows that the stack is emptied and
  // not just popped.
  fw().static_pageList.addData(fw().static_pageList.entries().back());  // home on top
  root()->goBack();
  EXPECT_EQ(root()->m_model->getName(), "game_main_scene");
  EXPECT_TRUE(backStack().empty());
  EXPECT_FALSE(root()->canBack());
  root()->goBack();  // an empty stack: nothing happens
  EXPECT_EQ(root()->m_model->getName(), "game_main_scene");
}

TEST_F(FrameworkTest, GoBackWithoutReloadReusesTheKeptDataAndParameters) {
  auto requests = std::make_shared<FakeRequests>();
  // The fake keeps requests in pending until the test answers or fails them, so the state between
  // request and reply can be checked.
  ctx->network = requests;
  addScreen("scene_a", sourceSpec("http://realm/api/?method=a"));
  addScreen("scene_b", {});
  auto params = game::makeParams(json{{"page", 3}});
  open("scene_a", params);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_FALSE(root()) << "the screen waits for its reply";
  requests->answer(R"({"status":"0","data":{"list":[1,2]}})");
  ASSERT_TRUE(root());
  auto modelA = root()->m_model;
  // Holding the pointer itself lets the later check tell the same table from an equal copy.
  game::TablePtr data = modelA->m_data;
  EXPECT_EQ(*data, (json{{"list", {1, 2}}}));

  open("scene_b");
  // Without reload the model goes back to a new control and view with its data and parameters
  // untouched, so no request is needed and the screen is there when the call returns.
  root()->goBack(false);
  EXPECT_TRUE(requests->pending.empty()) << "no request";
  EXPECT_EQ(root()->m_model, modelA);
  EXPECT_EQ(root()->m_model->m_data, data) << "the same table";
  EXPECT_EQ(root()->m_model->m_params, params);
  EXPECT_EQ(modelA->m_type, game::kModelRestored);
  // The model's m_control does not hold a control under construction: the first life's control
  // is gone (the model keeps it weakly) and the new one is set only after its create.
  EXPECT_EQ(got("model.onEnter scene_a"),
            (Strings{"model.onEnter scene_a (no control)", "model.onEnter scene_a (no control)"}));
  EXPECT_EQ(modelA->m_control.lock(), root());
}

// With reload the model's data and parameters are dropped before the request is sent, but the
// current screen is replaced only once a reply has come. A failure therefore costs the kept data,
// not the screen.
TEST_F(FrameworkTest, GoBackWithReloadFetchesAnewAndAFailureKeepsTheCurrentScreen) {
  auto requests = std::make_shared<FakeRequests>();
  ctx->network = requests;
  addScreen("scene_a", sourceSpec("http://realm/api/?method=a"));
  addScreen("scene_b", {});
  open("scene_a", game::makeParams(json{{"page", 3}}));
  requests->answer(R"({"status":"0","data":{"v":1}})");
  auto modelA = root()->m_model;
  open("scene_b");
  auto controlB = root();

  root()->goBack(true);
  EXPECT_EQ(modelA->m_data, nullptr);
  EXPECT_EQ(modelA->m_params, nullptr);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].tag, "http://realm/api/?method=a");
  requests->fail(game::kNetTransportFailure);
  EXPECT_EQ(root(), controlB) << "the current full screen stays";
  // goBack had taken the model off the stack; without putting it back after the failure, the
  // second attempt below would find the stack empty.
  EXPECT_EQ(backStack(), Strings{"scene_a"}) << "the model went back on the stack";

  // A second attempt that succeeds rebuilds scene_a from the new data.
  root()->goBack(true);
  requests->answer(R"({"status":"0","data":{"v":2}})");
  EXPECT_EQ(root()->m_model, modelA);
  EXPECT_EQ(*modelA->m_data, (json{{"v", 2}}));
  EXPECT_TRUE(backStack().empty());
}

// The screen being left is pushed only when the new one really opens. An empty stack after the
// failure shows that scene_a was not pushed too early, which would make back lead from scene_a to
// itself.
TEST_F(FrameworkTest, AFreshScreenWhoseRequestFailsDoesNotOpen) {
  auto requests = std::make_shared<FakeRequests>();
  ctx->network = requests;
  addScreen("scene_a", {});
  addScreen("scene_net", sourceSpec("http://realm/api/?method=n"));
  open("scene_a");
  open("scene_net");
  requests->fail(game::kNetServerFailure);
  EXPECT_EQ(root()->m_model->getName(), "scene_a");
  EXPECT_TRUE(backStack().empty());
}

// The home screen is where every road ends: when the screen that opens it has nothing more
// to offer (the download at the end of the login road, a finished battle), a failed request of
// the home screen would leave the player without a way on. It is offered again instead, until
// it succeeds; any other screen's failure only leaves the screen that asked (above).
TEST_F(FrameworkTest, AFailedRequestOfTheHomeScreenIsOfferedAgainUntilItSucceeds) {
  auto requests = std::make_shared<FakeRequests>();
  ctx->network = requests;
  addScreen("global_pop", popSpec());
  addScreen("road_end", {});
  addScreen("home", sourceSpec("http://realm/api/?method=home"));
  // The home name is what sets this request apart: the failure in the test above is left alone,
  // while this one brings up the offer.
  fw().static_homeName = "home";
  open("road_end");
  open("home");
  for (const int code : {game::kNetTransportFailure, game::kNetCancelled, game::kNetServerFailure}) {
    SCOPED_TRACE(code);
    // Each round starts with exactly one request: in the first it comes from open, in the later
    // ones from the onOkCall of the round before.
    ASSERT_EQ(requests->pending.size(), 1u);
    requests->fail(code);
    frame();
    EXPECT_EQ(root()->m_model->getName(), "road_end");
    std::vector<game::ControlPtr> offers = instances("global_pop");
    ASSERT_EQ(offers.size(), 1u) << "the request is offered again";
    const json& data = offers[0]->m_model->m_params->data;
    EXPECT_EQ(data["text"], "当前网络不稳定,请稍后再试~");
    EXPECT_EQ(data["ok_text"], "重新连接");
    EXPECT_EQ(data["cancel_btn"], false) << "no way to decline it";
    EXPECT_TRUE(requests->pending.empty()) << "nothing is sent before the player asks";
    // The test plays the part of the button: it runs the callback, then closes the offer, so that
    // the next round finds one offer and not two.
    offers[0]->m_model->m_params->call("onOkCall");
    offers[0]->closeView();
    // The repeated request is looked for after a frame, so it need not be sent inside the
    // callback.
    frame();
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(requests->pending[0].url, "http://realm/api/?method=home");
  }
  requests->answer(R"({"status":"0","data":{"v":1}})");
  EXPECT_EQ(root()->m_model->getName(), "home");
  EXPECT_EQ(*root()->m_model->m_data, (json{{"v", 1}}));
  frame();
  // Success raises no further offer, and no earlier one is left open over the home screen.
  EXPECT_TRUE(instances("global_pop").empty());
}

// A source that is no web address is taken as the name of a config table: "stage" reads
// config/stage.config. A table that does not exist still lets the screen open, with null data.
TEST_F(FrameworkTest, ConfigNamesAndOtherSchemesReadAConfigTable) {
  eng.files.writeText("config/stage.config", R"({"1":{"name":"s"}})");
  auto requests = std::make_shared<FakeRequests>();
  ctx->network = requests;
  addScreen("by_config", sourceSpec("stage"));
  addScreen("by_ftp", sourceSpec("ftp://realm/api"));
  open("by_config");
  ASSERT_TRUE(root());
  ASSERT_TRUE(root()->m_model->m_data);
  EXPECT_EQ((*root()->m_model->m_data)["1"]["name"], "s");
  open("by_ftp");
  EXPECT_TRUE(requests->pending.empty()) << "only http:// and https:// sources are requests";
  EXPECT_EQ(root()->m_model->getName(), "by_ftp");
  EXPECT_EQ(root()->m_model->m_data, nullptr);
}

TEST_F(FrameworkTest, OnlyAnHttpOrHttpsPrefixMakesASourceARequest) {
  eng.files.writeText("config/stage.config", R"({"1":{"name":"s"}})");
  auto requests = std::make_shared<FakeRequests>();
  ctx->network = requests;
  struct Case {
    const char* source;
    bool request;
    json data;  // what the screen's model holds once open
  };
  const json reply = {{"v", 1}};
  const Case cases[] = {
      {"http://realm/api/?method=a", true, reply},
      {"https://realm/api/?method=a", true, reply},
      {"stage", false, {{"1", {{"name", "s"}}}}},
      // A URL inside a text, or another scheme, names a config table (none here).
      {"mirror=http://realm/api", false, nullptr},
      {" https://realm/api", false, nullptr},
      {"httpx://realm/api", false, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each row gets a screen name of its own, so the root's name tells whether this row's screen
    // has opened or the last row's is still showing.
    const std::string name = "scene_" + std::to_string(n++);
    addScreen(name, sourceSpec(c.source));
    open(name);
    if (c.request) {
      ASSERT_EQ(requests->pending.size(), 1u);
      EXPECT_EQ(requests->pending[0].url, c.source);
      EXPECT_EQ(requests->pending[0].tag, c.source);
      EXPECT_TRUE(!root() || root()->m_model->getName() != name) << "the screen waits for its reply";
      requests->answer(R"({"status":"0","data":{"v":1}})");
    } else {
      EXPECT_TRUE(requests->pending.empty()) << "no request";
    }
    ASSERT_TRUE(root());
    EXPECT_EQ(root()->m_model->getName(), name);
    // A JSON null in the row stands for a null data pointer in the model, so it is compared as a
    // pointer and not as a table.
    if (c.data.is_null()) {
      EXPECT_EQ(root()->m_model->m_data, nullptr);
    } else {
      ASSERT_TRUE(root()->m_model->m_data);
      EXPECT_EQ(*root()->m_model->m_data, c.data);
    }
  }
}

// An interval of 0 runs on each tick and receives the frame's time. Any other interval adds up
// time, fires at most once per tick and receives the interval itself, so a long frame is caught up
// over the following ticks.
TEST_F(FrameworkTest, TimerTable) {
  addScreen("scene_a", {});
  open("scene_a");
  std::vector<double> zero, one;
  int idZero = root()->setTimer(0, [&](game::controlBase&, double s) { zero.push_back(s); });
  EXPECT_EQ(idZero, 1);
  frame(0.25f);  // the tick registered at creation starts with this frame
  frame(0.5f);
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_NEAR(zero[0], 0.25, 1e-6) << "interval 0 gets each tick's dt";
  EXPECT_NEAR(zero[1], 0.5, 1e-6);

  int idOne = root()->setTimer(1, [&](game::controlBase&, double s) { one.push_back(s); });
  EXPECT_EQ(idOne, 2);
  // Of the 2.5 s, the first firing uses 1 and leaves 1.5. The next tick makes that about 1.517 and
  // fires again, leaving about 0.517, so the third firing is some 0.483 s away, or about 29 ticks.
  frame(2.5f);  // a stall: the interval timer fires on that tick, with 1
  EXPECT_EQ(one, std::vector<double>{1.0});
  frame(1.0f / 60);  // and catches up on the next tick, again with 1
  EXPECT_EQ(one, (std::vector<double>{1.0, 1.0}));
  int ticks = 0;
  // The limit of 100 ticks makes a timer that never fires fail the checks below instead of hanging
  // the test.
  while (one.size() == 2 && ticks < 100) {
    frame(1.0f / 60);
    ++ticks;
  }
  EXPECT_NEAR(ticks / 60.0, 0.5, 0.03) << "then about half a second later";
  EXPECT_EQ(one.size(), 3u);

  root()->removeTimer(idOne);
  one.clear();
  frames(120);
  EXPECT_TRUE(one.empty());
  // idZero still occupies 1, so the lowest free id is 2. Code that keeps an id after removeTimer
  // may therefore hold the id of another timer.
  EXPECT_EQ(root()->setTimer(1, [](game::controlBase&, double) {}), 2) << "the freed id is reused";
}

// Once a timer has closed its control, neither the later timers of the same tick nor the queued
// messages may run, since they would work on a destroyed control.
TEST_F(FrameworkTest, ATimerThatClosesItsControlEndsTheTick) {
  addScreen("scene_a", {});
  addScreen("pop_x", popSpec());
  open("scene_a");
  open("pop_x");
  // This shared reference keeps the object alive after its close, so isDestroyed and the late
  // message can be tried on it.
  auto pop = std::get<game::ControlPtr>(root()->m_chilrenList.at("pop_x"));
  int later = 0;
  pop->setTimer(0, [](game::controlBase& c, double) { c.closeView(); });
  pop->setTimer(0, [&](game::controlBase&, double) { ++later; });
  // Queued before the tick, so it would arrive in this very frame if the tick went on after the
  // close.
  pop->updateMsg("never");
  frame();
  EXPECT_FALSE(root()->hasChild("pop_x"));
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(got("pop_x got").empty());
  EXPECT_TRUE(pop->isDestroyed());
  // A message sent to a destroyed control is dropped.
  pop->updateMsg("late");
  frame();
  EXPECT_TRUE(got("got late").empty());
}

// Destroying is idempotent: the journal's length is taken after the first destroy, and neither a
// second one nor a closeView may add a line. The first call alone has to remove the pop-up from
// both the registry and the window.
TEST_F(FrameworkTest, DestroyTwiceHasNoFurtherEffect) {
  addScreen("scene_a", {});
  addScreen("pop_x", popSpec());
  open("scene_a");
  open("pop_x");
  auto pop = std::get<game::ControlPtr>(root()->m_chilrenList.at("pop_x"));
  pop->destroy();
  size_t lines = journal.size();
  EXPECT_EQ(got("model.destroy pop_x").size(), 1u);
  pop->destroy();
  pop->closeView();
  EXPECT_EQ(journal.size(), lines);
  EXPECT_FALSE(root()->hasChild("pop_x"));
  EXPECT_EQ(root()->getRootWin()->getChildrenCount(), 0u);
}

TEST_F(FrameworkTest, ReplacingAFullScreenClosesItsPopUpsAndReleasesUnusedResources) {
  addScreen("scene_a", {});
  addScreen("scene_b", {});
  addScreen("pop_x", popSpec());
  open("scene_a");
  open("pop_x");
  // The old root and its window are held here because the replacement would otherwise free them
  // before they could be examined.
  auto oldRoot = root();
  auto oldWin = root()->getRootWin();
  open("scene_b");
  EXPECT_TRUE(oldRoot->isDestroyed());
  EXPECT_EQ(got("model.destroy pop_x").size(), 1u);
  EXPECT_EQ(oldWin->getParent(), nullptr) << "the old root left the normal layer";
  // One line for two opened full screens: the release belongs to a replacement, not to each
  // opening.
  EXPECT_EQ(log.count("---------------- remove resource"), 1);
  EXPECT_EQ(fw().static_normalLayer->getChildrenCount(), 1u);
}

TEST_F(FrameworkTest, PopUpPriorityAndFrontLayer) {
  addScreen("scene_a", {});
  addScreen("pop_x", popSpec());
  addScreen("pop_y", popSpec());
  open("scene_a");
  open("pop_x");
  open("pop_y");
  auto win = root()->getRootWin();
  auto x = std::get<game::ControlPtr>(root()->m_chilrenList.at("pop_x"));
  auto* xView = dynamic_cast<game::popBase*>(x->m_view.get());
  ASSERT_TRUE(xView);
  // With equal priorities the pop-up opened last lies on top, so pop_y is the last child until
  // pop_x is raised.
  EXPECT_EQ(win->getChildren().back(), std::get<game::ControlPtr>(root()->m_chilrenList.at("pop_y"))->m_view->getRootView());
  xView->setPriority(10);  // attached: reorders at once
  EXPECT_EQ(win->getChildren().back(), xView->getRootView());
  EXPECT_EQ(xView->getRootView()->getZOrder(), 10);
}

TEST_F(FrameworkTest, APopUpClaimsTouchesAndClosesItselfWhenAllowed) {
  addScreen("scene_a", {});
  addScreen("pop_x", popSpec());
  open("scene_a");
  frame();  // the scene enters the running tree
  int below = 0;
  // A layer in the scene's own window counts the touches that get past the pop-up.
  root()->getRootWin()->addChild(touchCountingLayer(below, 5));
  open("pop_x");
  auto pop = std::get<game::ControlPtr>(root()->m_chilrenList.at("pop_x"));
  auto* view = dynamic_cast<game::popBase*>(pop->m_view.get());
  auto& touch = eng.director.getTouchDispatcher();

  touch.touchBegan(1, {100, 100});
  touch.touchEnded(1, {100, 100});
  EXPECT_EQ(below, 0) << "the pop-up blocks what lies below";
  EXPECT_TRUE(root()->hasChild("pop_x")) << "m_selfClose is false by default";

  // Closing is now allowed, but the pop-up no longer claims touches. The next touch goes to the
  // layer below and leaves the pop-up open, so canClose has no effect without consumeTouch.
  view->consumeTouch(false);
  view->canClose(true);
  touch.touchBegan(2, {100, 100});
  touch.touchEnded(2, {100, 100});
  EXPECT_EQ(below, 1) << "with touch handling off, touches reach below";
  EXPECT_TRUE(root()->hasChild("pop_x"));

  view->consumeTouch(true);
  touch.touchBegan(3, {100, 100});
  // Ending far from where the touch began shows that the close asks for no tap in one spot.
  touch.touchEnded(3, {900, 600});
  EXPECT_FALSE(root()->hasChild("pop_x")) << "a claimed touch that ends anywhere closes it";
}

// A pop-up's own layer covers what lies beneath it: it takes every touch that begins inside
// it before any button beneath, whatever their numbers. Each row: the screen's button, a pop-up
// (its layer on or off, a button of its own, its root cut to a corner), and a pop-up opened over
// it (none, taking touches, or a page with its layer off); who answers a touch at (100, 100).
TEST_F(FrameworkTest, APopUpTakesEveryTouchInsideItBeforeWhatLiesBeneathWhateverTheirNumbers) {
  // kCovering is an upper pop-up that takes touches itself; kPage has its own layer off, so
  // touches pass on to the pop-up beneath.
  enum Upper { kNone, kCovering, kPage };
  struct Case {
    const char* what;
    int screenButton;            // the priority of the screen's button
    bool popTouch;               // the pop-up's own layer on
    std::optional<int> popButton;  // a button of the pop-up, by priority
    bool cornerRoot;             // the pop-up's root cut to [0, 50] x [0, 50]
    Upper upper;
    std::optional<int> upperButton;  // a button of the upper pop-up
    const char* answers;         // "" when the touch goes nowhere but a pop-up's layer
  };
  // Numbers count only within one pop-up, where the lower goes first: against a layer at 1, a
  // button at -5 or 0 answers but one at 5 does not. Between a pop-up and what lies under it the
  // stacking decides, so even -500 on the screen stays covered.
  const Case cases[] = {
      {"the screen's button at 0 beneath the pop-up's layer at 1", 0, true, {}, false, kNone, {}, ""},
      {"a button far ahead by number is beneath all the same", -500, true, {}, false, kNone, {}, ""},
      {"the pop-up's own button keeps its lower number", -500, true, -5, false, kNone, {}, "pop"},
      {"its own button of a higher number comes after its layer", 0, true, 5, false, kNone, {}, ""},
      {"its layer off: the button beneath answers", 0, false, {}, false, kNone, {}, "screen"},
      {"a touch outside the pop-up's root reaches beneath", 0, true, {}, true, kNone, {}, "screen"},
      {"pop-ups stack: the upper one before the lower one's button", 0, true, -5, false, kCovering, {}, ""},
      {"the upper one's own button answers", 0, true, -5, false, kCovering, -1, "upper"},
      {"a page with its layer off over its frame: the frame's button answers", 0, true, 0, false, kPage, {}, "pop"},
      {"... and with no frame button there, the frame covers the screen", -500, true, {}, false, kPage, {}, ""},
  };
  addScreen("scene_a", {});
  addScreen("pop_x", popSpec());
  addScreen("pop_y", popSpec());
  open("scene_a");
  frame();  // the scene enters the running tree
  auto& touch = eng.director.getTouchDispatcher();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> served;
    // The handler writes into served by reference, so the layers made here must leave the tree
    // before the row ends. It claims the touch, and the name is noted at Began alone, once per
    // touch.
    auto button = [&served](const std::string& name, int priority) {
      auto layer = engine::Layer::create();
      layer->registerScriptTouchHandler(
          [&served, name](engine::TouchEvent e, float, float) {
            if (e == engine::TouchEvent::Began) served.push_back(name);
            return true;
          },
          false, priority, true);
      layer->setTouchEnabled(true);
      return layer;
    };
    auto screen = button("screen", c.screenButton);
    root()->getRootWin()->addChild(screen);
    open("pop_x");
    auto* pop = dynamic_cast<game::popBase*>(instances("pop_x").at(0)->m_view.get());
    ASSERT_TRUE(pop);
    if (c.popButton) pop->getRootView()->addChild(button("pop", *c.popButton));
    if (c.cornerRoot) pop->getRootView()->setContentSize({50, 50});
    pop->consumeTouch(c.popTouch);
    if (c.upper != kNone) {
      open("pop_y");
      auto* upper = dynamic_cast<game::popBase*>(instances("pop_y").at(0)->m_view.get());
      ASSERT_TRUE(upper);
      if (c.upperButton) upper->getRootView()->addChild(button("upper", *c.upperButton));
      upper->consumeTouch(c.upper == kCovering);
    }
    // The screen's button takes its number last: the newest of its number.
    screen->setTouchPriority(c.screenButton);
    // Each row uses a new touch id, so no state of an earlier touch can decide this one.
    ++id;
    touch.touchBegan(id, {100, 100});
    // Cancelling finishes the touch without an Ended event, so nothing that acts on the end of a
    // touch, such as a self-closing pop-up, can disturb the row.
    touch.touchCancelled(id, {100, 100});
    // An empty answer becomes an empty list. The comparison also fails when a second button is
    // served after the expected one.
    EXPECT_EQ(served, (*c.answers ? std::vector<std::string>{c.answers} : std::vector<std::string>{}));
    // Most rows open no pop_y; closing a name that is not registered does nothing, so the cleanup
    // can be the same for all.
    root()->closeView("pop_y");
    root()->closeView("pop_x");
    screen->removeFromParent();
    frames(2);
    // The next row takes instance 0 of pop_x, which must be its own new pop-up and not one left
    // over from here.
    ASSERT_TRUE(instances("pop_x").empty());
  }
}

TEST_F(FrameworkTest, AnExceptionInAButtonCallbackLeavesTheScreenUsable) {
  addScreen("scene_a", {});
  open("scene_a");
  frame();
  bool fail = true;
  // The button becomes a child of the root's window. A shared reference in its handler would make
  // the control own itself through its view, so a weak one is locked when needed.
  std::weak_ptr<game::controlBase> weak = root();
  auto button = engine::Layer::create();
  button->registerScriptTouchHandler(
      game::guarded("button m_ok_btn",
                    [&, weak](engine::TouchEvent e, float, float) {
                      if (e == engine::TouchEvent::Ended) {
                        if (fail) throw std::runtime_error("bad button");
                        if (auto c = weak.lock()) c->updateMsg(12);
                      }
                      return true;
                    }),
      false, 0, true);
  button->setTouchEnabled(true);
  root()->getRootWin()->addChild(button);
  auto& touch = eng.director.getTouchDispatcher();

  touch.touchBegan(1, {10, 10});
  touch.touchEnded(1, {10, 10});
  // Two rules enclose the report; between them stand the exception's type and text and the label
  // of the button.
  EXPECT_EQ(log.count("----------------------------------------"), 2);
  EXPECT_EQ(log.count("ERROR: std::runtime_error: bad button"), 1);
  EXPECT_EQ(log.count("button m_ok_btn"), 1);

  // The same button is touched again, with a new id, to show that the throw has left neither the
  // layer nor the dispatcher stuck.
  fail = false;
  touch.touchBegan(2, {10, 10});
  touch.touchEnded(2, {10, 10});
  frame();
  EXPECT_EQ(got(" got "), Strings{"scene_a got 12"});
}

TEST_F(FrameworkTest, AnExceptionInAControlTickIsCaughtAndLaterTicksRun) {
  addScreen("scene_a", {});
  open("scene_a");
  int calls = 0;
  root()->setTimer(0, [&](game::controlBase&, double) {
    // The counter rises before the throw, so the second tick passes. That it runs at all shows
    // that the timer stays registered after an exception.
    if (++calls == 1) throw std::logic_error("tick");
  });
  frame();
  frame();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.count("ERROR: std::logic_error: tick"), 1);
}

// AUTO_LOGIN makes the login scene receive "auto_login" when it opens. DIRECTION maps a screen's
// name to one message that is sent at its opening, and the entry is erased when used.
TEST_F(FrameworkTest, AutoLoginRouting) {
  ctx->test_setting.AUTO_LOGIN = true;
  ctx->test_setting.DIRECTION["scene_a"] = "go_on";
  addScreen("game_login_scene", {});
  addScreen("scene_a", {});
  open("game_login_scene");
  frame();
  EXPECT_EQ(got(" got "), Strings{"game_login_scene got auto_login"});
  open("scene_a");
  frame();
  open("game_login_scene");
  // scene_a opens a second time, now without an entry, so its journal still holds the single
  // "go_on" of the first time.
  open("scene_a");
  frame();
  EXPECT_EQ(got("scene_a got"), Strings{"scene_a got go_on"}) << "the entry is used once";
  EXPECT_TRUE(ctx->test_setting.DIRECTION.empty());
}

// The list names the screens one could go back to, not the current one: with scene_b open, only
// scene_a is printed, and an empty stack has a text of its own.
TEST_F(FrameworkTest, LogToBackList) {
  addScreen("scene_a", {});
  addScreen("scene_b", {});
  open("scene_a");
  root()->logToBackList();
  EXPECT_EQ(log.count("not has histroy"), 1);
  open("scene_b");
  root()->logToBackList();
  EXPECT_EQ(log.count("----scene_a----"), 1);
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// A name must be made with createCatch before save accepts it; saving to an unknown name logs and
// returns false without creating it. The result of save tells whether a value changed, not whether
// the call was valid.
TEST(DataCatch, SaveMergesAndTellsWhetherAnythingChanged) {
  rc_test::LogCapture log;
  game::dataCatch cache;
  EXPECT_FALSE(cache.save("missing", 1));
  EXPECT_EQ(log.count("missing is nil"), 1);
  EXPECT_TRUE(cache.get("missing").is_null());
  EXPECT_EQ(log.count("get missing is nil"), 1);

  cache.createCatch("hero", json{{"lv", 3}, {"equip", {{"atk", 5}}}});
  struct Case {
    json value;
    bool changed;
    json after;
  };
  // The rows build on one another, so their order matters. Tables are merged key by key: the
  // second row sends only equip, and lv stays. The third replaces the number 3 by the text "3",
  // which counts as a change although both read alike.
  const std::vector<Case> cases = {
      {json{{"lv", 3}, {"equip", {{"atk", 5}}}}, false, json{{"lv", 3}, {"equip", {{"atk", 5}}}}},
      {json{{"equip", {{"atk", 6}}}}, true, json{{"lv", 3}, {"equip", {{"atk", 6}}}}},
      {json{{"lv", "3"}}, true, json{{"lv", "3"}, {"equip", {{"atk", 6}}}}},
      {json{{"new", true}}, true, json{{"lv", "3"}, {"equip", {{"atk", 6}}}, {"new", true}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cache.save("hero", c.value), c.changed) << c.value.dump();
    EXPECT_EQ(cache.get("hero"), c.after) << c.value.dump();
  }
  EXPECT_GE(log.count("the data format possibly changes"), 2);

  // get gives a copy of a table.
  json copy = cache.get("hero");
  copy["lv"] = 9;
  // Had get handed out the stored table, the 9 written to copy would show here.
  EXPECT_EQ(cache.get("hero")["lv"], "3");

  cache.createCatch("n", 1);
  EXPECT_FALSE(cache.save("n", 1));
  // A number may give way to a whole table. The save goes through and returns true, and the log
  // names the old type as res and the new one as des.
  EXPECT_TRUE(cache.save("n", json{{"a", 1}}));
  EXPECT_EQ(log.count("the data that name is n format possibly changes , res=number,des=table"), 1);
  // release forgets one name and releaseAll the rest; afterwards get answers null, as for a name
  // never created.
  cache.release("n");
  EXPECT_TRUE(cache.get("n").is_null());
  cache.releaseAll();
  EXPECT_TRUE(cache.get("hero").is_null());
}

// call returns whether a callback of that name exists, not whether it succeeded: "bad" throws, yet
// gives true and a log line, while the absent "cancel" gives false. A key that is not in the data
// reads as null.
TEST(ScreenParamsTest, DataAndNamedCallbacks) {
  rc_test::LogCapture log;
  game::ScreenParams p(json{{"title", "提示"}});
  std::string seen;
  p.callbacks["ok"] = [&](const json& arg) { seen = arg.dump(); };
  p.callbacks["bad"] = [](const json&) { throw std::runtime_error("cb"); };
  EXPECT_EQ(p.get("title"), "提示");
  EXPECT_TRUE(p.get("text").is_null());
  EXPECT_TRUE(p.call("ok", 5));
  EXPECT_EQ(seen, "5");
  EXPECT_FALSE(p.call("cancel"));
  EXPECT_TRUE(p.call("bad"));
  EXPECT_EQ(log.count("ERROR: std::runtime_error: cb"), 1);
}

TEST_F(FrameworkTest, LockTouchMasksTheView) {
  addScreen("scene_a", {});
  open("scene_a");
  int hits = 0;
  auto button = touchCountingLayer(hits, 0);
  auto view = root()->m_view;
  // The button sits inside the view's own root, so the mask has to stop touches to the view's
  // children and not just to what lies beneath the view.
  view->getRootView()->addChild(button);
  auto& touch = eng.director.getTouchDispatcher();
  view->lockTouch();
  ASSERT_TRUE(view->m_maskView);
  touch.touchBegan(1, {5, 5});
  touch.touchEnded(1, {5, 5});
  EXPECT_EQ(hits, 0);
  view->unlockTouch();
  // The mask exists only while the view is locked; once it is gone, the same touch reaches the
  // button and is counted once.
  EXPECT_FALSE(view->m_maskView);
  touch.touchBegan(2, {5, 5});
  touch.touchEnded(2, {5, 5});
  EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace game_test
