// Stand-ins: an older screen answering for a live view name.
//
// Some live pop-ups report to fixed view names of live screens ("hero_new.card_step_up",
// "game_formation.formation_summary", ...) rather than to their opener. An older screen that
// opens such a pop declares, once its control exists (its onCreate), the live names it stands in
// for. While that control is open and no screen of such a name is (the full screen, a pop-up of
// it or a front-layer pop-up), a message that updateMsg sends to the name reaches the stand-in
// instead, renamed where the declaration says so (a number stays a number). Live screens are
// unchanged: while a screen of the name is open the message goes where it always went, and with
// no stand-in open it is dropped with its log line as before. Of several stand-ins for one name
// the full screen comes first, then its pop-ups in name order, then the front-layer pop-ups.
//
// The declarations live beside the framework's registry of controls and go with the control
// (its destruction drops them); a control that has been destroyed is never reached.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class controlBase;

struct StandIn {
  std::string name;
  // A message named by a key arrives under its value.
  std::map<std::string, std::string, std::less<>> renames;
};

// Declares that the control stands in for the live view name.
void standInFor(controlBase& control, std::string liveName,
                std::map<std::string, std::string, std::less<>> renames = {});
// The names the control stands in for, in declaration order.
std::vector<StandIn> standInsOf(const controlBase& control);

}  // namespace game
