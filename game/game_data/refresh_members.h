// The members of a reply's "data" that the reply refresh (responseGameData) reads.
#pragma once
#include <string_view>

namespace game {

// True for a member of a reply's "data" that the refresh reads ("inreview"): a request layer
// that leaves data members undecoded decodes these all the same.
bool refreshReadsDataMember(std::string_view name);

}  // namespace game
