// util_system: what the game asks of the device.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host::util_system {

// The platform channel record as JSON text, an object with the members
//   "appver"    app version          setting "app_version"   (desktop default "1.0")
//   "device"    device model         setting "device_model"  (default: system and machine, e.g.
//                                                             "Linux x86_64")
//   "pt"        channel              setting "channel"       (default "desktop")
//   "os"        system               setting "os_name"       (default the system name, lower case)
//   "osver"     system version       setting "os_version"    (default the kernel release)
//   "device_mk" device mark          setting "device_mark"   (default /etc/machine-id, else "")
std::string getPlatformChannel();

// The machine's total memory in megabytes (MemTotal of /proc/meminfo, else the physical page
// count), read once a run; 0 when neither can be read.
std::int64_t getTotalMemory();

// Opens `url` in the system browser without waiting for it: the program of the setting
// "browser_command" (default "xdg-open", looked up on PATH) is started with the URL as its one
// argument, never through a shell. False when the URL is empty or no process could be started.
bool openUrlOutside(std::string_view url);

}  // namespace host::util_system
