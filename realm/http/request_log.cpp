#include "realm/http/request_log.h"

namespace realm::http {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A parameter name as the server decodes it.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// A pair's parameter name as the HTTP library reads it: the pair is cut at every '=', each piece
// trimmed of spaces and tabs, and the first piece left non-empty is the name ("=passwd=x" names
// passwd, " passwd=x" too).
std::string_view name_of(std::string_view pair) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= pair.size(); ++i) {
    if (i < pair.size() && pair[i] != '=') continue;
    std::string_view piece = pair.substr(begin, i - begin);
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    if (!piece.empty()) return piece;
    begin = i + 1;
  }
  return {};
}

bool is_secret(std::string_view name) {
  const std::string plain = decoded(name);
  return plain == "user_token" || plain == "passwd";
}

// The heap a node of a std::multimap of two strings takes beside their texts, and a request
// beside its texts: rounded up, so the count never falls short of the real use.
constexpr std::size_t kParamShare = 128;
constexpr std::size_t kRequestShare = sizeof(Request) + 64;

std::size_t cost_of(const Request& r) {
  std::size_t cost = kRequestShare + r.verb.size() + r.path.size() + r.method.size() + r.query.size() + r.body.size();
  for (const auto& [name, value] : r.params) cost += kParamShare + name.size() + value.size();
  return cost;
}

}  // namespace

std::string without_secrets(std::string_view target) {
  const std::size_t mark = target.find('?');
  if (mark == std::string_view::npos) return std::string(target);
  std::string out(target.substr(0, mark + 1));
  std::string_view query = target.substr(mark + 1);
  for (;;) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    // A secret's value is whatever the library would take as it (the last piece), so the pair
    // becomes its name and the mask alone.
    const std::string_view name = name_of(pair);
    if (!name.empty() && pair.find('=') != std::string_view::npos && is_secret(name)) {
      out += name;
      out += "=***";
    } else {
      out += pair;
    }
    if (end == std::string_view::npos) break;
    out += '&';
    query.remove_prefix(end + 1);
  }
  return out;
}

void RequestLog::add(const Request& request) {
  Entry entry;
  Request& kept = entry.request;
  kept.server = request.server;
  kept.verb = request.verb;
  kept.path = request.path;
  kept.method = request.method;
  kept.params = request.params;
  kept.query = request.query.substr(0, bounds_.cut);
  kept.body = request.body.substr(0, bounds_.cut);
  kept.configs = request.configs;
  kept.world = request.world;
  entry.cost = cost_of(kept);
  bytes_ += entry.cost;
  ring_.push_back(std::move(entry));
  while (ring_.size() > 1 && (ring_.size() > bounds_.max_requests || bytes_ > bounds_.max_bytes)) {
    bytes_ -= ring_.front().cost;
    ring_.pop_front();
  }
}

std::vector<Request> RequestLog::entries() const {
  std::vector<Request> out;
  out.reserve(ring_.size());
  for (const Entry& e : ring_) out.push_back(e.request);
  return out;
}

void RequestLog::clear() {
  ring_.clear();
  bytes_ = 0;
}

}  // namespace realm::http
