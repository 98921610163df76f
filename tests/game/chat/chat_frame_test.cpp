// The chat receiver's cut and filing rules over chunk lists, and the sender's exact bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/chat/chat_frame.h"

namespace {

using game::chat::ChatReceiver;
using game::chat::ChatSender;
using game::chat::encodeFrame;
using json = nlohmann::json;

std::string frame(const std::string& channel, const std::string& msg) {
  return encodeFrame(json{{"pzrFlag", channel}, {"msg", msg}, {"uid", "10002"}});
}

struct ReceiverCase {
  const char* name;
  // An empty list means the frame a is fed one byte at a time; the loop below fills it in.
  std::vector<std::string> chunks;
  // The channels reported for each chunk.
  std::vector<std::vector<std::string>> changed;
  // The messages of "world" and "friend" afterwards.
  std::vector<std::string> world;
  std::vector<std::string> friends;
  bool logs = false;        // a line about dropped input is logged
  std::size_t pending = 0;  // bytes left waiting
};

std::vector<std::string> messages(ChatReceiver& r, const char* channel) {
  std::vector<std::string> out;
  // A record without msg shows as "?", so it fails the comparison instead of dropping out of it.
  for (const json& m : r.list(channel)) out.push_back(m.value("msg", std::string("?")));
  return out;
}

TEST(ChatReceiver, CutsAndFilesChunkLists) {
  const std::string a = frame("world", "a");
  const std::string b = frame("world", "b");
  // encodeFrame escapes the slash of a typed closing tag, so the first plain closing tag in the
  // stream is the frame's own.
  const std::string slash = frame("world", "x</content>y<content>z");
  // The unclosed opening at 100 turns the rest, over 64 KiB, into one frame without an end. It has
  // to be given up, or b would be read as part of it.
  std::string garbage(64 * 1024 + 200, 'g');
  garbage.insert(100, "<content>{\"pzrFlag\":");  // a frame that never closes
  std::vector<std::string> twentyOne;
  std::vector<std::string> last20;
  std::string many;
  for (int i = 1; i <= 21; ++i) {
    many += frame("friend", std::to_string(i));
    if (i > 1) last20.push_back(std::to_string(i));
  }
  // Each channel is reported once a chunk, in order of first arrival. The last row's 15: a is cut
  // at the end of its content, leaving the 6 bytes of its outer end tag and the 20 of b. The 6 + 5
  // bytes before the next opening content tag go without a log line, and 26 - 11 = 15 wait.
  const ReceiverCase cases[] = {
      {"two frames in a chunk, one report", {a + b}, {{"world"}}, {"a", "b"}, {}},
      {"split inside the opening tag", {a.substr(0, 10), a.substr(10)}, {{}, {"world"}}, {"a"}, {}},
      {"split inside the closing tag",
       {a.substr(0, a.size() - 12), a.substr(a.size() - 12)}, {{}, {"world"}}, {"a"}, {}},
      {"one byte at a time", {}, {}, {"a"}, {}},
      {"tags typed in the text arrive unchanged", {slash}, {{"world"}}, {"x</content>y<content>z"}, {}},
      {"system is filed as world", {encodeFrame(json{{"pzrFlag", "system"}, {"msg", "hi"}})},
       {{"world"}}, {"hi"}, {}},
      {"a hello is never stored", {encodeFrame(json{{"pzrFlag", "first"}, {"uid", "1"}}) + b},
       {{"world"}}, {"b"}, {}, true},
      {"the 21st record drops the oldest", {many}, {{"friend"}}, {}, last20},
      {"bad JSON is skipped, the next frame read",
       {"<xml><content>{bad</content></xml>" + b}, {{"world"}}, {"b"}, {}, true},
      {"no object and no channel are skipped",
       {"<xml><content>[1]</content></xml><xml><content>{\"msg\":\"m\"}</content></xml>"
        "<xml><content>{\"pzrFlag\":5}</content></xml>" + a},
       {{"world"}}, {"a"}, {}, true},
      {"a stray closing tag does not stall the stream", {"</content></xml>" + a, b},
       {{"world"}, {"world"}}, {"a", "b"}, {}, true},
      {"64 KiB of garbage, then a frame", {garbage, b}, {{}, {"world"}}, {"b"}, {}, true},
      {"two channels in one chunk", {a + frame("friend", "p") + b}, {{"world", "friend"}}, {"a", "b"}, {"p"}},
      {"an incomplete frame waits", {a + b.substr(0, 20)}, {{"world"}}, {"a"}, {}, false, 15},
  };
  // Copied, since the byte-by-byte case writes its chunks and reports into c.
  for (ReceiverCase c : cases) {
    SCOPED_TRACE(c.name);
    if (c.chunks.empty()) {
      for (char ch : a) c.chunks.push_back(std::string(1, ch));
      c.changed.assign(a.size(), {});
      // Indexes count from 0, so the length less the 6 bytes of the outer end tag, less 1, is the
      // last byte of the content's closing tag. The report comes there, without waiting for the
      // outer tag.
      c.changed[a.size() - std::string("</xml>").size() - 1] = {"world"};  // the closing tag's end
    }
    ChatReceiver r;
    std::vector<std::string> lines;
    r.setLog([&](std::string_view line) { lines.emplace_back(line); });
    // The loop below indexes changed by chunk, so unequal lengths must stop the test here.
    ASSERT_EQ(c.chunks.size(), c.changed.size());
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      EXPECT_EQ(r.receive(c.chunks[i]), c.changed[i]) << "chunk " << i;
    }
    EXPECT_EQ(messages(r, "world"), c.world);
    EXPECT_EQ(messages(r, "friend"), c.friends);
    EXPECT_EQ(!lines.empty(), c.logs);
    EXPECT_EQ(r.pending(), c.pending);
  }
}

