/*
 * Runs the town's menu bar: a pressed button either sends its single entry's message straight to
 * the parent or raises a list of entries above the button. The control turns a press into
 * "showPop", picks the config rows and tracks the open button in cur_btntag; the view builds,
 * raises and lowers the list. Touches come back as "touched", "touchCancel" or "hidePop", and all
 * three end in forget, which closes the list, stops the outside listening and clears the tag
 * together. Red points are stored in the model by "redpoint" and read when a list is built.
 */
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_main_scene_main_pop_menu {

namespace {

constexpr const char* kLayout = "ccb/ui_main_pop_menu.ccbi";
constexpr const char* kButtonMask = "btn_menu_mask1.png";
constexpr const char* kEntryMask = "pop_btn_mask.png";
constexpr const char* kDefaultIcon = "menu_icon_1.png";
constexpr const char* kLockFont = "font/title_font_orange.fnt";
constexpr int kMaskTag = 7001;       // the mask over a bar button, in "func_layer"
constexpr int kEntryMaskTag = 7002;  // the mask over a pressed or closed entry
constexpr engine::Size kListSize{240, 200};
constexpr engine::Size kEntrySize{126, 60};
constexpr engine::Size kMaskSize{126, 58};
// The y at which a list is placed before it rises by kRise, not the list's own height.
constexpr float kListHeight = 80;
constexpr float kEntryX = 140;
constexpr float kEntryStep = 70;
constexpr float kSideX = 70;
constexpr float kSideGap = 10;
constexpr float kIconRise = 10;
// The grey mask greys the entry's icon; a locked entry's caption is drawn over the mask, so
// "N级开启" stays readable.
constexpr int kMaskZ = 3;
constexpr int kCaptionZ = 4;
// While a list is open the menu is drawn above the town's other pop-ups (the quest tracker
// stands where the longer lists rise); closed, it goes back to the town's order.
constexpr int kListOpenDrawOrder = 1;
constexpr int kEntryPriority = 0;   // ahead of listen_layer
constexpr int kListenPriority = 1;

// A missing or unreadable field counts as 0, which has a meaning of its own here: "open_lv" 0 is
// open to everyone and "sub_id" 0 is a button without a list.
double num(const json& row, std::string_view key) {
  return engine::loose::toNumber(engine::loose::field(row, key)).value_or(0);
}

std::string text(const json& row, std::string_view key) {
  return engine::loose::idText(engine::loose::field(row, key)).value_or("");
}

engine::SpritePtr frameSprite(AppContext& ctx, const std::string& name) {
  // Looked up first so that an absent frame gives null; the callers then leave that picture out
  // and carry on.
  if (!ctx.engine.frames.spriteFrameByName(name)) return nullptr;
  return engine::Sprite::createWithSpriteFrameName(name);
}

// A grey mask of the entry's size over the entry's centre.
engine::SpritePtr entryMask(AppContext& ctx) {
  engine::SpritePtr mask = frameSprite(ctx, kEntryMask);
  if (!mask) return nullptr;
  const engine::Size s = mask->getContentSize();
  // Stretches the frame to kMaskSize whatever its own size: a 63x29 frame gets scale 2 both ways.
  // The test keeps a zero size out of the division.
  if (s.width > 0 && s.height > 0) mask->setScale(kMaskSize.width / s.width, kMaskSize.height / s.height);
  mask->setPosition(kEntrySize.width / 2, kEntrySize.height / 2);
  return mask;
}

bool flagged(const json& redPoints, const std::string& message) {
  const json* v = redPoints.is_object() ? engine::loose::find(redPoints, message) : nullptr;
  return v && engine::loose::truthy(*v);
}

}  // namespace

// Picks a button's rows in numeric id order and stops after the first one whose "sub_id" is 0 or
// less. For tag 3, rows "2" (sub_id 1), "9" (sub_id 2) and "10" (sub_id 0) come out in that order,
// and a row "11" is not looked at. The rows are copied, so the result does not depend on the
// homepage object staying alive.
std::vector<json> entriesOf(const json& homepage, int tag) {
  std::vector<std::pair<double, const json*>> rows;
  if (homepage.is_object()) {
    for (auto it = homepage.begin(); it != homepage.end(); ++it) {
      rows.emplace_back(engine::loose::toNumber(std::string_view(it.key())).value_or(0), &*it);
    }
  }
  // Row ids are numbers: "10" comes after "9".
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<json> out;
  for (const auto& [id, row] : rows) {
    if (num(*row, "homepage_id") != tag) continue;
    out.push_back(*row);
    if (num(*row, "sub_id") <= 0) break;
  }
  return out;
}

// ---- View ------------------------------------------------------------------------------

void View::onCreate() {
  // The town beneath stays touchable.
  consumeTouch(false);
  ctx().engine.frames.addSpriteFramesWithFile(std::string(game_main_scene::kTownSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("functionBtnPressed", guarded("menu bar button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  // Catches touches within "listen_layer" while a list is open. A touch that begins inside closes
  // the list; one that begins outside is declined with false.
  m_listen = m_layout->getLayer("listen_layer");
  if (m_listen) {
    m_listen->registerScriptTouchHandler(
        guarded("menu outside touch",
                [weak, listen = std::weak_ptr<engine::Layer>(m_listen)](engine::TouchEvent e, float x, float y) {
                  auto layer = listen.lock();
                  if (e != engine::TouchEvent::Began || !layer) return true;
                  const engine::Vec2 local = layer->convertToNodeSpace({x, y});
                  const engine::Size s = layer->getContentSize();
                  if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return false;
                  if (auto self = weak.lock()) self->updateMsg("hidePop");
                  return true;
                }),
        false, kListenPriority, true);
    // Off until showPop opens a list; otherwise touches on the layer would send "hidePop" with
    // nothing to hide.
    m_listen->setTouchEnabled(false);
  }
}

void View::setListening(bool on) {
  if (m_listen) m_listen->setTouchEnabled(on);
}

void View::openList(int tag, const std::vector<json>& entries, const json& redPoints, int level) {
  if (!m_layout) return;
  engine::NodePtr bar = m_layout->getMember("func_layer");
  engine::NodePtr button = bar ? bar->getChildByTag(tag) : nullptr;
  auto list = std::make_shared<engine::Node>();
  list->setContentSize(kListSize);
  list->setAnchorPoint({0.5f, 0});
  // The button's bottom centre in world coordinates, used as an x within m_rootView; the list
  // stands over its button only while the root view has no sideways offset or scale of its own.
  // Without a button the list goes to x 0.
  const float x = button ? button->convertToWorldSpace({button->getContentSize().width / 2, 0}).x : 0;
  list->setPosition(x, kListHeight);
  m_rootView->addChild(list, 10);
  if (!entries.empty()) {
    if (engine::SpritePtr arrow = frameSprite(ctx(), "down_arrow_black.png")) {
      // Half of the list's width of 240, so the arrow sits at the middle of the bottom edge.
      arrow->setPosition(120, 0);
      list->addChild(arrow);
    }
    float sideY = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      // Counts from 1 and serves three uses: the entry's tag, its place in the column and the
      // number in the side picture's name.
      const int index = static_cast<int>(i) + 1;
      list->addChild(entryButton(entries[i], index, redPoints, level), 1, index);
      if (engine::SpritePtr side = frameSprite(ctx(), fmt::format("btn_left_{}.png", index))) {
        side->setAnchorPoint({0.5f, 0});
        side->setPosition(kSideX, sideY);
        list->addChild(side);
        // Side pictures stack by their own heights: after one 60 high the next starts at 70. A
        // missing frame takes up no room.
        sideY += side->getContentSize().height + kSideGap;
      }
    }
  }
  // The one mask in the bar goes over the open button.
  if (bar) {
    bar->removeChildByTag(kMaskTag);
    if (button) {
      if (engine::SpritePtr mask = frameSprite(ctx(), kButtonMask)) {
        mask->setPosition(button->getPosition());
        bar->addChild(mask, 100, kMaskTag);
      }
    }
  }
  m_showPop = list;
  // Stays true until the rise has finished; closeList reads it to drop a half-risen list rather
  // than lower it from midway.
  m_moving = true;
  setPriority(kListOpenDrawOrder);
  std::weak_ptr<viewBase> weak = weak_from_this();
  list->runAction(engine::Sequence::create(
      {engine::EaseIn::create(engine::MoveBy::create(kRiseTime, {0, kRise}), 2),
       engine::CallFunc::create(guarded("menu list risen", [weak] {
         if (auto self = std::static_pointer_cast<View>(weak.lock())) self->m_moving = false;
       }))}));
}

engine::NodePtr View::entryButton(const json& row, int index, const json& redPoints, int level) {
  auto entry = engine::Layer::create();
  entry->setContentSize(kEntrySize);
  // Places the lower left corner so that the centre falls on x 140 and y 70 * (index - 1): entry 1
  // goes to (77, -30), entry 2 to (77, 40).
  entry->setPosition(kEntryX - kEntrySize.width / 2, kEntryStep * static_cast<float>(index - 1) - kEntrySize.height / 2);
  std::string icon = text(row, "sub_img");
  icon = icon.empty() ? kDefaultIcon : icon + ".png";
  if (engine::SpritePtr sprite = frameSprite(ctx(), icon)) {
    sprite->setPosition(kEntrySize.width / 2, kEntrySize.height / 2 + kIconRise);
    entry->addChild(sprite);
  }
  const double openLevel = num(row, "open_lv");
  const std::string message = text(row, "open_board");
  // With "open_lv" 12 the entry is locked at level 11 and live at level 12; a negative value locks
  // it at every level.
  const bool locked = openLevel < 0 || (openLevel > 0 && level < openLevel);
  if (locked) {
    const std::string caption = openLevel < 0 ? kNeverOpen : fmt::format(kOpensAt, engine::loose::wholeInt(openLevel));
    if (auto label = engine::LabelBMFont::create(caption, kLockFont)) {
      label->setScale(0.7f);
      label->setPosition(kEntrySize.width / 2, kEntrySize.height / 2 + kIconRise);
      entry->addChild(label, kCaptionZ);
    }
    // A locked entry returns without registering a touch handler, so pressing it cannot send
    // "touched".
    if (engine::SpritePtr mask = entryMask(ctx())) entry->addChild(mask, kMaskZ, kEntryMaskTag);
    entry->setName("locked");
    return entry;
  }
  // Only entries with "open_lv" 0 get a red point; one with "open_lv" 12 shows none even for a
  // player of level 20.
  if (openLevel == 0 && flagged(redPoints, message) && ctx().game_util) {
    ctx().game_util->addRedPointOnParent(entry.get(), true, {50, 24});
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The handler is stored with the entry itself, so a strong pointer here would make the entry
  // keep itself alive.
  std::weak_ptr<engine::Layer> self = entry;
  entry->registerScriptTouchHandler(
      guarded("menu entry", [weak, self, message](engine::TouchEvent e, float x, float y) {
        auto node = self.lock();
        auto view = std::static_pointer_cast<View>(weak.lock());
        if (!node || !view) return false;
        const engine::Vec2 local = node->convertToNodeSpace({x, y});
        const bool inside = local.x >= 0 && local.y >= 0 && local.x <= kEntrySize.width && local.y <= kEntrySize.height;
        if (e == engine::TouchEvent::Began) {
          if (!inside) return false;
          if (engine::SpritePtr mask = entryMask(view->ctx())) node->addChild(mask, kMaskZ, kEntryMaskTag);
          return true;
        }
        if (e == engine::TouchEvent::Ended || e == engine::TouchEvent::Cancelled) {
          node->removeChildByTag(kEntryMaskTag);
          // Only a finger lifted inside the entry chooses it; sliding off before lifting, or a
          // cancelled touch, closes the list without a choice.
          if (e == engine::TouchEvent::Ended && inside) {
            view->updateMsg("touched", message);
          } else {
            view->updateMsg("touchCancel");
          }
        }
        return true;
      }),
      false, kEntryPriority, true);
  entry->setTouchEnabled(true);
  entry->setName("live");
  return entry;
}

// Clears the bar's mask and takes the list away, either at once or by lowering it. Does nothing
// more when no list is open, so forget may call it freely.
void View::closeList(bool atOnce) {
  if (m_layout) {
    if (engine::NodePtr bar = m_layout->getMember("func_layer")) bar->removeChildByTag(kMaskTag);
  }
  // m_showPop is emptied before the list starts to leave, so a second call finds nothing to close
  // and a new list can open meanwhile.
  engine::NodePtr list = std::move(m_showPop);
  m_showPop = nullptr;
  if (!list) return;
  setPriority(0);
  if (atOnce || m_moving) {
    // Stopping the actions also stops the callback that ends the rise, so m_moving has to be
    // cleared by hand below.
    list->stopAllActions();
    list->removeFromParent();
    m_moving = false;
    return;
  }
  // Entries of a list on its way out take no more touches.
  for (const engine::NodePtr& child : list->getChildren()) {
    // The cast picks out the entries, which are layers; the arrow and side pictures are sprites
    // and are passed over.
    if (auto entry = std::dynamic_pointer_cast<engine::Layer>(child)) entry->setTouchEnabled(false);
  }
  m_hidePop = list;
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::weak_ptr<engine::Node> gone = list;
  list->runAction(engine::Sequence::create(
      {engine::EaseOut::create(engine::MoveBy::create(kRiseTime, {0, -kRise}), 2),
       engine::CallFunc::create(guarded("menu list gone", [weak, gone] {
         // Removal needs only the node, so the list leaves the scene even when the view is already
         // gone.
         auto node = gone.lock();
         if (node) node->removeFromParent();
         auto self = std::static_pointer_cast<View>(weak.lock());
         // Another list may have begun to leave since; the comparison keeps this callback from
         // clearing the newer one.
         if (self && self->m_hidePop == node) self->m_hidePop = nullptr;
       }))}));
}

void View::showBarPoints(const json& redPoints) {
  if (!m_layout || !ctx().game_util) return;
  struct Point {
    const char* button;
    std::vector<const char*> flags;
    engine::Vec2 offset;
  };
  const Point points[] = {{"btn_jidi", {"combiner"}, {48, 16}},
                          {"btn_pack", {"card", "equip"}, {48, 16}},
                          {"btn_social", {"email", "friend"}, {50, 16}}};
  for (const Point& p : points) {
    auto button = m_layout->getControlButton(p.button);
    if (!button) continue;
    // One flag is enough: "btn_pack" lights when "card" is false and "equip" true. Unlit buttons
    // are passed on with false rather than skipped.
    const bool lit = std::any_of(p.flags.begin(), p.flags.end(), [&](const char* f) { return flagged(redPoints, f); });
    ctx().game_util->addRedPointOnParent(button.get(), lit, p.offset);
  }
}

// ---- Control ---------------------------------------------------------------------------

void Control::onHandle(const MsgKey& msg, const json& data) {
  // Numeric messages are the tags of the bar's buttons; everything else goes by name.
  if (std::optional<int64_t> tag = msg.number()) {
    press(static_cast<int>(*tag));
  } else if (msg == "showPop") {
    // Data that is no number becomes -1, the value forget leaves in cur_btntag, so showPop ignores
    // it while no list is open.
    showPop(engine::loose::wholeInt(engine::loose::toNumber(data).value_or(-1), -1));
  } else if (msg == "hidePop") {
    if (View* v = view()) v->setListening(false);
    forget(false);
  } else if (msg == "touched") {
    // The list is gone before the parent gets the message, so no closing animation runs beneath
    // the screen it may open.
    forget(true);
    if (const std::string* message = data.is_string() ? data.get_ptr<const std::string*>() : nullptr) {
      updateMsg(*message, nullptr, "parent");
    }
  } else if (msg == "touchCancel") {
    forget(false);
  } else if (msg == "redpoint") {
    auto& model = static_cast<Model&>(*m_model);
    // A service that is not there leaves its keys out, and flagged reads an absent key as false.
    json points = json::object();
    if (ctx().game_data) points["combiner"] = ctx().game_data->getCombinerTipData().has_value();
    if (ctx().game_mark_data) {
      points["card"] = ctx().game_mark_data->getTipsStatus("pack", "card");
      points["equip"] = ctx().game_mark_data->getTipsStatus("pack", "equip");
      points["email"] = ctx().game_mark_data->getTipsStatus("email");
      points["friend"] = ctx().game_mark_data->getTipsStatus("friend");
    }
    // Kept for the next openList; a list already open keeps the points it was built with.
    model.m_redPoints = points;
    if (View* v = view()) v->showBarPoints(points);
  }
}

// Pressing the open button closes its list. With list 3 open, pressing 3 just closes it, while
// pressing 4 removes it at once and queues "showPop" for 4.
void Control::press(int tag) {
  if (cur_btntag == tag) {
    forget(true);
    return;
  }
  forget(true);
  updateMsg("showPop", tag);
}

void Control::showPop(int tag) {
  // Two quick presses can queue "showPop" twice for the same button; the second finds its list
  // open and stops here.
  if (tag == cur_btntag) return;
  TablePtr homepage = ctx().config.getConfigTable("homepage");
  const std::vector<json> entries = entriesOf(homepage ? *homepage : json::object(), tag);
  // A single row with "sub_id" 0 is a direct button: its message goes to the parent and no list
  // opens. A single row with "sub_id" 1 still opens a list of one.
  if (entries.size() == 1 && num(entries[0], "sub_id") == 0) {
    updateMsg(text(entries[0], "open_board"), nullptr, "parent");
    return;
  }
  View* v = view();
  if (!v) return;
  // Set only past the early returns, so a direct button is not marked open and its next press
  // sends its message again.
  cur_btntag = tag;
  v->setListening(true);
  json level = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("level") : json();
  // An unknown level counts as 1, which locks each entry whose "open_lv" is above 1.
  const int playerLevel = engine::loose::wholeInt(engine::loose::toNumber(level).value_or(1), 1);
  v->openList(tag, entries, static_cast<Model&>(*m_model).m_redPoints, playerLevel);
}

void Control::forget(bool atOnce) {
  if (View* v = view()) {
    v->closeList(atOnce);
    v->setListening(false);
  }
  // Without this reset the next press of the same button would be taken for a close.
  cur_btntag = -1;
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_main_scene_main_pop_menu
