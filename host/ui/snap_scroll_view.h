// A horizontal strip of equal cards that settles with one card centred in the view.
//
// Cards are added left to right; card i (from 0) has its centre at i card widths right of the
// first, and the strip has half a view of room at both ends so that the first and the last card
// can be centred too. Offset x = -i * cardWidth centres card i.
//
// Events go to one handler, by name:
//   "scrollStart"  a drag begins (card: the card centred before it);
//   "scrollEnd"    the strip came to rest after a drag or an animated centring (card: the
//                  centred card);
//   "nodeTouched"  a tap (a touch that did not drag) on a card (card: that card);
//   "lockMove"     asked when a drag would begin: return true to keep the strip still (taps
//                  still report "nodeTouched").
// The handler's result matters only for "lockMove".
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/ui/scroll_view.h"

namespace host {

class SnapScrollView : public ScrollView {
 public:
  using Handler = std::function<bool(std::string_view event, const engine::NodePtr& card)>;

  // A release faster than this (points per second) moves on to the neighbour card in the
  // direction of the swipe even when the nearest card is the one that was centred.
  static constexpr float kFlickSpeed = 500.0f;
  // Duration of the settling move.
  static constexpr float kSettleDuration = 0.2f;

  static std::shared_ptr<SnapScrollView> create(engine::Size viewSize, float cardWidth);
  SnapScrollView();

  // Adds a card; its anchor becomes (0.5, 0.5) and it is placed at its slot's centre.
  void addCard(engine::NodePtr card);
  void removeAllCards();
  const std::vector<engine::NodePtr>& getCards() const { return cards_; }
  size_t getCardCount() const { return cards_.size(); }
  float getCardWidth() const { return cardWidth_; }

  void setEventHandler(Handler handler) { handler_ = std::move(handler); }

  // Centres the card at `index` (from 0, held within the cards); animated, "scrollEnd" follows
  // when it arrives.
  void centerOnIndex(int index, bool animated = false);
  // The card whose centre is nearest the view's centre now (-1 without cards).
  int getCenteredIndex() const;
  engine::NodePtr getCenteredCard() const;
  // The offset that centres card `index`.
  engine::Vec2 offsetForIndex(int index) const;

 protected:
  void onDragStarted() override;
  bool onDragReleased(engine::Vec2 velocity) override;
  void onTap(engine::Vec2 world) override;
  void onMotionFinished() override;
  bool canDrag() const override;

 private:
  bool send(std::string_view event, const engine::NodePtr& card) const;
  void layoutCards();

  float cardWidth_ = 0;
  std::vector<engine::NodePtr> cards_;
  Handler handler_;
  int centredAtDragStart_ = 0;
  bool settling_ = false;
};

}  // namespace host
