/*
 * Holds the tutorial step table of every screen it lists and runs the rule that fits the reached
 * step. A private set of short builder functions turns steps, targets and nested follow-ups into
 * rules, and buildChain assembles them once on first use. A screen calls runGuideRule, which reads
 * the reached step of team 1, picks the first fitting rule and passes its actions to
 * runGuideActions. From there tutorial steps go to the controller, which records them, and
 * everything else goes to the screen's GuideStage. Since recording raises the reached step, one
 * screen's last step selects the next screen's rule, so numbers must agree across entries.
 */
#include "game/guide/guide_chain.h"

#include "game/context.h"
#include "game/guide/game_guide_controller.h"
#include "game/shared/debug.h"

namespace game::guide {

namespace {

// The reached step is -1 when neither map has an entry, so a range meant to hold every early
// player has to begin below that, not at 0.
constexpr int kFromStart = INT_MIN;

// One action of the given kind (the other fields stay at their defaults).
GuideAction action(GuideOp op, int step = 0, std::string_view target = {}) {
  // Actions and rules keep string_views, not copies of the text. The table passes string literals
  // and constants, which last for the whole run; a view of a temporary std::string would dangle
  // once the table is built.
  GuideAction a;
  a.op = op;
  a.step = step;
  a.target = target;
  return a;
}
GuideAction show(int step, std::string_view target) { return action(GuideOp::Show, step, target); }
GuideAction send(int step) { return action(GuideOp::Send, step); }
// The follow-up actions are nested in the dialogue instead of listed after it, because
// runGuideActions does not wait: an action placed behind the dialogue in the same list would run
// while the dialogue is still open.
GuideAction dialogue(int step, std::vector<GuideAction> then = {}) {
  GuideAction a = action(GuideOp::Dialogue, step);
  a.then = std::move(then);
  return a;
}
// The row number travels in `step`, but it is never recorded or compared with the reached step, so
// a board row may be lower than the dialogue before it.
GuideAction board(int row) { return action(GuideOp::Board, row); }
// The three steps sit in `walk` and the action's own `step` stays 0. A boardRow of 0 means that no
// quest row is passed on.
GuideAction walk(int a, int b, int c, std::string_view target, int boardRow) {
  GuideAction w = action(GuideOp::Walk);
  w.walk = GuideWalk{a, b, c, target, boardRow};
  return w;
}
GuideAction lock() { return action(GuideOp::Lock); }
GuideAction open(std::string_view view) { return action(GuideOp::Open, 0, view); }
// The message text comes first and its receiver second; the receiver is stored in `target`, the
// field that holds a control name in other actions.
GuideAction message(std::string_view text, std::string_view target) {
  GuideAction a = action(GuideOp::Message, 0, target);
  a.text = text;
  return a;
}
GuideAction pointer(std::string_view target) { return action(GuideOp::Pointer, 0, target); }

GuideRule at(int from, int to, std::vector<GuideAction> actions, std::string_view when = kOnEnter,
             std::string_view condition = {}) {
  return GuideRule{from, to, std::move(actions), when, condition};
}
// A single step is a range with equal ends: at(3, ...) becomes 3 to 3. A number as second argument
// selects the range form above instead.
GuideRule at(int step, std::vector<GuideAction> actions, std::string_view when = kOnEnter,
             std::string_view condition = {}) {
  return at(step, step, std::move(actions), when, condition);
}

// Order inside a screen matters, because the first fitting rule wins: a narrow rule has to stand
// before a wide one that also holds its step. A view name should have one entry, as the lookup
// stops at the first match.
std::vector<GuideScreen> buildChain() {
  std::vector<GuideScreen> chain;

  // Steps along a path must rise or repeat, since the controller ignores one behind the reached
  // step. From 3: send 4, board 98, dialogue 99, then the walk with show 100, dialogue 101, board
  // 102 and show 103. The rule at 4 replays the story without the send, and the rule at 101
  // repeats the end of the walk for a player who enters again at that point.
  chain.push_back({"game_main_scene",
                   {
                       // The rename pop plays dialogue 3 itself after a successful rename, and
                       // the town then checks its rules again.
                       at(0, 1, {open("game_main_scene.user_rename_pop")}),
                       at(3, {send(4), board(98), dialogue(99, {walk(100, 101, 103, "btn_pve", 102)})}),
                       at(4, {board(98), dialogue(99, {walk(100, 101, 103, "btn_pve", 102)})}),
                       at(101, {board(102), show(103, "btn_pve")}),
                       at(109, {board(199), dialogue(200, {walk(201, 202, 204, "btn_shop", 203)})}),
                       at(201, {board(203), show(204, "btn_shop")}),
                       at(207, 305, {board(300), dialogue(302, {show(303, "btn_formation")})}),
                       at(306, 399, {board(397), dialogue(398, {walk(399, 400, 402, "guide_node", 0)})}),
                       at(505, 602, {board(600), dialogue(601, {walk(602, 603, 605, "btn_formation", 604)})}),
                       at(705, 800, {board(800), dialogue(801, {walk(802, 803, 805, "guide_node", 804)})}),
                       at(801, {board(804), show(805, "guide_node")}),
                       at(820, 900, {board(901), dialogue(902, {walk(903, 904, 1001, "btn_formation", 904)})}),
                       at(1006, 1103, {board(1100), dialogue(1101, {walk(1102, 1103, 1105, "guide_node", 1104)})}),
                       at(1114, 1200, {dialogue(1200, {show(1201, "main_reward_btn")})}),
                       at(1204, 1300, {board(1299), dialogue(1300, {show(1301, "btn_merge")})}),
                       at(1305, 1400, {board(1399), dialogue(1400, {show(1401, "btn_formation")})}),
                       at(1404, 1503, {board(1500), dialogue(1501, {walk(1502, 1503, 1505, "guide_node", 1504)})}),
                       at(1514, 1599, {board(1600), dialogue(1602, {walk(1603, 1604, 1606, "guide_node", 1605)})}),
                   }});

  // "chapter_card": the rectangle 370 x 440 whose lower-left corner is the content node's
  // position minus (180, 220); the chapter map resolves it.
  chain.push_back({"chapter",
                   {
                       at(101, 104, {lock(), show(104, "chapter_card")}),
                       at(506, {lock(), show(507, "backbtn")}),
                       at(801, {lock(), show(802, "chapter_card")}),
                       at(812, {show(813, "backbtn")}),
                   }});

  {
    // Some ranges include the step they start, such as 808 to 809 with dialogue 809: an equal step
    // runs again, so a player who left during the dialogue gets it once more on entering.
    GuideScreen stage{"chapter.stage",
                      {
                          at(104, {lock(), show(105, "first_stage")}),
                          at(406, {lock(), dialogue(407, {board(408), show(409, "guide_node")})}),
                          at(501, {dialogue(502, {show(503, "first_star_chest")})}),
                          at(505, {show(506, "backbtn")}),
                          at(808, 809, {lock(), dialogue(809, {board(810), show(811, "guide_node")})}),
                          at(814, 815, {lock(), dialogue(815, {board(816), show(817, "guide_node")})}),
                      }};
    // The same pattern for later stages: at S, dialogue D, then board B and show N.
    struct Later {
      int s, d, b, n;
    };
    // For the first entry, reached step 1108 locks the scrolling, plays dialogue 1110, passes row
    // 1109 and shows 1111. The raid pop then continues from 1111, so each last number here must
    // also be a first number in its pairs.
    for (Later l : {Later{1108, 1110, 1109, 1111}, Later{1508, 1510, 1509, 1511}, Later{1514, 1516, 1515, 1517},
                    Later{1609, 1611, 1610, 1612}, Later{1615, 1617, 1616, 1618}, Later{1621, 1623, 1622, 1624},
                    Later{1627, 1629, 1628, 1630}}) {
      stage.rules.push_back(at(l.s, {lock(), dialogue(l.d, {board(l.b), show(l.n, "guide_node")})}));
    }
    // Closing the stage map at these steps leads to the town instead of back.
    stage.rules.push_back(at(516, {open("game_main_scene")}, "close"));
    stage.rules.push_back(at(611, {open("game_main_scene")}, "close"));
    chain.push_back(std::move(stage));
  }

  chain.push_back({"chapter.stage.stage_reward_pop",
                   {
                       at(503, {show(504, "claim_btn")}),
                       at(504, {send(505)}),
                       at(900, {show(901, "claim_btn")}),
                   }});

  // The first rule is open-ended, yet from 514 on its show 513 is behind the reached step and does
  // nothing. Both rules hold 513, and their different moments keep them apart.
  chain.push_back({"pops.pve_reward_pop",
                   {
                       at(512, kOpenEnd, {show(513, "lingqu_btn")}, kOnEnter, "marked_row"),
                       at(513, {send(514), show(515, "m_btn_close")}, "claim_refresh"),
                   }});

  {
    GuideScreen raid{"pops.stage_raid_pop", {}};
    // Each pair is the reached step and the step to show on the fight button. The second number is
    // where the battle or the win screen takes over: 105 shows 106, the battle's skill rule holds
    // 106 and shows 107, and the win screen starts at 107.
    const int pairs[][2] = {{105, 106},   {402, 405},   {409, 410},   {805, 806},   {811, 812},   {817, 818},
                            {1105, 1106}, {1111, 1112}, {1505, 1506}, {1511, 1512}, {1517, 1518}, {1606, 1607},
                            {1612, 1613}, {1618, 1619}, {1624, 1625}, {1630, 1631}};
    for (const auto& p : pairs) raid.rules.push_back(at(p[0], {show(p[1], "btn_fight")}));
    chain.push_back(std::move(raid));
  }

  // Opened by no screen; each later show only acts when the chain has reached it.
  chain.push_back({"pops/stage_profile_pop",
                   {
                       at(704, kOpenEnd, {show(105, "fight_btn"), show(505, "fight_btn"), show(509, "fight_btn"), show(705, "fight_btn")}),
                       at(508, 703, {show(105, "fight_btn"), show(505, "fight_btn"), show(509, "fight_btn")}),
                       at(504, 507, {show(105, "fight_btn"), show(505, "fight_btn")}),
                       at(kFromStart, 503, {show(105, "fight_btn")}),
                   }});

  // A battle fought at 106 or 401-499 is a tutorial battle: when a combiner skill is ready the
  // fight pauses and points at the first skill button.
  chain.push_back({"battle",
                   {
                       at(106, {show(107, "skill_btn")}, "skill_ready"),
                       at(401, 499, {pointer("skill_btn")}, "skill_ready"),
                       // The function layer of a stage battle stays hidden while the player is
                       // level 3 or less (the battle checks the level).
                       at(kFromStart, 845, {message("hide_function_layer", "self")}, kOnEnter, "level_3_or_less"),
                       at(kFromStart, kOpenEnd, {message("close", kGuidePointerPop)}, "skill_pressed"),
                   }});

  {
    GuideScreen win{"battle_over.battle_win",
                    {
                        at(107, {show(108, "backbtn")}),
                        at(108, {send(109)}),
                        at(405, 406, {show(406, "backbtn")}),
                        at(410, 500, {show(501, "backbtn")}),
                    }};
    // These are the second numbers of the raid pairs, apart from 106, 405 and 410, whose battles
    // are covered by the rules above. For 1106 the win screen shows 1107 and then, checked again
    // at 1107, sends 1108, which is where the stage map resumes. A new raid pair needs its number
    // here too.
    for (int n : {806, 812, 818, 1106, 1112, 1506, 1512, 1518, 1607, 1613, 1619, 1625, 1631}) {
      win.rules.push_back(at(n, {show(n + 1, "backbtn")}));
      win.rules.push_back(at(n + 1, {send(n + 2)}));
    }
    // Its back button: to the town at these steps, else close the pointer and go back.
    for (auto [from, to] : std::initializer_list<std::pair<int, int>>{{kFromStart, 201}, {819, 820}, {1113, 1114}, {1519, 1520}}) {
      // These town ranges must be added before the rule for all steps below. After the battle at
      // 1112 the reached step is 1113 or 1114, which goes to the town; at 814 no range fits, so
      // the general rule goes back.
      win.rules.push_back(at(from, to, {open("game_main_scene")}, "back"));
    }
    win.rules.push_back(at(kFromStart, kOpenEnd, {message("close", kGuidePointerPop), message("go_back", "self")}, "back"));
    chain.push_back(std::move(win));
  }

  // The gacha steps pass between three views: 204 here shows 205, the energy view shows 206 and
  // sends 207, the result pop shows 208, the energy view shows 209 on its close button, and this
  // view ends with 210.
  chain.push_back({"gacha.card_gacha",
                   {
                       at(204, {show(205, "gacha_btn_1")}),
                       at(209, {show(210, "back_btn")}),
                   }});
  chain.push_back({"gacha.card_gacha.card_energy_gacha",
                   {
                       at(205, {show(206, "gacha_btn_1")}),
                       at(206, {send(207)}),
                       at(208, {show(209, "close_btn")}),
                   }});
  // The range starts at 206 so that the pop works whether or not 207 is already recorded. From 209
  // on, show 208 is behind and nothing happens.
  chain.push_back({"gacha.card_gacha.gacha_pop", {at(206, 299, {show(208, "result_node")})}});
  // Acts only while S is 16 or 17, which the chain never holds.
  for (std::string_view view : {"gacha.card_gacha.card_taikongquan_gacha", "gacha.equip_gacha.equip_taikongquan_gacha"}) {
    chain.push_back({view, {at(16, 17, {dialogue(17, {show(18, "gacha_btn_1")})})}});
  }

  // The formation screen and its pops alternate: 303 shows 304 here, the card pop shows 305, and
  // back here 305 sends 306 and shows 307. Likewise 1403 leads to 1407, the leader pop covers 1408
  // and 1409, and 1409 is finished here.
  chain.push_back({"game_formation.formation_alignment_new",
                   {
                       at(303, {show(304, "position_5")}),
                       at(305, {send(306), show(307, "m_btn_close")}),
                       at(605, {show(606, "position_2")}),
                       at(709, {show(710, "m_btn_close")}),
                       at(1001, {show(1002, "position_2")}),
                       at(1014, {show(1015, "m_btn_close")}),
                       at(1401, {show(1402, "position_3")}),
                       at(1403, {send(1404), dialogue(1406, {show(1407, "btn_leader_select")})}),
                       at(1409, {send(1410), show(1411, "m_btn_close")}),
                   }});
  chain.push_back({"game_formation.formation_alignment_pop",
                   {
                       at(304, 305, {show(305, "marked_card")}, kOnEnter, "marked_card"),
                       at(1402, 1403, {show(1403, "second_marked_card")}, kOnEnter, "second_marked_card"),
                   }});
  chain.push_back({"game_formation.formation_leader_select_pop",
                   {
                       at(1407, {show(1408, "position_2")}),
                       at(1408, {show(1409, "confirm_btn")}),
                   }});
  // A dialogue behind the reached step drops its follow-ups as well. At 1010 the range 1006 to
  // 1011 still fits, but dialogue 1008 is refused and so show 1009 never runs.
  chain.push_back({"game_formation.formation_summary",
                   {
                       at(606, {show(607, "levelup_btn")}),
                       at(701, {dialogue(702, {show(703, "stepup_btn")})}),
                       at(1002, {dialogue(1003, {show(1004, "equip_slot_1")})}),
                       at(1006, 1011, {dialogue(1008, {show(1009, "equip_slot_1")})}),
                       at(1013, {show(1014, "close_btn")}),
                   }});
  chain.push_back({"game_formation.explain_info_node.equip_info_pop",
                   {
                       at(1004, {show(1005, "marked_cell")}, kOnEnter, "marked_cell"),
                       at(1005, {send(1006)}),
                   }});
  chain.push_back({"game_formation.formation_summary_equip_pop", {at(1009, {show(1010, "btn_levelup")})}});

  // Actions are tested one by one against the reached step. At 650 the last rule's send 610 is
  // behind and is not reported, while show 701 still acts.
  chain.push_back({"hero_new.card_level_up",
                   {
                       at(607, {show(608, "material_slot_1")}),
                       at(608, {show(609, "commit_btn")}),
                       at(609, 700, {send(610), show(701, "back_btn")}),
                   }});
  chain.push_back({"hero_new.card_step_up",
                   {
                       at(703, {show(704, "commit_btn")}),
                       at(704, {send(705), dialogue(706, {show(707, "commit_btn")})}),
                       at(707, {send(708), show(709, "back_btn")}),
                       // A finished step-up keeps its buttons disabled during the animation.
                       at(704, 707, {message("keep_buttons_disabled", "self")}, "step_up_success"),
                       at(509, 510, {open("game_main_scene")}, "close"),
                   }});
  chain.push_back({"hero_new.hero_info_scene", {at(408, {open("game_main_scene")}, "back")}});
  chain.push_back({"equip_new.equip_enhance",
                   {
                       at(1010, {show(1011, "enhance_btn")}),
                       at(1011, {send(1012), show(1013, "back_btn")}),
                   }});

  // The send stands before the message so that 1204 is already recorded when game_reward checks
  // its own rule, which holds exactly 1204.
  chain.push_back({"game_reward.reward_main",
                   {
                       at(1114, 1202, {show(1203, "btn_get")}, kOnEnter, "marked_row"),
                       at(1203, {send(1204), message("check_guide", "game_reward")}),
                   }});
  chain.push_back({"game_reward", {at(1204, {show(1205, "mission_btn_close")})}});

  chain.push_back({"ronglian.hero_split",
                   {
                       at(1301, {dialogue(1302, {show(1303, "btn2")})}),
                       at(1303, {show(1304, "btn4")}),
                       at(1304, {message("checkguide", "parent")}),
                   }});
  chain.push_back({"ronglian", {at(1304, {send(1305), show(1306, "btn_close")})}});

  // Show 1704 and send 1705 run one after the other as soon as the dialogue ends, without waiting
  // for a press on the button. The reached step is then 1705, where the next entry begins.
  chain.push_back({"game_heti_scene.heti_subunit.heti_bottom",
                   {at(1628, 1704, {dialogue(1702, {show(1704, "btn_combi"), send(1705)})})}});
  chain.push_back({"game_heti_scene.heti_subunit.jinjie_bottom",
                   {at(1705, 1710, {dialogue(1706, {show(1707, "btn_skillseq")})})}});
  chain.push_back({"game_heti_scene/heti_pops/battle_sequence",
                   {
                       at(1707, {dialogue(1708, {show(1709, "marked_cell")})}, kOnEnter, "marked_cell"),
                       at(1709, {show(1710, "btn_ok")}),
                       at(1710, {send(1711), open("game_main_scene")}),
                   }});

  // Screens that no live screen opens keep an older numbering.
  chain.push_back({"hero/hero_info_scene",
                   {
                       at(407, kOpenEnd, {show(408, "btn_close")}),
                       at(kFromStart, 406, {show(405, "material_slot_1")}),
                       at(408, {open("game_main_scene")}, "back"),
                   }});
  chain.push_back({"equip/equip_enhance", {at(808, kOpenEnd, {show(809, "enhance_btn"), send(810)})}});
  chain.push_back({"game_formation/formation_summary_backup",
                   {
                       at(410, {show(411, "levelup_btn")}),
                       at(501, {dialogue(502, {show(503, "stepup_btn")})}),
                       at(703, {dialogue(704, {show(705, "equip_slot_1")})}),
                       at(706, 708, {show(709, "equip_slot_1")}),
                       at(713, {show(714, "close_btn")}),
                   }});
  chain.push_back({"pops/equip_overview_pop", {at(807, kOpenEnd, {show(808, "guide_node")})}});
  // The rule from 604 upwards has to follow the ones for 605 and 612, or it would take both steps
  // and their sends would not happen.
  chain.push_back({"game_captain_new.captain_stepup",
                   {
                       at(605, {send(606), dialogue(607, {show(612, "guide_node")})}),
                       at(612, {send(613), show(614, "guide_node")}),
                       at(604, kOpenEnd, {show(605, "guide_node")}),
                       at(614, {open("game_main_scene")}, "back"),
                   }});
  return chain;
}

}  // namespace

const std::vector<GuideScreen>& guideChain() {
  // The table is built on the first call and not changed afterwards, so pointers to its screens
  // and rules stay valid while the program runs.
  static const std::vector<GuideScreen> chain = buildChain();
  return chain;
}

const GuideScreen* guideScreen(std::string_view view) {
  for (const GuideScreen& s : guideChain()) {
    // The comparison is exact. Names with dots and names with slashes are different views here, so
    // a caller must use the spelling of the table.
    if (s.view == view) return &s;
  }
  return nullptr;
}

// A pure lookup that ignores the rule's condition. Its result can differ from what runGuideRule
// runs, because that one moves on to a later rule when a condition fails.
const GuideRule* findGuideRule(std::string_view view, int step, std::string_view when) {
  const GuideScreen* screen = guideScreen(view);
  if (!screen) return nullptr;
  for (const GuideRule& r : screen->rules) {
    if (r.when == when && r.holds(step)) return &r;
  }
  return nullptr;
}

// For the walk 100, 101, 103 with row 102 the result is one dialogue 101 holding board 102 and
// show 103. The first step, 100, is left out because it comes before the arrival.
std::vector<GuideAction> walkRest(const GuideWalk& w) {
  std::vector<GuideAction> then;
  if (w.board != 0) then.push_back(board(w.board));
  then.push_back(show(w.nextShow, w.target));
  return {dialogue(w.dialogue, std::move(then))};
}

void runGuideActions(AppContext& ctx, const std::vector<GuideAction>& actions, const std::weak_ptr<GuideStage>& weak) {
  GameGuideController& guide = ctx.game_guide_controller;
  for (const GuideAction& a : actions) {
    // The stage is locked anew for each action: it stays alive during that action even if the
    // action closes its screen, and the next round notices when it is gone.
    std::shared_ptr<GuideStage> stage = weak.lock();
    if (!stage) return;  // the screen is gone
    switch (a.op) {
      case GuideOp::Show: {
        ScreenParamsPtr params;
        // A node is preferred over a rectangle, so guideRect is asked only when the stage has no
        // node of that name.
        if (engine::NodePtr node = stage->guideTarget(a.target)) {
          params = guideParams(node);
        } else if (auto rect = stage->guideRect(a.target)) {
          params = guideRectParams(*rect);
        } else {
          cclog("guide: no target for step", a.step, std::string(a.target));
          // This leaves the switch, not the loop. The step is not recorded, and the actions after
          // it still run.
          break;
        }
        guide.gameGuide("show", 1, a.step, params);
        break;
      }
      // The step is recorded at once and the loop goes on without waiting for the server's reply.
      case GuideOp::Send:
        guide.gameGuide("send", 1, a.step);
        break;
      case GuideOp::Dialogue: {
        ScreenParamsPtr params;
        if (!a.then.empty()) {
          AppContext* c = &ctx;
          // The follow-ups are copied because the dialogue may end long after this call, when the
          // list being run, such as one returned by walkRest, may no longer exist. The context is
          // held by plain pointer and must outlive the dialogue.
          std::vector<GuideAction> then = a.then;
          // Holding the stage weakly lets the screen close during the dialogue. In that case none
          // of the follow-ups run, sends included.
          params = guideThen([c, then, weak] { runGuideActions(*c, then, weak); });
        }
        guide.gameGuide("drama", 1, a.step, params);
        break;
      }
      case GuideOp::Board:
        stage->guideBoard(a.step);
        break;
      case GuideOp::Walk:
        // The loop does not wait for the walk either; in the table a walk is the last action of
        // its list, and what follows the arrival comes from walkRest.
        stage->guideWalk(a.walk);
        break;
      case GuideOp::Lock:
        stage->guideLock();
        break;
      case GuideOp::Open:
      case GuideOp::Message:
      case GuideOp::Pointer:
        // The whole action is passed because three kinds share this call, and the stage needs `op`
        // to tell them apart.
        stage->guideOther(a);
        break;
    }
  }
}

const GuideRule* runGuideRule(AppContext& ctx, std::string_view view, const std::shared_ptr<GuideStage>& stage,
                              std::string_view when) {
  const GuideScreen* screen = guideScreen(view);
  if (!screen || !stage) return nullptr;
  // The step is read once, before any action raises it, and one call runs at most one rule. On the
  // win screen at 107, show 108 raises the step, but the rule for 108 waits for another call.
  const int step = ctx.game_guide_controller.getIdByTeam(1);
  for (const GuideRule& r : screen->rules) {
    if (r.when != when || !r.holds(step)) continue;
    // The stage is asked only after range and moment fit. The base guideCondition accepts nothing
    // but an empty name, so a screen must override it for its named conditions or those rules are
    // passed over.
    if (!r.condition.empty() && !stage->guideCondition(r.condition)) continue;
    runGuideActions(ctx, r.actions, stage);
    // A non-null result means that a rule was chosen, not that something was shown: its steps may
    // all have been behind or without a target.
    return &r;
  }
  return nullptr;
}

}  // namespace game::guide
