// The journey runner's own checks: a journey fails on a missing resource named in the game's
// log, on a settled screen that is an empty page, and on a pop-up drawn outside the
// screen, unless the test names it as expected; an expected fault that never happened fails
// too; the game's log is kept in a file.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "tests/game/game_fixture.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;

// Registers a blank full screen "blank" and a pop-up "blank_pop" with nothing on them.
void addBlankScreens(Journey& j, game_test::Journal& journal) {
  for (const char* name : {"blank", "blank_pop"}) {
    const bool pop = std::string(name) == "blank_pop";
    game_test::ScreenSpec spec;
    spec.pop = pop;
    game_test::Journal* log = &journal;
    j.ctx().framework.registry.add(
        name, game::ScreenFactory{[log, spec] { return game::newObject<game_test::TestModel>(log, spec); },
                                  [log, spec] { return game::newObject<game_test::TestControl>(log, spec); },
                                  [log, spec]() -> std::shared_ptr<game::viewBase> {
                                    if (spec.pop) return game::newObject<game_test::TestPopView>(log, spec);
                                    return game::newObject<game_test::TestSceneView>(log, spec);
                                  }});
  }
}

// A client whose login screen has been replaced by the blank screen, shown until it settled.
void showBlank(Journey& j, game_test::Journal& journal) {
  j.startClient();
  addBlankScreens(j, journal);
  j.ctx().framework.openView("blank", nullptr);
  for (int i = 0; i < Journey::kSettleFrames + 5; ++i) j.frame();
}

// Opens the blank pop-up with a panel of 600 x 300 centred on the screen's top edge (half of
// it above the screen), shown until it settled.
void openHangingPop(Journey& j) {
  j.ctx().framework.openView("blank_pop", nullptr);
  auto panel = engine::Sprite::create();
  panel->setContentSize({600, 300});
  panel->setPosition({480, 640});
  j.control("blank_pop")->m_view->getRootView()->addChild(panel);
  for (int i = 0; i < Journey::kSettleFrames + 5; ++i) j.frame();
}

