// `game_mark_data`: the red-dot store (ctx.game_mark_data). It answers, for every screen that
// draws a red point, whether something waits for the player there. Fed by the town's
// `main_page` request (its alerts), by the player state (new and removed cards and pieces), by
// the smelting threshold rule and by a watch over the member pieces of combiners not owned at
// login. It also keeps the shop bought counts (`shop_record`).
//
// The red-dot table (`TipsStatus`) is a json object by kind; see game_mark_data.cpp for the
// kinds and the due rules.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/game_data.h"

namespace host {
class util_json;
}

namespace game {

class AppContext;

// The object told after each handled main_page reply (the town while it is on screen).
class MainPageListener {
 public:
  virtual ~MainPageListener() = default;
  virtual void updateDataByMainPage(const json& data) = 0;
};

class GameMarkData : public std::enable_shared_from_this<GameMarkData> {
 public:
  explicit GameMarkData(AppContext& ctx);

  // After each successful post-login download: snapshots the member pieces of every combiner
  // not owned, arms the first-main-page flag and runs the smelting rule.
  void init(const json& items, const json& combiners);

  // A new card ("card") or piece ("equip") the store added; quality 4 and up sets pack[kind].
  void markData(std::string_view kind, const json& record, const Id& id);
  // Removes the id from pack[kind] (without an id: empties the set) when the set exists.
  void unMarkData(std::string_view kind, const Id& id = {});

  // Whether the kind (or its sub key) is due. `sub` is nothing or a key (text or number).
  bool getTipsStatus(std::string_view kind, const json& sub = nullptr) const;
  // Kinds arena and email take `value` as their whole value (no value removes the entry);
  // other kinds held by the table: a table under `sub` loses the member named `value`, any
  // other element under `sub` becomes `value` (no value removes it).
  void updateTipsStatus(std::string_view kind, const json& sub = nullptr,
                        std::optional<json> value = std::nullopt);
  // Without sub: a table entry becomes empty, anything else 0; with sub: a table entry loses
  // the element.
  void clearTipsStatus(std::string_view kind, const json& sub = nullptr);
  const json& getTipsTable() const { return data_; }

  // Sends main_page (no loading pop-up, failures silent); its reply is handled as below.
  void checkMainPageInfo();
  // Applies decoded main-page data: the alerts in their order, then (first reply after init
  // only) active_show and expedition_can_reset.
  void handleMainPageData(const json& data);
  // The reply of main_page: stores its data, applies it, merges shop_record and tells the
  // listener. A reply without data changes nothing.
  void onMainPageReply(const json& root);
  void setListener(std::weak_ptr<MainPageListener> listener) { listener_ = std::move(listener); }
  void removeListener() { listener_.reset(); }
  // The last decoded main-page data, or nullptr.
  const json* getMainpageData() const { return mainPage_ ? &*mainPage_ : nullptr; }

  // (changed, total): pieces of unowned combiners first gained since the snapshot.
  std::pair<json, json> checkTorvaneSubunits(const json& items) const;
  void refreshTorvaneSubunits(const json& items);
  const json& getTorvaneSnapshot() const { return pieces_; }

  void handleBuyCountInfo(const json& record);
  void updateBuyCountInfo(const json& record) { handleBuyCountInfo(record); }
  json getBuyCountInfo() const { return boughtInfo_ ? *boughtInfo_ : json::object(); }

  void markNewCard(const std::string& id, const json& record);
  void markNewEquip(const std::string& id, const json& record);
  void markRongLian();

  bool firstMainPage() const { return firstMainPage_; }

 private:
  AppContext& ctx_;
  json data_;                       // TipsStatus
  json pieces_ = json::object();    // CombinerPieceState
  std::optional<json> mainPage_;    // m_mainpage_data
  bool firstMainPage_ = false;      // first_mainPage
  std::optional<json> boughtInfo_;  // bought_info
  std::weak_ptr<MainPageListener> listener_;
};

}  // namespace game
