// The secret tokens of the sample realm's players (the `token` of their records under
// realm/data/players/), for tests that call the game server as one of them without logging in.
// Their public ids (10001, 10020, 10605) are what other players see, and work as no token.
#pragma once

namespace rc_test {

inline constexpr const char* kSampleToken = "acf76f94f4df5872017025bb";       // player 10001
inline constexpr const char* kSampleToken10020 = "220430b950c0092e6016b676";  // player 10020
inline constexpr const char* kSampleToken10605 = "b2b0f2f3ba1be30a06c4b14a";  // player 10605

}  // namespace rc_test
