// How many accounts the master server makes for names it has not seen (the platform road's
// server list and "new_user", "register"): each client, known by its address, may make
// `per_client` at once and then one more every `refill_seconds`; and the realm holds at most
// `total` accounts in all. Past either bound the request is refused with a message saying which,
// and nothing is made, so a flood of fresh names neither grows the realm without end nor holds
// its lock. Names it knows are not counted: a returning player always gets in.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace realm {

struct Reply;

inline constexpr std::string_view kTooManyAccountsStatus = "error_account_rate";
inline constexpr std::string_view kTooManyAccountsMsg = "创建账号过于频繁，请稍后再试";
inline constexpr std::string_view kRealmFullStatus = "error_account_full";
inline constexpr std::string_view kRealmFullMsg = "服务器账号已满，无法创建新账号";

struct FreshAccountBounds {
  std::size_t per_client = 1000;
  double refill_seconds = 1.0;
  std::size_t total = 5000;
};

class FreshAccounts {
 public:
  FreshAccountBounds bounds;

  // The refusal when `client` may make no account now, the realm holding `accounts`; else the
  // account is counted against the client's allowance and nothing is returned. `now` in seconds
  // (the realm's clock).
  std::optional<Reply> take(std::string_view client, std::size_t accounts, double now);

 private:
  struct Allowance {
    double left = 0;  // accounts the client may still make at `at`
    double at = 0;
  };
  double left_now(const Allowance& allowance, double now) const;
  // Forgets the clients whose allowance is whole again (they would start from it anyway).
  void forget_refilled(double now);

  std::map<std::string, Allowance, std::less<>> clients_;
};

}  // namespace realm
