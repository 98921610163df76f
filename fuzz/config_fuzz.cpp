// A config table file read back through getConfigByName and the config table caches. The input
// picks the form: text starting with the ".configtea" header is that file as it stands; a
// leading "!" encodes the rest as a ".configtea" file (so the JSON inside is explored); anything
// else is the plain ".config" file. Shipped tables and encoded files are seeds as they stand.
#include <filesystem>

#include "engine/platform/file_utils.h"
#include "fuzz/fuzz_support.h"
#include "game/game_config.h"
#include "host/base/config_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  static const std::string writable = (rc_fuzz::scratch() / "writable").string() + "/";
  static engine::FileUtils files(writable, {});
  const std::string_view input = rc_fuzz::text(data, size);
  int form = 0;
  std::string_view body = input;
  if (input.starts_with(host::kConfigTeaHeader)) {
    form = 2;
  } else if (input.starts_with('!')) {
    form = 1;
    body.remove_prefix(1);
  }

  std::error_code ec;
  std::filesystem::remove(writable + "config/t.config", ec);
  std::filesystem::remove(writable + "config/t.configtea", ec);
  if (form == 0) {
    rc_fuzz::writeScratch("writable/config/t.config", body);
  } else if (form == 1) {
    rc_fuzz::writeScratch("writable/config/t.configtea", host::encodeConfigTea(body, "robot_cards"));
  } else {
    rc_fuzz::writeScratch("writable/config/t.configtea", body);
  }

  host::util_json direct = host::getConfigByName(files, form == 0 ? "config/t.config" : "config/t.configtea", form != 0);
  (void)direct.getFormatBuffer();

  game::ConfigStore store(files);
  host::util_json node = store.getConfig("t");
  for (int i = 0; i < node.getNodeCount() && i < 64; ++i) {
    host::util_json row = node.getNodeAt(i);
    (void)row.getKey();
    (void)row.toInt();
    (void)row.toStr();
  }
  game::TablePtr table = store.getConfigTable("t");
  game::TablePtr kept = store.getTableConfig("t");
  store.deleteConfigData("t");
  if (table && kept && *table != *kept) __builtin_trap();  // one file, one table
  return 0;
}
