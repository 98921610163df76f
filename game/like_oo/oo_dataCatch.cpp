/*
 * Keeps json values by name and updates them in place. save finds the stored value, replaces it
 * when either side is plain, and otherwise hands both tables to merge, which recurses through
 * nested tables. The result tells the caller whether the stored value differs from before; type
 * changes are logged, not refused.
 */
#include "game/like_oo/oo_dataCatch.h"

#include "game/shared/debug.h"

namespace game {

namespace {

bool isTable(const json& v) { return v.is_object() || v.is_array(); }

// The runtime's type names, for the log lines.
const char* typeName(const json& v) {
  if (isTable(v)) return "table";
  if (v.is_string()) return "string";
  if (v.is_number()) return "number";
  if (v.is_boolean()) return "boolean";
  return "nil";
}

bool sameType(const json& a, const json& b) {
  return std::string_view(typeName(a)) == typeName(b);
}

// Merges `from` into the table `into`; true when anything changed.
bool merge(json& into, const json& from) {
  bool changed = false;
  auto visit = [&](json& slot, const json& v) {
    if (!sameType(slot, v)) {
      cclog("the data format possibly changes");
      slot = v;
      changed = true;
    } else if (isTable(v)) {
      // merge stands first: behind a true `changed` the || would skip it and lose the nested
      // update.
      changed = merge(slot, v) || changed;
    } else if (slot != v) {
      slot = v;
      changed = true;
    }
  };
  if (from.is_object()) {
    if (!into.is_object()) {
      into = from;
      return true;
    }
    for (auto it = from.begin(); it != from.end(); ++it) {
      auto found = into.find(it.key());
      if (found == into.end()) {
        cclog("the data format possibly changes");
        into[it.key()] = it.value();
        changed = true;
      } else {
        visit(*found, it.value());
      }
    }
  } else if (from.is_array()) {
    if (!into.is_array()) {
      into = from;
      return true;
    }
    // Arrays merge by position and never shrink: saving [9] over [1,2,3] leaves [9,2,3] and gives
    // true. Likewise, keys absent from a new object keep their stored values.
    for (size_t i = 0; i < from.size(); ++i) {
      if (i >= into.size()) {
        cclog("the data format possibly changes");
        into.push_back(from[i]);
        changed = true;
      } else {
        visit(into[i], from[i]);
      }
    }
  }
  return changed;
}

}  // namespace

void dataCatch::createCatch(const std::string& name, json value) {
  values_.insert_or_assign(name, std::move(value));
}

json dataCatch::get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) {
    cclog(fmt::format("get {} is nil", name));
    return nullptr;
  }
  return it->second;
}

bool dataCatch::save(std::string_view name, const json& value) {
  auto it = values_.find(name);
  if (it == values_.end()) {
    cclog(fmt::format("{} is nil", name));
    return false;
  }
  json& stored = it->second;
  if (!sameType(stored, value)) {
    cclog(fmt::format("the data that name is {} format possibly changes , res={},des={}", name,
                      typeName(stored), typeName(value)));
  }
  // A type mismatch has only been logged so far. Unless both sides are tables the new value
  // replaces the old one whole, so null over a table stores null and gives true.
  if (!isTable(stored) || !isTable(value)) {
    if (stored == value) return false;
    stored = value;
    return true;
  }
  return merge(stored, value);
}

void dataCatch::release(std::string_view name) {
  if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
}

}  // namespace game
