// The player's own pops: the settings pop (switches stored at once, surviving a restart), the
// music and effect switches of the sound service, the player info pop (its elements, the
// regeneration countdowns, the portrait report) and the portrait pop (its grid over ids with
// gaps, the pick sent to the server and reported).
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/game_sound.h"
#include "game/ui/game_setting/player_icon/player_icon.h"
#include "game/ui/game_setting/player_info/player_info.h"
#include "game/ui/game_setting/player_info/regen_countdown.h"
#include "game/ui/game_setting/setting/setting.h"
#include "host/ui/countdown_label.h"
#include "host/ui/table_view.h"
#include "tests/game/account/account_fixture.h"

namespace game_test {
namespace {

namespace setting = game::ui::game_setting_setting;
namespace info = game::ui::game_setting_player_info;
namespace icon = game::ui::game_setting_player_icon;

// Each path does double duty: it opens the pop and looks up its control, and kInfo also begins the
// journal lines the portrait tests compare against, so a changed path has to change in one place
// only.
constexpr const char* kSetting = "game_setting/setting";
constexpr const char* kInfo = "game_setting/player_info";
constexpr const char* kIcon = "game_setting/player_icon";

// Portraits with a gap in their ids (no 3).
const json kPortraits = {{"1", {{"icon", "1"}}}, {"2", {{"icon", "2"}}}, {"4", {{"icon", "4"}}},
                         {"10", {{"icon", "10"}}}, {"12", {{"icon", "12"}}}};

// Shared helpers for the tests of the settings, player info and portrait pops. The view getters
// look the pop up again on each call and return a reference, so the pop must be open at that
// moment, and a reference kept from an earlier call must not be used after the pop closes.
class SettingPopsTest : public AccountFixture {
 protected:
  // The portrait table is written before a test body opens anything. A test that calls
  // freshContext() and needs the portraits again writes it once more, as the countdown cases do.
  SettingPopsTest() { writeConfigs({{"role_head_icon", kPortraits}}); }

  // The frame a switch shows, in every state.
  std::vector<std::string> switchFrames(const std::shared_ptr<host::ControlButton>& button) {
    // Finds out which image a button carries by comparing its frame with the cache's frame of each
    // known name, by identity. A state with no sprite, or with some other frame, stays "?", so it
    // shows up as a readable mismatch against all() instead of a crash.
    std::vector<std::string> out;
    for (auto state : {host::ControlState::Normal, host::ControlState::Highlighted, host::ControlState::Disabled}) {
      auto sprite = button->getBackgroundSpriteForState(state);
      const auto& frame = sprite ? sprite->getSpriteFrame() : nullptr;
      std::string name = "?";
      for (const char* n : {setting::kSwitchOn, setting::kSwitchOff}) {
        if (frame && frame == eng.frames.spriteFrameByName(n)) name = n;
      }
      out.push_back(name);
    }
    return out;
  }
  // Three copies, one for each state switchFrames() walks through; the two lengths must stay
  // equal.
  std::vector<std::string> all(const char* frame) { return {frame, frame, frame}; }
  setting::View& settingView() { return popView<setting::View>(kSetting); }
  info::View& infoView() { return popView<info::View>(kInfo); }
  info::Control& infoControl() { return static_cast<info::Control&>(*popControl(kInfo)); }
  icon::View& iconView() { return popView<icon::View>(kIcon); }

