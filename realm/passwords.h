// Account passwords as the master server keeps them: a random salt and the PBKDF2-HMAC-SHA256
// hash of the password under it, never the password itself. Checking compares in constant
// time; an account without a hash (one of the platform login kit) matches no password, and no
// account a password holding a NUL byte.
#pragma once
#include <string>
#include <string_view>

namespace realm {

struct PasswordHash {
  std::string salt;  // random bytes
  std::string hash;  // derived bytes; empty: no password
  bool empty() const { return hash.empty(); }
};

PasswordHash hash_password(std::string_view password);
bool check_password(const PasswordHash& stored, std::string_view password);

}  // namespace realm
