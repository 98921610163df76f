// What one request to the realm's HTTP servers may take: its head and its body.
#pragma once
#include <cstddef>

namespace realm::http {

inline constexpr std::size_t kMaxRequestBody = 64 * 1024;  // after any content coding is undone
inline constexpr std::size_t kMaxHeaderBytes = 32 * 1024;  // the request line and every header

}  // namespace realm::http
