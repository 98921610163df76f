/*
 * Reads a shared JSON document through handles that point straight into its tree. The readers all
 * go through get(), which yields null once the handle is empty or the document's alive flag is
 * off, so one release() silences the other handles without visiting them. Child handles copy the
 * shared_ptr, which keeps the tree they point into in existence.
 */
#include "host/base/util_json.h"

#include <cmath>
#include <limits>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"

namespace host {

namespace {

// getKey() returns a reference, so its empty answer must be a string that outlives the call.
const std::string kNoKey;

std::int64_t truncateToInt(double d) { return engine::loose::wholeNumber(d); }

}  // namespace

util_json::util_json(std::string_view text) : doc_(std::make_shared<Document>()) {
  if (!doc_->tree.decode(text)) {
    doc_->alive = false;  // nothing to reach: the handle tests false and reads as empty
    return;
  }
  value_ = &doc_->tree.root();
}

util_json util_json::fromValue(nlohmann::json value) {
  auto doc = std::make_shared<Document>();
  doc->tree.adopt(std::move(value));
  // Read before the return statement: argument order is unspecified, so doc could already be moved
  // from when the root is looked up.
  const nlohmann::json* root = &doc->tree.root();
  return util_json(std::move(doc), root, nullptr);
}

bool util_json::isEmpty() const {
  const nlohmann::json* v = get();
  return v == nullptr || v->is_null();
}

util_json util_json::getNodeWithKey(std::string_view key) const {
  const nlohmann::json* v = get();
  if (v == nullptr || !v->is_object()) return {};
  const auto& obj = v->get_ref<const nlohmann::json::object_t&>();
  auto it = obj.find(key);
  if (it == obj.end()) return {};
  // The key pointer aims at the map's own member name, so it holds only as long as the tree does.
  return util_json(doc_, &it->second, &it->first);
}

int util_json::getNodeCount() const {
  const nlohmann::json* v = get();
  if (v == nullptr || !(v->is_object() || v->is_array())) return 0;
  return static_cast<int>(v->size());
}

util_json util_json::getNodeAt(int i) const {
  const nlohmann::json* v = get();
  if (v == nullptr || i < 0) return {};
  const auto n = static_cast<std::size_t>(i);
  if (v->is_array()) {
    if (n >= v->size()) return {};
    return util_json(doc_, &(*v)[n], nullptr);
  }
  if (!v->is_object() || n >= v->size()) return {};
  // Members of a std::map have no random access: continue from the last lookup when it lies
  // before the wanted index, so the usual forward walk costs one step per child.
  if (!cursorValid_ || n < cursorIndex_) {
    // Going backward restarts at the first member: after getNodeAt(5), index 6 costs one step,
    // while index 2 starts over and costs two.
    cursor_ = v->cbegin();
    cursorIndex_ = 0;
    cursorValid_ = true;
  }
  while (cursorIndex_ < n) {
    ++cursor_;
    ++cursorIndex_;
  }
  return util_json(doc_, &cursor_.value(), &cursor_.key());
}

const std::string& util_json::getKey() const {
  return (get() != nullptr && key_ != nullptr) ? *key_ : kNoKey;
}

std::int64_t util_json::toInt() const {
  const nlohmann::json* v = get();
  if (v == nullptr) return 0;
  switch (v->type()) {
    case nlohmann::json::value_t::number_integer:
      return v->get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      auto u = v->get<std::uint64_t>();
      // An unsigned value above 9223372036854775807 reads as 0 instead of wrapping to a negative
      // number.
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? 0
                 : static_cast<std::int64_t>(u);
    }
    case nlohmann::json::value_t::number_float:
      return truncateToInt(v->get<double>());
    case nlohmann::json::value_t::string:
      return truncateToInt(
          engine::loose::toNumber(std::string_view(v->get_ref<const std::string&>())).value_or(0));
    case nlohmann::json::value_t::boolean:
      return v->get<bool>() ? 1 : 0;
    default:
      return 0;
  }
}

std::string util_json::toStr() const {
  const nlohmann::json* v = get();
  if (v == nullptr) return {};
  return engine::loose::idText(*v).value_or(std::string());
}

std::string util_json::getFormatBuffer() const {
  const nlohmann::json* v = get();
  if (v == nullptr) return {};
  return engine::jsonEncode(*v);
}

nlohmann::json util_json::takeValue() {
  const nlohmann::json* v = get();
  nlohmann::json out;
  if (v != nullptr) {
    // A count of 1 means no other handle points into the tree, so moving it out strands none of
    // them.
    if (doc_.use_count() == 1 && v == &doc_->tree.root()) {
      out = doc_->tree.take();
      doc_->alive = false;
    } else {
      out = *v;
    }
  }
  doc_.reset();
  value_ = nullptr;
  key_ = nullptr;
  cursorValid_ = false;
  return out;
}

void util_json::release() {
  if (doc_) {
    // Other handles may still own the Document, so the flag has to go off for them to stop
    // following pointers into the freed tree.
    doc_->alive = false;
    doc_->tree.release();  // free the tree now, not when the last handle goes
  }
  doc_.reset();
  value_ = nullptr;
  key_ = nullptr;
  cursorValid_ = false;
}

const nlohmann::json& util_json::value() const {
  static const nlohmann::json kNull;
  const nlohmann::json* v = get();
  return v != nullptr ? *v : kNull;
}

}  // namespace host
