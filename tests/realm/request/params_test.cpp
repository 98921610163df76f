// The request number rule: which texts are whole numbers of a field's range, and how a method's
// reads gather into one refusal.
#include <gtest/gtest.h>

#include "realm/request/params.h"

namespace {

namespace rp = realm::request_params;

realm::Request request_of(realm::Params params) {
  realm::Request request;
  request.params = std::move(params);
  return request;
}

TEST(RequestNumbers, AWholeNumberOfTheRangeIsGoodAnythingElseIsNot) {
  struct Case {
    const char* text;
    std::optional<long long> expected;  // in the range 0..100
  };
  const Case cases[] = {
      {"0", 0},
      {"100", 100},
      {"42", 42},
      {" 7 ", 7},               // blanks around, as the loose rule reads them
      {"+8", 8},
      {"12.0", 12},             // a whole value written as a decimal
      {"1e1", 10},
      {"0x10", 16},
      {"101", std::nullopt},    // past the range
      {"-1", std::nullopt},
      {"1.5", std::nullopt},    // not whole
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"1e400", std::nullopt},
      {"9223372036854775807", std::nullopt},   // the overflow input of the stage end
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"18446744073709551617", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rp::whole_text(c.text, 0, 100), c.expected) << '"' << c.text << '"';

  // The range decides for large values too.
  EXPECT_EQ(rp::whole_text("9007199254740992", 0, 9007199254740992LL), 9007199254740992LL);
  EXPECT_EQ(rp::whole_text("-5", -10, -1), -5);
  EXPECT_FALSE(rp::whole_text("9223372036854775807", 0, 9223372036854775807LL)) << "2^63 rounds past the range";
}

TEST(RequestNumbers, TheFirstBadFieldRefusesTheMethodAndLaterReadsStayInRange) {
  const realm::Request request =
      request_of({{"chapter", "9223372036854775807"}, {"stage_step", "2"}, {"is_win", "yes"}, {"page", "1"}});
  rp::Numbers n(request);
  EXPECT_EQ(n.whole("chapter", 1, 999), 1) << "a bad field reads as its minimum";
  EXPECT_EQ(n.whole("stage_step", 0, 9), 2);
  EXPECT_FALSE(n.flag("is_win"));
  EXPECT_EQ(n.whole_or("page", 0, 5, 0), 1);
  EXPECT_EQ(n.whole_or("times", 1, 10, 1), 1) << "an absent optional field gives its fallback";
  EXPECT_FALSE(n.good());
  const std::optional<realm::Reply> refused = n.refusal();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, rp::kBadParam);
  EXPECT_EQ(refused->msg, "参数错误：chapter") << "the first bad field is named";
}

TEST(RequestNumbers, AbsentRequiredFieldsAndTwoValuesAreBadOneRepeatedValueIsGood) {
  struct Case {
    const char* name;
    realm::Params params;
    bool good;
  };
  const Case cases[] = {
      {"all present", {{"a", "1"}, {"b", "0"}}, true},
      {"a required field absent", {{"a", "1"}}, false},
      {"an empty value", {{"a", "1"}, {"b", ""}}, false},
      {"one value sent twice", {{"a", "1"}, {"a", "1"}, {"b", "0"}}, true},
      {"two values of one field", {{"a", "1"}, {"a", "3"}, {"b", "0"}}, false},
  };
  for (const Case& c : cases) {
    const realm::Request request = request_of(c.params);
    rp::Numbers n(request);
    n.whole("a", 0, 5);
    n.flag("b");
    EXPECT_EQ(n.good(), c.good) << c.name;
    EXPECT_EQ(n.refusal().has_value(), !c.good) << c.name;
  }
  EXPECT_EQ(rp::key_text(rp::whole_text(" 102.0", 1, 999).value()), "102") << "keys are spelt from the value";
}

// Any field, text or number, sent twice with two values refuses the request, named by the first
// such field; the same value twice is one value.
TEST(RequestFields, AFieldSentTwiceWithTwoValuesRefusesTheRequest) {
  struct Case {
    const char* name;
    realm::Params params;
    const char* refused;  // the field named, nullptr: none
  };
  const Case cases[] = {
      {"every field once", {{"a", "1"}, {"name", "x"}}, nullptr},
      {"one text sent twice alike", {{"name", "x"}, {"name", "x"}}, nullptr},
      {"a text with two values", {{"name", "x"}, {"name", "y"}}, "name"},
      {"a number with two values", {{"a", "1"}, {"a", "2"}}, "a"},
      {"a value and an empty one", {{"name", "x"}, {"name", ""}}, "name"},
      {"two values among three", {{"t", "x"}, {"t", "x"}, {"t", "z"}}, "t"},
      {"the first field by name", {{"z", "1"}, {"z", "2"}, {"b", "1"}, {"b", "2"}}, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<realm::Reply> refused = rp::twice_refusal(request_of(c.params));
    ASSERT_EQ(refused.has_value(), c.refused != nullptr);
    if (!refused) continue;
    EXPECT_EQ(refused->status, rp::kBadParam);
    EXPECT_EQ(refused->msg, std::string("参数错误：") + c.refused);
  }
}

}  // namespace
