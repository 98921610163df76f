// Account passwords as the master server keeps them: a random salt and the PBKDF2-HMAC-SHA256
// hash of the password under it, never the password itself. Checking compares in constant
// time; an account without a hash (one of the platform login kit) matches no password, and no
// account a password holding a NUL byte.
//
// Hashing is slow by design (10,000 rounds), so the realm never hashes under its lock: a request
// carries a PasswordWork, and a handler that needs a verdict or a new hash it does not have yet
// throws PasswordWork::Needed. The realm then undoes the request, does the work without the
// lock (at most kHashSlots requests at once, so hashing never takes every core), and answers the
// request again, which now finds the work done. A verdict is kept with the hash it was made
// against, so an account whose hash changed meanwhile is checked anew.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace realm {

struct PasswordHash {
  std::string salt;  // random bytes
  std::string hash;  // derived bytes; empty: no password
  bool empty() const { return hash.empty(); }
};

PasswordHash hash_password(std::string_view password);
bool check_password(const PasswordHash& stored, std::string_view password);

inline constexpr int kHashSlots = 4;

// The password work of one request, for its password.
class PasswordWork {
 public:
  struct Needed {};  // thrown by matches() and fresh() when the work is still to do

  explicit PasswordWork(std::string password) : password_(std::move(password)) {}

  // Whether the password matches `stored` (never for an empty one, which needs no work).
  bool matches(const PasswordHash& stored);
  // A new salted hash of the password.
  const PasswordHash& fresh();

  // Whether a handler asked for work not done yet; run() does it (call it without the lock).
  bool pending() const { return wanted_.has_value() || (want_fresh_ && !fresh_); }
  void run();

 private:
  struct Verdict {
    PasswordHash stored;
    bool matches = false;
  };
  std::string password_;
  std::vector<Verdict> verdicts_;
  std::optional<PasswordHash> wanted_;
  bool want_fresh_ = false;
  std::optional<PasswordHash> fresh_;
};

}  // namespace realm
