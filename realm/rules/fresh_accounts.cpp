#include "realm/rules/fresh_accounts.h"

#include <algorithm>

#include "realm/types.h"

namespace realm {
namespace {

// Past this many clients held, those whose allowance is whole again are forgotten: the others
// made an account within the last per_client x refill_seconds.
constexpr std::size_t kClientsBeforeSweep = 1024;

}  // namespace

double FreshAccounts::left_now(const Allowance& allowance, double now) const {
  const double cap = static_cast<double>(bounds.per_client);
  if (bounds.refill_seconds <= 0) return cap;
  // A clock moved back refills nothing.
  const double gained = std::max(0.0, now - allowance.at) / bounds.refill_seconds;
  return std::min(cap, allowance.left + gained);
}

void FreshAccounts::forget_refilled(double now) {
  const double cap = static_cast<double>(bounds.per_client);
  std::erase_if(clients_, [&](const auto& entry) { return left_now(entry.second, now) >= cap; });
}

std::optional<Reply> FreshAccounts::take(std::string_view client, std::size_t accounts, double now) {
  if (accounts >= bounds.total) {
    return Reply::error(std::string(kRealmFullStatus), std::string(kRealmFullMsg));
  }
  auto it = clients_.find(client);
  const double left = it == clients_.end() ? static_cast<double>(bounds.per_client) : left_now(it->second, now);
  if (left < 1) return Reply::error(std::string(kTooManyAccountsStatus), std::string(kTooManyAccountsMsg));
  if (it == clients_.end()) {
    if (clients_.size() >= kClientsBeforeSweep) forget_refilled(now);
    it = clients_.emplace(std::string(client), Allowance{}).first;
  }
  it->second = Allowance{left - 1, now};
  return std::nullopt;
}

}  // namespace realm
