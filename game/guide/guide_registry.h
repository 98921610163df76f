// `__guidecfg`: the one-time guides of a screen, by name ("combiner_merge", "combiner_go" of
// the older combiner choice pop). A guide is due until it is recorded as shown; the record is
// the account's own: one entry of the device's local data per user token ("guidecfg_<token>",
// a JSON object name -> true), so a second account on the device sees its guides again and a
// reload of the game keeps what was shown.
//
// Rules: `needGuide` answers true for a name not recorded yet; `completedGuide` records it (a
// second call changes nothing). Names are kept as given; an empty name is never due and is not
// recorded. Before login (no token, no player state) nothing is due and nothing is recorded, so a
// guide never shows for an account it cannot be recorded for.
#pragma once
#include <string>
#include <string_view>

namespace game {

class AppContext;

class GuideRegistry {
 public:
  explicit GuideRegistry(AppContext& ctx) : ctx_(ctx) {}
  bool needGuide(std::string_view name) const;
  void completedGuide(std::string_view name);
  // The local-data key of the logged-in account ("" before login).
  std::string storeKey() const;

 private:
  AppContext& ctx_;
};

}  // namespace game