  // What a countdown holder of the info pop shows: the placeholder, or the seconds left.
  std::string holder(const char* name) {
    auto node = infoView().m_layout->getMember(name);
    // A holder must have exactly one child. Any other number comes back in angle brackets, for
    // example "<2>" if a countdown were added without removing the placeholder, so it can match no
    // expected time.
    if (!node || node->getChildrenCount() != 1) return "<" + std::to_string(node ? node->getChildrenCount() : -1) + ">";
    auto child = node->getChildren()[0];
    // The fraction is cut off, not rounded: 359.9 seconds left reads "359".
    if (auto count = std::dynamic_pointer_cast<host::CountdownLabel>(child)) return std::to_string(static_cast<int>(count->getTime()));
    auto label = std::dynamic_pointer_cast<engine::LabelTTF>(child);
    return label ? label->getString() : "?";
  }
  std::string text(const char* name) {
    // The layout mixes both label kinds, so the name is tried as a TTF label first and as a bitmap
    // font label second.
    if (auto l = infoView().m_layout->getLabelTTF(name)) return l->getString();
    if (auto b = infoView().m_layout->getLabelBMFont(name)) return b->getString();
    return "<none>";
  }
  // Runs the director for whole seconds.
  void seconds(int n) {
    // Sixty steps count as one second, so seconds(101) runs 6,060 steps and every frame's update
    // takes place, as it would on screen.
    for (int i = 0; i < n * 60; ++i) step();
  }
};

TEST_F(SettingPopsTest, EachSwitchTogglesItsStoredFlagAndImageAndTwiceRestoresBoth) {
  openOverHost(kSetting);
  auto& view = settingView();
  EXPECT_FALSE(view.m_layout->getMember("m_ok_btn")->isVisible());
  EXPECT_FALSE(view.m_layout->getMember("btn_zhuxiao_text_label")->isVisible());
  struct Case {
    const char* flag;
    int tag;
    std::shared_ptr<host::ControlButton> button;
  };
  // The case holds the button itself, so the same object is examined before and after each press;
  // a pop that swapped in a new button would fail here.
  for (const Case& c : {Case{"musicFlag", 1, view.m_music_btn}, Case{"soundFlag", 2, view.m_sound_btn}}) {
    SCOPED_TRACE(c.flag);
    ASSERT_TRUE(c.button);
    EXPECT_EQ(switchFrames(c.button), all(setting::kSwitchOn)) << "a flag never stored counts as on";
    pressTag(view.m_layout, c.tag);
    // The default passed is the opposite of the value expected, here and after the second press. A
    // flag that was not stored would return the default and fail the check.
    EXPECT_FALSE(eng.prefs.getBoolForKey(c.flag, true));
    EXPECT_EQ(switchFrames(c.button), all(setting::kSwitchOff));
    // Reads the preference file from disk, past the store in memory. Only the flag's name is
    // looked for, and a file that cannot be read counts as empty text, which fails the check.
    EXPECT_NE(engine::readWholeFile(eng.prefs.path()).value_or("").find(c.flag), std::string::npos) << "flushed";
    pressTag(view.m_layout, c.tag);
    EXPECT_TRUE(eng.prefs.getBoolForKey(c.flag, false));
    EXPECT_EQ(switchFrames(c.button), all(setting::kSwitchOn));
  }
  // A toggle reads the store again, not a copy taken at opening.
  eng.prefs.setBoolForKey("musicFlag", false);
  // The store now says off while the switch still shows on. Toggling the stored value gives on;
  // toggling a remembered "on" would give off.
  pressTag(view.m_layout, 1);
  EXPECT_TRUE(eng.prefs.getBoolForKey("musicFlag", false));
  // 3 and 22 do nothing; 999 closes.
  popControl(kSetting)->updateMsg(3);  // the layout's hidden confirm button
  steps(2);
  pressTag(view.m_layout, 22);
  EXPECT_TRUE(popControl(kSetting));
  // The sound flag was left on by the loop above, and the default of false proves it is still
  // stored that way after tags 3 and 22.
  EXPECT_TRUE(eng.prefs.getBoolForKey("soundFlag", false));
  pressTag(view.m_layout, 999);
  EXPECT_FALSE(popControl(kSetting));
}

TEST_F(SettingPopsTest, AFlagSwitchedOffIsStillOffAfterARestart) {
  openOverHost(kSetting);
  pressTag(settingView().m_layout, 2);
  // A new run: a fresh context and a preference store read from the file.
  engine::UserDefault reread(eng.prefs.path());
  // With true as the default, a false result can only have come from the file.
  EXPECT_FALSE(reread.getBoolForKey("soundFlag", true));
  // The fresh context needs its host screen registered again before a pop can be opened over it.
  freshContext();
  addScreen("host", {});
  openOverHost(kSetting);
  EXPECT_EQ(switchFrames(settingView().m_sound_btn), all(setting::kSwitchOff));
  // The music flag was not touched in this test, so it shows that only the flag switched off is
  // carried over.
  EXPECT_EQ(switchFrames(settingView().m_music_btn), all(setting::kSwitchOn));
}

// Stands in for the audio device and writes down the calls in order. Stopping music and playing an
// effect leave no entry. Playing and paused are kept apart, so a paused track reports that it is
// not playing, yet resuming is enough to make it play again.
class RecordingPort : public game::AudioPort {
 public:
  void playEffect(const std::string&, bool) override {}
  void playBackgroundMusic(const std::string& path, bool) override {
    calls.push_back("play " + path);
    playing = true;
  }
  bool isBackgroundMusicPlaying() const override { return playing && !paused; }
  void stopBackgroundMusic() override { playing = false; }
  void pauseBackgroundMusic() override {
    calls.push_back("pause");
    paused = true;
  }
  void resumeBackgroundMusic() override {
    calls.push_back("resume");
    paused = false;
  }
  void pauseAllEffects() override { calls.push_back("pause effects"); }
  void resumeAllEffects() override { calls.push_back("resume effects"); }
  std::vector<std::string> calls;
  bool playing = false, paused = false;
};

TEST_F(SettingPopsTest, MusicSwitchedOnResumesThePausedTrackOrStartsOneNeverStarted) {
  RecordingPort port;
  game::GameSound sound(port, eng.prefs, eng.files);
  // Tracks are named without an ending; the port receives the path with ".mp3" added.
  sound.playMusic("sound/music/town");
  sound.switchOffMusic(true);
  sound.musicSwitchedOn();
  EXPECT_EQ(port.calls, (std::vector<std::string>{"play sound/music/town.mp3", "pause", "resume"}))
      << "the same track goes on where it was paused";
  // A track asked for while music was off never played; switching on starts it.
  RecordingPort silent;
  eng.prefs.setBoolForKey("musicFlag", false);
  game::GameSound off(silent, eng.prefs, eng.files);
  off.playMusic("sound/music/login");
  EXPECT_TRUE(silent.calls.empty());
  eng.prefs.setBoolForKey("musicFlag", true);
  off.musicSwitchedOn();
  // Resume comes first here too, but with nothing started the port still reports silence
  // afterwards, so the remembered track is played. In the first half the resume alone brought the
  // music back, and no second "play" followed.
  EXPECT_EQ(silent.calls, (std::vector<std::string>{"resume", "play sound/music/login.mp3"}));
  off.switchOffEffects(true);
  off.switchOffEffects(false);
  EXPECT_EQ(silent.calls.back(), "resume effects");
  // The last two entries are read from the end, so this check does not depend on how many music
  // calls came before.
  EXPECT_EQ(silent.calls[silent.calls.size() - 2], "pause effects");
}

TEST_F(SettingPopsTest, CountdownsRunFromTheStoredValuesUntilFull) {
  // Action points 95 of 100, 360 s a point, 100 s to the next: 100 s, then four times 360 s;
  // until full (100 - 95 - 1) x 360 + 100 = 1,540 s. Fuel full.
  setStatus({{"uid", "10001"}, {"show_name", "机甲新兵"}, {"level", 12}, {"honor_point", 7}, {"vip", 1},
             {"combat", 15800}, {"money", 123456}, {"coin", 520}, {"head_icon", 2},
             {"action_point", 95}, {"action_point_max", 100}, {"action_point_rate", 360}, {"action_point_update_left", 100},
             {"cmdr_energy", 30}, {"cmdr_energy_max", 30}, {"cmdr_energy_update_rate", 600}, {"cmdr_energy_update_left", 0}});
  openOverHost(kInfo);
  EXPECT_EQ(text("player_name"), "机甲新兵");
  EXPECT_EQ(text("player_id"), "ID: 10001");
  EXPECT_EQ(text("player_vip"), "VIP 1");
  EXPECT_EQ(text("battle_point"), "15800");
  // Large sums are shown in whole units of 万, ten thousand: 123,456 gives 12.
  EXPECT_EQ(text("own_gold"), "12万");
  EXPECT_EQ(text("player_energy_cout"), "0") << "an item the player lacks";
  EXPECT_EQ(holder("count_down1"), "100");
  EXPECT_EQ(holder("count_down2"), "1540");
  EXPECT_EQ(holder("count_down3"), "--:--:--");
  EXPECT_EQ(holder("count_down4"), "--:--:--");
  auto placeholder = std::dynamic_pointer_cast<engine::LabelTTF>(infoView().m_layout->getMember("count_down3")->getChildren()[0]);
  EXPECT_EQ(placeholder->getColor(), (engine::Color3B{0, 255, 0}));
  EXPECT_EQ(placeholder->getFontName(), "customTTF/FZZongYi-M05S");
  EXPECT_EQ(placeholder->getFontSize(), 16);
  {
    // Each countdown reads beside its caption ("下一点", "回满"), over no other text.
    auto world = [](const engine::Node& n) {
      // A bounding box is in its parent's coordinates, so the parent's transform brings it to the
      // window, where boxes from different branches can be compared.
      return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox());
    };
    std::vector<std::pair<const engine::Node*, engine::Rect>> texts;
    // Walks the whole layout and collects each non-empty TTF label with its window box. It is a
    // std::function because the lambda has to call itself.
    std::function<void(const engine::Node&)> gather = [&](const engine::Node& n) {
      for (const engine::NodePtr& c : n.getChildren()) {
        if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(c); l && !l->getString().empty())
          texts.emplace_back(l.get(), world(*l));
        gather(*c);
      }
    };
    gather(*infoView().m_layout);
    for (const char* name : {"count_down1", "count_down2", "count_down3", "count_down4"}) {
      const engine::NodePtr& shown = infoView().m_layout->getMember(name)->getChildren().at(0);
      // An empty box could pass the overlap check below without proving anything.
      ASSERT_GT(shown->getContentSize().width, 0) << name;
      const engine::Rect box = world(*shown);
      // The countdown's own text is among those gathered and is skipped by identity, since it
      // would overlap itself.
      for (const auto& [node, r] : texts)
        if (node != shown.get()) EXPECT_FALSE(r.intersects(box)) << name << " over " << static_cast<const engine::LabelTTF*>(node)->getString();
    }
  }

