/*
 * Pins down conversions that let loosely typed JSON values behave like Lua ones: number to text,
 * id to text, text to number, truthiness and field lookup. "No value" comes back in three forms
 * that callers must tell apart: std::nullopt from idText and toNumber, a null json from field, and
 * a null pointer from find.
 */
#include "engine/platform/loose.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;
using nlohmann::json;

TEST(LooseNumberText, PrintsNumbersTheWayLuaDoes) {
  // The texts match printf's %.14g. Fourteen significant digits turn 1/3 into 0.33333333333333,
  // and a number switches to exponent form once its exponent reaches 14, so 99999999999999 stays
  // plain while 1e14 does not.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1, "1"},
      {40, "40"},
      {40.0, "40"},
      {127.5, "127.5"},
      {-3, "-3"},
      {1e15, "1e+15"},
      {0.1, "0.1"},
      {1e14, "1e+14"},
      {99999999999999.0, "99999999999999"},
      {1.0 / 3, "0.33333333333333"},
      {-0.5, "-0.5"},
      {9007199254740993.0, "9.007199254741e+15"},
      {1e-5, "1e-05"},
      {123456.789, "123456.789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberText(c.value), c.text);
  }
}

TEST(LooseIdText, TurnsAnyScalarIdIntoTextAndNothingIntoNothing) {
  // The JSON library keeps signed, unsigned and floating numbers as separate kinds, so an id has
  // to give the same text whichever kind it arrived as.
  EXPECT_EQ(idText(json(40)), "40");
  EXPECT_EQ(idText(json(40.0)), "40");
  EXPECT_EQ(idText(json::parse("40.0")), "40") << "a float id in a reply is the same id";
  EXPECT_EQ(idText(json::parse("127.5")), "127.5");
  EXPECT_EQ(idText(json(std::uint64_t{7})), "7");
  EXPECT_EQ(idText(json(-3)), "-3");
  EXPECT_EQ(idText(json("1001")), "1001");
  EXPECT_EQ(idText(json(true)), "true");
  EXPECT_EQ(idText(json()), std::nullopt);
  EXPECT_EQ(idText(json::object()), std::nullopt);
  EXPECT_EQ(idText(json::array()), std::nullopt);
}

TEST(LooseToNumber, FollowsTonumberRules) {
  // Hex takes a sign too, so "-0x10" is -16, and leading zeros do not mean octal: "007" is 7.
  const struct {
    const char* text;
    double value;
  } numbers[] = {
      {"12", 12},      {" 12 ", 12},   {"0x10", 16}, {"1e3", 1000}, {"-3", -3},
      {"+5", 5},       {".5", 0.5},    {"5.", 5},    {"\t7\n", 7},  {"-0x10", -16},
      {"0XfF", 255},   {"1.5E-1", 0.15}, {"007", 7},
  };
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.text);
    // The explicit string_view picks the text overload, as a bare const char* converts to json as
    // well.
    std::optional<double> n = toNumber(std::string_view(c.text));
    ASSERT_TRUE(n.has_value());
    EXPECT_DOUBLE_EQ(*n, c.value);
  }
  // The whole text must be one number, so "12a" and "1 2" fail instead of giving 12. The words
  // "inf" and "nan" are refused although strtod would take them.
  for (const char* text : {"", " ", "abc", "12a", "1e", "0x", "0xg", "inf", "nan", "-inf", "--1",
                           "1 2", "+", "."}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(toNumber(std::string_view(text)), std::nullopt);
  }
}

TEST(LooseToNumber, TakesNumbersAndNumericTextOfJsonValues) {
  EXPECT_EQ(toNumber(json(3)), 3.0);
  EXPECT_EQ(toNumber(json(2.5)), 2.5);
  EXPECT_EQ(toNumber(json("4")), 4.0);
  EXPECT_EQ(toNumber(json("four")), std::nullopt);
  EXPECT_EQ(toNumber(json(true)), std::nullopt);
  EXPECT_EQ(toNumber(json()), std::nullopt);
  EXPECT_EQ(toNumber(json::array({1})), std::nullopt);
}

TEST(LooseTruthy, OnlyNothingAndFalseAreFalse) {
  EXPECT_FALSE(engine::loose::truthy(json()));
  EXPECT_FALSE(engine::loose::truthy(json(false)));
  EXPECT_FALSE(engine::loose::truthy(static_cast<const json*>(nullptr)));
  // Unlike in C++, zero and the empty string count as true here.
  for (const json& v : {json(true), json(0), json(""), json::object(), json::array(), json("0")}) {
    SCOPED_TRACE(v.dump());
    EXPECT_TRUE(engine::loose::truthy(v));
    EXPECT_TRUE(engine::loose::truthy(&v));
  }
}

TEST(LooseField, AbsentFieldsAreNothing) {
  json row = {{"id", "40"}, {"hp", 0}, {"off", nullptr}};
  EXPECT_EQ(&engine::loose::field(row, "id"), &row["id"]) << "the field itself, not a copy";
  EXPECT_EQ(engine::loose::find(row, "hp"), &row["hp"]);
  EXPECT_TRUE(engine::loose::field(row, "missing").is_null());
  EXPECT_EQ(engine::loose::find(row, "missing"), nullptr);
  EXPECT_TRUE(engine::loose::field(row, "off").is_null());
  // Looking up a name in something that is no object yields nothing instead of throwing.
  EXPECT_EQ(engine::loose::find(json::array({1}), "0"), nullptr);
  EXPECT_TRUE(engine::loose::field(json("text"), "id").is_null());
  EXPECT_FALSE(row.contains("missing")) << "reading an absent field must not insert it";
}

}  // namespace
