// The battle model: what a fight knows beyond one fighter, for every battle kind, with no scene.
//
// Kinds (`battle_type`, 0 when absent): 0 campaign stage, 1 scripted first battle, 2 activity
// stage, 3 arena, 4 world boss, 5 expedition tower, 6 module rob, 7 nation-war fight (a duel or a
// watched city fight). `startRequest` gives the start request of a kind (none for 1 and 3); the
// screen's model sends it and hands the reply's "data" part to `enter`, which lines both sides up:
//  - the attacker by team slots 1..9 (a card found in the reply's `attacker.cards`, or in the
//    player's own cards when the reply has no `attacker`; slots 1-6 fight, 7-9 are the bench);
//    each fighter stands where its record's own `pos` says, not where its slot is;
//  - for a campaign wave whose `chapter_battle_detail` row names an `assistant_id`, the
//    attacker is that row of `assistant` instead: ids "<kind>-<slot>" (no draws from the fight's
//    generator, and two assistants of one kind never collide), `atk` the larger of `patk` and
//    `matk`, no skills (the rows carry none);
//  - the defender in one of three forms (a list of waves with `team`, an object with `cards` and
//    `combiner`, a plain dictionary); records with `pos` 6-8 go to the bench in kinds 3, 5 and 6
//    and are left out in the others, but count in the camp's count and total either way;
//  - kind 7 from its reply alone: the request is the screen parameters' `url` with the members of
//    `param` as query parameters; the reply's `attacker` and `defender` both stand by their
//    records' `pos` (6-8 the bench), an attacker id the defender also uses is the defender's as
//    "d-<id>", and the reply's `seed` seeds the fight, so a watched fight replays the same way.
//    It fights by itself, sends no end request and goes back to the map (see BattleLoop);
//  - kind 1 from the faction's `intro_character` rows, with its recorded frames read from
//    "ui/battle/velkor_battle_%d.txt" of the faction (at the first entry "ui/battle/velkor_battle.txt"
//    when the faction has none; a restart reads only the faction's); a missing or
//    malformed record is empty and logged.
//
// The model then keeps the fight's rules that are no one fighter's: the turn comparator, the end
// test (one side left, or the slowest fighter has begun 30 actions: lost while defenders stand),
// the verdict, the bench and its substitutions, a camp's dead count, the super state of camp
// leaders (no line-up names a leader, so it stays empty), the waves, the dialogue lookup (the
// first `drama` row in key order), the per-kind switches and the fight's one random source
// (seeded once at `enter`, never again in the battle; a restart keeps drawing from it).
//
// Fighter order where the game leaves it open: scene position, then id; ties of the end test's
// slowest fighter go to the first in that order.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/action.h"

namespace game::battle {

// What the battle reads of the player state.
struct PlayerView {
  json team = json::array();            // the nine team slots, card ids as text ("0", "-1" empty)
  json cards = json::object();          // owned cards by id
  json user_status = json::object();    // `role`, `level`
  int guideStep = -1;                   // the tutorial step of team 1, -1 when none
};

struct BattleSetup {
  json params = json::object();  // the screen parameters
  json reply;                    // the start reply's "data"; null for kinds 1 and 3
  PlayerView player;
  // Reads a shipped text file by name (plain form), nothing when it is missing.
  std::function<std::optional<std::string>(const std::string&)> readText;
};

struct BattleRequest {
  std::string key;
  json params = json::object();
  // A full URL given by the opener (kind 7), used in place of the key's.
  std::string url;
};

inline constexpr int kNationWarFight = 7;

// The start request of the screen parameters' kind; nothing for kinds 1 and 3. Kinds 0 and 6
// send the screen parameters' plain values; a nested value is left out with a log line.
std::optional<BattleRequest> startRequest(const json& params);

struct Camp {
  double total = 100;
  int count = 6;
  json bench = json::object();  // id -> record
  std::optional<std::string> leader;
};

class BattleModel : public ActionHost {
 public:
  static constexpr int kActionLimit = 30;  // actions of the slowest fighter that end a wave

  BattleModel(std::shared_ptr<const BattleConfig> config, BattleSetup setup);

  // The screen's entry: seeds the generator, resets the state and lines the first wave up.
  void enter(std::uint32_t seed);