  // The first point falls due at 100 s, giving 96, and the next 360 s countdown has already run
  // for one second.
  seconds(101);
  EXPECT_EQ(text("AP"), "96");
  EXPECT_EQ(holder("count_down1"), "359");
  EXPECT_EQ(text("fuel"), "30") << "fuel stays";
  // Now 1,181 s in: points fell due at 100, 460, 820 and 1,180 s, so 95 has become 99.
  seconds(3 * 360);
  EXPECT_EQ(text("AP"), "99");
  // At 1,541 s the last point, due at 1,540 s, has arrived and both holders return to the
  // placeholder.
  seconds(360);
  EXPECT_EQ(text("AP"), "100");
  EXPECT_EQ(holder("count_down1"), "--:--:--");
  EXPECT_EQ(holder("count_down2"), "--:--:--");
  // Longer than one 360 s interval, so a countdown still running would have pushed the value to
  // 101.
  seconds(400);
  EXPECT_EQ(text("AP"), "100") << "nothing counts once full";
  // The pop counts on a value of its own; the player's record keeps the 95 it was given.
  EXPECT_EQ(ctx->game_data->getUserStatusDataByKey("action_point"), 95) << "never written back";
}

TEST_F(SettingPopsTest, TheOpenCasesOfTheCountdown) {
  struct Case {
    const char* what;
    json status;
    std::string next, full;
    int after;             // seconds run
    std::string value;     // AP after them
    std::string nextAfter, fullAfter;
  };
  // The time until full is (maximum - value - 1) x rate + time to the next point. The first case
  // gives 0 x 60 + 30 = 30. The last gives 1 x 60 + 60 = 120, and after 61 s the value is 9 with
  // 59 s left on both countdowns.
  const std::vector<Case> cases = {
      {"one point missing: both end together", {{"action_point", 9}, {"action_point_max", 10}, {"action_point_rate", 60}, {"action_point_update_left", 30}},
       "30", "30", 31, "10", "--:--:--", "--:--:--"},
      {"above the maximum counts as full", {{"action_point", 12}, {"action_point_max", 10}, {"action_point_rate", 60}, {"action_point_update_left", 30}},
       "--:--:--", "--:--:--", 100, "12", "--:--:--", "--:--:--"},
      {"a missing time to the next point takes the rate", {{"action_point", 8}, {"action_point_max", 10}, {"action_point_rate", 60}},
       "60", "120", 61, "9", "59", "59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new context, so no values or open pops carry over from the one
    // before.
    freshContext();
    addScreen("host", {});
    writeConfigs({{"role_head_icon", kPortraits}});
    setStatus(c.status);
    openOverHost(kInfo);
    EXPECT_EQ(holder("count_down1"), c.next);
    EXPECT_EQ(holder("count_down2"), c.full);
    seconds(c.after);
    EXPECT_EQ(text("AP"), c.value);
    EXPECT_EQ(holder("count_down1"), c.nextAfter);
    EXPECT_EQ(holder("count_down2"), c.fullAfter);
  }
}

TEST_F(SettingPopsTest, ClosingReportsTheChosenPortraitOrNone) {
  // A plain recording pop takes the place of the real receiver, so the message sent on closing can
  // be read from the journal.
  addScreen("game_main_scene/user_info_node", popSpec());
  struct Case {
    const char* what;
    json chosen;  // null: none chosen
    json report;
    std::string shown;  // the portrait drawn
  };
  const std::vector<Case> cases = {
      {"none chosen", nullptr, json::object(), "card/card_2.png"},
      {"a chosen portrait", "10", {{"icon_id", "10"}}, "card/card_10.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    setStatus({{"head_icon", 2}});
    openOverHost("game_main_scene/user_info_node");
    openOverHost(kInfo);
    if (!c.chosen.is_null()) {
      // Sends the message the portrait pop reports after a pick, so the info pop is tested without
      // opening the other one.
      popControl(kInfo)->updateMsg("icon_changed", {{"player_icon_id", c.chosen}});
      steps(2);
    }
    auto holderNode = infoView().m_layout->getMember("icon_node");
    // One child means the new portrait replaced the old one and was not laid over it.
    ASSERT_EQ(holderNode->getChildrenCount(), 1u);
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(holderNode->getChildren()[0]);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getScaleX(), 0.5f);
    // Without this check, two missing pictures would both give a null texture and compare as
    // equal.
    EXPECT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture(), engine::Sprite::create(c.shown)->getTexture()) << c.shown;
    pressTag(infoView().m_layout, 999);
    EXPECT_EQ(got("game_main_scene/user_info_node got main_scene_replace_icon"),
              std::vector<std::string>{"game_main_scene/user_info_node got main_scene_replace_icon " + c.report.dump()});
    EXPECT_FALSE(popControl(kInfo));
    // The receiver is closed as well, so the next case can open it afresh over the host.
    popControl("game_main_scene/user_info_node")->closeView();
    steps(2);
  }
}