// The log lines the game writes for each kind of missing resource, as its loaders word them, and
// lines of the same loaders that tell of no missing resource.
TEST(JourneyChecks, TheLogRuleKnowsEveryMissingResourceLine) {
  struct Case {
    const char* line;
    bool missing;
  };
  const Case cases[] = {
      {"[layout] ccb/x.json: no frame \"gone.png\" for sprite \"s\"", true},
      {"TEXTURE NOT Found~~~~~ === item/gone.png", true},
      {"[text] no text for key \"gone\"", true},
      {"SpriteFrameCache: atlas not found: ccbResources/gone.plist", true},
      {"item cfg not found == 9999", true},
      {"TextureCache: image not found: equip/gone.png", true},
      {"Icon not found-->equip/gone.png", true},
      {"equip cfg not found == 9999", true},
      {"equip/gone.png image is not found", true},
      {"FontCache: bitmap font not found: gone.fnt", true},
      {"ParticleSystem: file not found: gone.plist", true},
      {"audio: sound file not found 'sound/effect/Gone.wav'; staying silent for it", true},
      {"audio: Mix_LoadWAV_RW with NULL src 'sound/effect/Gone.wav'; staying silent for it", true},
      {"audio: Couldn't open 'sound/music/gone.mp3' 'sound/music/gone.mp3'; staying silent for it", true},
      // The other loaders' wordings, in any case.
      {"!!!!! WAV NOT FOUND !!!!!", true},
      {"SpriteFrameCache: texture gone.png of ccbResources/a.plist not found", true},
      {"TMXTiledMap: tileset image missing: gone.png", true},
      {"FontCache: cannot open fonts/gone.ttf: no such face", true},
      {"[anim] cannot read \"anim/gone.anim\"", true},
      {"TextureCache: cannot read item/gone.png: unsupported image format", true},
      {"SpriteFrameCache: cannot parse ccbResources/gone.plist: error", true},
      {"loader: Cannot load sound/gone.ogg", true},
      {"loader: failed to load res/gone.json", true},
      {"open res/gone.json: No such file or directory", true},
      {"dont have resouce of this quality in folder ccbResources!!!", true},
      {"audio: cannot open the audio device (no device); staying silent", false},
      {"-------------- not find battle", false},
      {"files: cannot write writable/prefs.json: disk full", false},
      {"SpriteFrameCache: loaded ccbResources/public_res.plist", false},
      {"[layout] loaded gone.png", false},
      {"TEXTURE found: item/101.png", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(journey::isMissingLine(c.line), c.missing) << c.line;
}

TEST(JourneyChecks, AMissingResourceInTheLogFailsUnlessExpected) {
  const char* lines[] = {
      "[layout] ccb/x.json: no frame \"gone.png\" for sprite \"s\"",
      "TEXTURE NOT Found~~~~~ === item/gone.png",
      "[text] no text for key \"gone.png\"",
      "SpriteFrameCache: atlas not found: ccbResources/gone.png.plist",
      "item cfg not found == gone.png",
      "TextureCache: image not found: equip/gone.png",
      "Icon not found-->equip/gone.png",
  };
  for (const char* line : lines) {
    EXPECT_NONFATAL_FAILURE(
        {
          Journey j;
          engine::logFmt("{}", line);
        },
        "missing resource line(s)");
  }
  // Named as expected: no failure, and the line stands in the journey's kept log.
  std::string logFile;
  {
    Journey j;
    j.expectLog("gone.png");
    engine::logFmt("[layout] ccb/x.json: no frame \"gone.png\" for sprite \"s\"");
    logFile = j.logFile().string();
  }
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("no frame \"gone.png\""), std::string::npos) << logFile;
}

TEST(JourneyChecks, ASettledEmptyPageFailsUnlessExpected) {
  EXPECT_NONFATAL_FAILURE(
      {
        game_test::Journal journal;
        Journey j;
        showBlank(j, journal);
      },
      "\"blank\" shows an empty page");
  game_test::Journal journal;
  Journey j;
  j.expectEmpty("blank");
  showBlank(j, journal);
}

TEST(JourneyChecks, APopUpDrawnLargelyOutsideTheScreenFailsUnlessExpected) {
  EXPECT_NONFATAL_FAILURE(
      {
        game_test::Journal journal;
        Journey j;
        // The blank pages are empty too: only the pop-up's place is looked at here.
        j.expectEmpty("blank");
        j.expectEmpty("blank+blank_pop");
        showBlank(j, journal);
        openHangingPop(j);
      },
      "a pop-up drawn outside the screen: blank_pop");
  game_test::Journal journal;
  Journey j;
  j.expectEmpty("blank");
  j.expectEmpty("blank+blank_pop");
  j.expectOutside("blank+blank_pop");
  showBlank(j, journal);
  openHangingPop(j);
}

TEST(JourneyChecks, AnExpectedFaultThatNeverHappenedFailsTheJourney) {
  // A log part that no missing line holds (a line without a missing mark does not count).
  EXPECT_NONFATAL_FAILURE(
      {
        Journey j;
        j.expectLog("gone.png");
        engine::logFmt("[layout] loaded gone.png");
      },
      "log line with \"gone.png\" never logged");
  // A set of screens expected empty that the run never showed.
  EXPECT_NONFATAL_FAILURE(
      {
        game_test::Journal journal;
        Journey j;
        j.expectEmpty("blank");
        j.expectEmpty("blank+blank_pop");
        showBlank(j, journal);
      },
      "\"blank+blank_pop\" never looked at as an empty page");
  // A set of screens expected outside whose pop-up stands inside the screen.
  EXPECT_NONFATAL_FAILURE(
      {
        game_test::Journal journal;
        Journey j;
        j.expectEmpty("blank");
        j.expectEmpty("blank+blank_pop");
        j.expectOutside("blank+blank_pop");
        showBlank(j, journal);
        j.ctx().framework.openView("blank_pop", nullptr);
        for (int i = 0; i < Journey::kSettleFrames + 5; ++i) j.frame();
      },
      "\"blank+blank_pop\" never looked at with a pop-up outside the screen");
}

}  // namespace