TEST(ChatReceiver, GarbageBeyondTheBoundIsDroppedAndReadingResumes) {
  ChatReceiver r;
  std::vector<std::string> lines;
  r.setLog([&](std::string_view line) { lines.emplace_back(line); });
  // An opening tag, then more than the bound without a close: dropped whole.
  r.receive("<xml><content>{\"pzrFlag\":\"world\",\"msg\":\"");
  for (int i = 0; i < 70; ++i) r.receive(std::string(1024, 'q'));
  // 70 KiB went in after the opening. The extra 1024 allows for one chunk held on top of the
  // bound.
  EXPECT_LE(r.pending(), game::chat::kChatMaxPending + 1024);
  // The rest of the lost frame closes; the frame after it is read.
  EXPECT_TRUE(r.receive("\"}</content></xml>").empty());
  EXPECT_EQ(r.receive(frame("world", "after")), std::vector<std::string>{"world"});
  EXPECT_EQ(messages(r, "world"), std::vector<std::string>{"after"});
  EXPECT_FALSE(lines.empty());
}

TEST(ChatSender, WritesTheHelloThenAPrivateThenAWorldMessage) {
  ChatSender s;
  json user = {{"uid", "10001"}, {"show_name", "机甲新兵"}, {"level", 12}, {"head_icon", 1},
               {"combat", 15800}};
  // The hello names the player by its token; no later frame carries it.
  EXPECT_EQ(s.compose(&user, std::nullopt, std::nullopt, nullptr, std::nullopt, "tok-1"),
            "<xml><content>{\"combat\":15800,\"game_id\":\"222\",\"head_icon\":1,\"league_id\":\"333\","
            "\"lv\":12,\"name\":\"机甲新兵\",\"pzrFlag\":\"first\",\"uid\":\"10001\","
            "\"user_token\":\"tok-1\",\"vip\":0}</content></xml>");
  EXPECT_FALSE(s.record().contains("user_token"));
  // The name is kept from the first send; level and combat follow the record.
  user["show_name"] = "新名字";
  user["level"] = 13;
  user.erase("combat");
  // The token is passed again and stays out of the frame. Combat was erased from the user, so it
  // is left out rather than sent with its old 15800.
  EXPECT_EQ(s.compose(&user, "friend", "a/b</content>", "10002", std::nullopt, "tok-1"),
            "<xml><content>{\"game_id\":\"222\",\"head_icon\":1,\"league_id\":\"333\",\"lv\":13,"
            "\"msg\":\"a\\/b<\\/content>\",\"name\":\"机甲新兵\",\"pzrFlag\":\"friend\","
            "\"sendToUid\":\"10002\",\"uid\":\"10001\",\"vip\":0}</content></xml>");
  EXPECT_EQ(s.compose(&user, "world", "你好", nullptr, std::nullopt),
            "<xml><content>{\"game_id\":\"222\",\"head_icon\":1,\"league_id\":\"333\",\"lv\":13,"
            "\"msg\":\"你好\",\"name\":\"机甲新兵\",\"pzrFlag\":\"world\",\"uid\":\"10001\",\"vip\":0}"
            "</content></xml>");
  // The record outlives a send, so these two fields must not stay in it: a world message would
  // otherwise carry the uid of the private one before it.
  EXPECT_FALSE(s.record().contains("msg"));
  EXPECT_FALSE(s.record().contains("sendToUid"));
}

}  // namespace