TEST_F(SettingPopsTest, ThePortraitGridWalksTheIdsInOrderAndSendsTheRightOne) {
  // The ids are strings but are ordered as numbers; sorted as text they would run 1, 10, 12, 2, 4.
  EXPECT_EQ(icon::portraitIds(&kPortraits), (std::vector<std::string>{"1", "2", "4", "10", "12"}));
  // The info pop is replaced by a recording one, since only the message it receives matters here.
  addScreen(kInfo, popSpec());
  setStatus({{"head_icon", 4}});
  openOverHost(kInfo);
  openOverHost(kIcon);
  auto& view = iconView();
  ASSERT_TRUE(view.m_grid);
  EXPECT_EQ(view.m_grid->numberOfCells(), 5);
  EXPECT_EQ(view.m_grid->getTouchPriority(), -1);
  // The selected portrait's cell (the third: id 4) carries the frame.
  auto cellShows = [&](int index) {
    auto cell = view.m_grid->cellAtIndex(index);
    return cell ? cell->getChildrenCount() : 0u;
  };
  // Two children are the picture and the frame; one child is the picture alone.
  EXPECT_EQ(cellShows(2), 2u);
  EXPECT_EQ(cellShows(0), 1u);

  // Confirm without a pick: the current portrait is sent, and the report has no id.
  pressTag(view.m_layout, 2);
  ASSERT_EQ(fake->pending.size(), 1u);
  EXPECT_EQ(param(pending(), "icon_id"), "4");
  fake->fail(game::kNetServerFailure);
  steps(3);
  ASSERT_TRUE(popControl(kIcon)) << "a refusal keeps the pop and reports nothing";
  EXPECT_TRUE(got(std::string(kInfo) + " got icon_changed").empty());

  // Tap the fourth cell: id 10 (taking the ids as 1 to 5 would send 4).
  tap(view.m_grid->cellAtIndex(3));
  steps(2);
  EXPECT_EQ(cellShows(3), 2u);
  EXPECT_EQ(cellShows(2), 1u) << "the frame moved";
  EXPECT_EQ(view.m_picked, "10");
  pressTag(view.m_layout, 2);
  // Exactly one request is waiting, so the refused one was neither kept nor sent again.
  ASSERT_EQ(fake->pending.size(), 1u);
  EXPECT_EQ(param(pending(), "icon_id"), "10");
  reply(json::object());
  steps(3);
  EXPECT_EQ(got(std::string(kInfo) + " got icon_changed"),
            std::vector<std::string>{std::string(kInfo) + " got icon_changed {\"player_icon_id\":\"10\"}"});
  EXPECT_FALSE(popControl(kIcon));
}

TEST_F(SettingPopsTest, ConfirmingWithoutAPickReportsWithoutAnId) {
  addScreen(kInfo, popSpec());
  setStatus({{"head_icon", 2}});
  openOverHost(kInfo);
  openOverHost(kIcon);
  pressTag(iconView().m_layout, 2);
  // The request carries the portrait from the player's record, although the report below stays
  // empty because nothing was picked.
  EXPECT_EQ(param(pending(), "icon_id"), "2");
  reply(json::object());
  steps(3);
  EXPECT_EQ(got(std::string(kInfo) + " got icon_changed"),
            std::vector<std::string>{std::string(kInfo) + " got icon_changed {}"});
}

}  // namespace
}  // namespace game_test