  int kind() const { return kind_; }
  const json& params() const { return setup_.params; }
  json& params() { return setup_.params; }
  const json& data() const { return data_; }
  int page() const { return page_; }
  bool skip_battle = false;

  // ---- line-up and waves ---------------------------------------------------------------
  const json& getInitData() const { return team_; }
  std::vector<json> getTorvaneData(int camp) const;
  json getVelkorCombainerData(int side, const std::string& id = "202") const;
  void initNextBattle();
  bool hasMoreBattle() const;
  std::optional<std::pair<int, int>> getBattleStep() const;
  void restartBattle();
  Camp& getCampInfo(int side) { return camps_[side == 1 ? 0 : 1]; }
  const Camp& getCampInfo(int side) const { return camps_[side == 1 ? 0 : 1]; }
  void updateCampInfo(int camp, double total, int count, std::optional<std::string> leader = {});

  // ---- turn and rules ------------------------------------------------------------------
  // Sorts the ready fighters by the comparator (ascending) and returns the last one.
  Fighter* selectCastMember(FighterList& ready) const;
  static bool comparatorLess(const Fighter& a, const Fighter& b);
  std::optional<SkillInfo> getReadySkillInfo(const Fighter& f);
  json handlePreWar(const FighterList& fighters);
  struct TestBattle {
    json frames;
    bool hit = false;
  };
  TestBattle handleTestBattle(Fighter& f, const FighterList& fighters, const SkillInfo* skill);
  bool checkCombatOver(const FighterList& fighters) const;
  bool getBattleResult(const FighterList& fighters) const;
  // Turns leaders super; the super skill of an attacker leader that turned now, else nothing.
  std::optional<SkillInfo> checkSuperStatus(const FighterList& fighters);
  std::optional<std::string> getSubstitutionId(const Fighter& dead) const;
  std::optional<json> getSubstitutionMember(int side, const std::string& id);
  int getDeathManCount(const Fighter& f, const FighterList& fighters) const;
  int getRandomNum() { return rng_.percent(); }
  std::optional<std::string> getDramaId(int moment) const;
  std::optional<json> getPlayBattleData();
  json& recordData() { return record_; }
  const json& superMap() const { return superMap_; }

  // ---- per-kind switches and display data ----------------------------------------------
  bool isInVelkorMode() const { return kind_ == 1; }
  bool isInPvpMode() const { return kind_ == 3 || kind_ == 6 || kind_ == kNationWarFight; }
  bool needShowCountDown() const { return kind_ == 0; }
  bool canShowSkillBtnLayer() const { return kind_ == 0 || kind_ == 2 || kind_ == 4 || kind_ == 5; }
  int canShowFuncLayer() const;
  bool canPlayBattleData() const { return kind_ == 1; }
  bool hasDialogues() const { return kind_ == 0 || kind_ == 2; }
  bool hasDefenderBench() const { return kind_ == 3 || kind_ == 5 || kind_ == 6 || kind_ == kNationWarFight; }
  // The fight ends without an end request: the screen goes back to where it was opened from.
  bool sendsNoEndRequest() const { return kind_ == kNationWarFight; }
  bool needGuideBattle() const;
  std::optional<json> getFightInfo() const;
  std::string getViewBg() const;
  std::optional<json> getStageInfo() const;

  // ---- ActionHost ----------------------------------------------------------------------
  BattleRandom& random() override { return rng_; }
  bool skipping() const override { return skip_battle; }
  const BattleConfig& config() const override { return *config_; }
  int deathManCount(const Fighter& f, const FighterList& fighters) const override {
    return getDeathManCount(f, fighters);
  }
  std::optional<std::string> substitutionId(const Fighter& dead) const override {
    return getSubstitutionId(dead);
  }

 private:
  void resetState();
  void lineUp();
  void lineUpByTeam();
  void lineUpAttackerByPos();
  void lineUpAssistant(const std::string& assistantId);
  void lineUpDefenders();
  void lineUpVelkor(bool restart);
  std::optional<std::string> currentFightId() const;

  std::shared_ptr<const BattleConfig> config_;
  BattleSetup setup_;
  int kind_ = 0;
  json tag_;
  json data_;
  int page_ = 1;
  json team_ = json::object();
  json record_ = json::array();
  std::array<Camp, 2> camps_;
  json superMap_ = json::object();
  BattleRandom rng_;
};

}  // namespace game::battle
