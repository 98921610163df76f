// The chat receiver over arbitrary bytes cut into chunks of varying sizes (the input's first
// bytes choose the sizes), the way the TCP client hands a stream over: every frame is cut and
// filed, the lists stay within 20 records and the buffer within its bound.
#include "fuzz/fuzz_support.h"
#include "game/chat/chat_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = rc_fuzz::text(data, size);
  if (text.size() < 4) return 0;
  // Four bytes of chunk sizes, used in turn.
  const unsigned char sizes[4] = {static_cast<unsigned char>(text[0]), static_cast<unsigned char>(text[1]),
                                  static_cast<unsigned char>(text[2]), static_cast<unsigned char>(text[3])};
  text.remove_prefix(4);

  game::chat::ChatReceiver receiver;
  receiver.setLog([](std::string_view) {});
  std::size_t at = 0;
  for (std::size_t turn = 0; at < text.size(); ++turn) {
    const std::size_t n = std::min<std::size_t>(text.size() - at, 1 + sizes[turn % 4] * 17u);
    const std::vector<std::string> changed = receiver.receive(text.substr(at, n));
    at += n;
    for (const std::string& channel : changed) {
      const nlohmann::json* list = receiver.find(channel);
      if (!list || !list->is_array() || list->empty()) __builtin_trap();
      if (list->size() > game::chat::kMessagesPerChannel) __builtin_trap();
      if (channel == "system" || channel == "first") __builtin_trap();
      // Every filed record is an object with its channel; encoding it again cuts back to it.
      const nlohmann::json& record = list->back();
      if (!record.is_object()) __builtin_trap();
      game::chat::ChatReceiver again;
      again.setLog([](std::string_view) {});
      if (again.receive(game::chat::encodeFrame(record)).size() != 1) __builtin_trap();
    }
    if (receiver.pending() > game::chat::kChatMaxPending + n) __builtin_trap();
  }
  return 0;
}
