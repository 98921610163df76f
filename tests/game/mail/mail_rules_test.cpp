// The mail list of a reply, the mail pop's tags and gift places, and the older pop's title.
#include <gtest/gtest.h>

#include "game/mail/mail_rules.h"

namespace {

using namespace game::mail;
using nlohmann::json;

TEST(MailList, TheServersListRenumbered) {
  const json before = {{"messages", {{{"id", "a"}, {"title", "A"}}, {{"id", "b"}, {"title", "B"}}, {{"id", "c"}, {"title", "C"}}}}};
  EXPECT_EQ(mailAt(before, 2)->at("id"), "b");
  // After reading "b" the reply's list is shown; positions index it afresh.
  const json after = {{"messages", {{{"id", "a"}, {"title", "A"}}, {{"id", "c"}, {"title", "C"}}}}, {"reward", json::object()}};
  EXPECT_EQ(mailList(after).size(), 2u);
  EXPECT_EQ(mailAt(after, 2)->at("id"), "c");
  EXPECT_EQ(mailAt(after, 3), std::nullopt);
  EXPECT_EQ(mailAt(after, 0), std::nullopt);
  // Without messages, or with something else there: an empty list.
  EXPECT_TRUE(mailList(json::object()).empty());
  EXPECT_TRUE(mailList({{"messages", "x"}}).empty());
  EXPECT_TRUE(mailList(nullptr).empty());
}

TEST(MailPop, TagsAndGiftForms) {
  EXPECT_EQ(mailTag(101), MailTag::read);
  EXPECT_EQ(mailTag(103), MailTag::read);
  for (int even : {2, 100, 102, 104}) EXPECT_EQ(mailTag(even), MailTag::backToList) << even;
  EXPECT_EQ(mailTag(99999), MailTag::toScene);
  EXPECT_EQ(mailTag(105), MailTag::none);
  EXPECT_TRUE(hasGifts({{"gift", {{4, 0, 100}}}}));
  EXPECT_FALSE(hasGifts({{"gift", json::array()}}));
  EXPECT_FALSE(hasGifts({{"title", "x"}}));
  EXPECT_FLOAT_EQ(giftShare(0), 0.1f);
  EXPECT_FLOAT_EQ(giftShare(2), 0.7f);
  EXPECT_FLOAT_EQ(giftShare(3), 1.0f) << "a fourth gift on the right edge";
}

TEST(MessagePop, TitleAndSpread) {
  EXPECT_EQ(messageTitle({{"send_name", "sys"}}), "系统消息");
  EXPECT_EQ(messageTitle({{"send_name", "铁壁"}}), "铁壁");
  EXPECT_FLOAT_EQ(spreadShare(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(spreadShare(0, 3), 0.25f);
  EXPECT_FLOAT_EQ(spreadShare(2, 3), 0.75f);
}

}  // namespace
