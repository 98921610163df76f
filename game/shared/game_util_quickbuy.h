// Shared destinations of the toolkit (part of `game_util`): the description pop-up of a tapped
// reward, the quick-buy pop-up for a resource the player lacks, and the addresses of the chosen
// game server.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class AppContext;
class controlBase;
using json = nlohmann::json;

// The addresses setSelectServerGameUrl copies from the chosen server record (each without one
// trailing "/"). Of these only dataosha_url is read elsewhere: it also goes to the URL builder.
struct ServerAddresses {
  std::string master_url;
  std::string lua_url;
  std::string lua_ver_url;
  std::string service_url;  // the record's domain
  std::string dataosha_url;
  std::string chat_ip;
  std::optional<double> chat_port;
};

class GameUtilQuickbuy {
 public:
  // The description pop of a reward (kind and id of a RewardTuple), opened by the calling
  // screen's control: kind 1 "unit_description.card_description" {cardId}, kind 2
  // "unit_description.equip_description" {equipId}, any other "unit_description" {item_type,
  // item_id}.
  void openDescriptionPopView(const json& kind, const json& id, controlBase& control) const;
  // The description pop of a RewardTuple [type, id, count] (openDescriptionPopView with its
  // type and id); nothing for a tuple of fewer than two elements.
  void lookItemDetal(const json& tuple, controlBase& control) const;

  // Opens the quick-buy pop of the request's buy_type (a number or numeric text) by its row of
  // QUICK_TO_BUY_TABLE: kind 2 "quick_to_buy.quick_buy_item" {openType, item_id, shop_id,
  // bought, title}, kind 3 "quick_to_buy.quick_buy_money" {openType, money_bought, need_money
  // = count - the player's money}; kind 4 and unknown buy types open nothing. The pop answers
  // with "quick_buy_callback" to the view named openType.
  void quick_to_buy_common_func(const json& request) const;

  // Copies the chosen server's addresses (logged one per line) into serverAddresses and its
  // dataosha_url into the URL builder. Nothing without a chosen server.
  void setSelectServerGameUrl();
  const ServerAddresses& serverAddresses() const { return addresses_; }

 protected:
  explicit GameUtilQuickbuy(AppContext& ctx) : ctx_(ctx) {}
  GameUtilQuickbuy(const GameUtilQuickbuy&) = delete;
  GameUtilQuickbuy& operator=(const GameUtilQuickbuy&) = delete;

 private:
  AppContext& ctx_;
  ServerAddresses addresses_;
};

}  // namespace game
