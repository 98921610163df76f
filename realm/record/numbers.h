// `record/numbers`: the one rule by which the realm reads a number of its own records.
//
// The player records (realm/data/players/, and what the handlers wrote into them) and the
// config tables are outside input too: a hand-edited record or a table row may hold 1e300, a
// word, true or an object where a count stands. A handler reads every such number through
// this header, under the same text rule as the client (engine::loose::toNumber: blanks around,
// a sign, decimals, exponents, "0x" hex; "12abc", "inf" and "nan" are no numbers):
//
//   number(v, fallback)  a JSON number as it stands, numeric text converted; `fallback` (0
//                        unless given) for anything else (null, true, objects, arrays, words)
//                        and for a value no whole number could hold (1e300, 2^63, infinities),
//                        so a number read here always has an integer part in the 64-bit range;
//   whole(v, fallback)   the same truncated toward zero to a whole number
//                        (engine::loose::wholeNumber): casting 1e300 to an integer would be
//                        undefined, here it is the fallback. A JSON integer is taken exactly.
//   whole_int(v, fallback) the same for an int field, `fallback` outside the int range.
//
// Each call site gives the fallback its field means when absent (a level of 1, a refresh
// rate of 600), and checks what it needs beyond that (a cap, a price not above the money)
// itself. Request parameters are read by realm/request/params.h instead, which refuses a bad
// one; a record's bad number is the realm's own data and falls back.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

namespace realm::record_numbers {

using nlohmann::json;

// The value as a number of magnitude below 2^63, or nothing.
std::optional<double> number_if(const json& value);
double number(const json& value, double fallback = 0);

// The value as a whole number of the 64-bit range, or nothing.
std::optional<long long> whole_if(const json& value);
long long whole(const json& value, long long fallback = 0);
// The same narrowed to int (engine::loose::wholeInt): `fallback` outside the int range.
int whole_int(const json& value, int fallback = 0);

// Sums and products of such numbers, saturated at the ends of the 64-bit range: a record
// holding 2^63 - 1 plus a grant stays at the end instead of wrapping round.
long long saturating_add(long long a, long long b);
long long saturating_mul(long long a, long long b);

}  // namespace realm::record_numbers
