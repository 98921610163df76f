/*
 * Runs a screen from building to teardown: create sets up the queue and the tick, createView
 * places the view and registers the control, and destroy undoes both. A full screen becomes
 * static_rootControl and takes over the normal layer; a pop-up is entered in the root's
 * m_chilrenList or, for the front layer, in static_ghostChildren. Those registries are the shared
 * state that closeView, hasChild and updateMsg search by name. Messages are only queued by the
 * sender and are handled later in the receiver's own tick. A full screen that is left may put its
 * model on static_pageList, from which goBack rebuilds it.
 */
#include "game/like_oo/oo_controlBase.h"

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/stand_in.h"
#include "game/shared/trackback.h"
#include "host/anim/qx_anim_node.h"

namespace game {

namespace {

// The declared stand-ins by control; a control's entry goes with its destructor.
std::map<const controlBase*, std::vector<StandIn>>& standInTable() {
  // One table serves the whole process, keyed by address; findStandIn only looks up controls of
  // the Framework it is given.
  static std::map<const controlBase*, std::vector<StandIn>> table;
  return table;
}

// Every control of an alias table, or the single control of an entry.
template <class F>
void forEachInstance(const ChildEntry& entry, F&& f) {
  if (auto single = std::get_if<ControlPtr>(&entry)) {
    if (*single) f(*single);
  } else {
    for (const auto& [alias, c] : std::get<AliasTable>(entry)) {
      if (c) f(c);
    }
  }
}

// The controls of an entry, copied, so that closing them may change the registry.
std::vector<ControlPtr> instancesOf(const ChildEntry& entry) {
  std::vector<ControlPtr> out;
  // Empty pointers are skipped by forEachInstance, so callers can use each element without a
  // check.
  forEachInstance(entry, [&](const ControlPtr& c) { out.push_back(c); });
  return out;
}

// The length of an alias table as a list: the count of aliases 1, 2, ... present without a gap.
int aliasLength(const AliasTable& t) {
  // Aliases {1, 2, 4} give 2, so the next automatic alias is 3 and fills the gap; {2} gives 0, so
  // the next is 1.
  int n = 0;
  while (t.count(n + 1)) ++n;
  return n;
}

std::string registeredNames(const ChildRegistry& registry) {
  std::string names;
  for (const auto& [name, entry] : registry) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

}  // namespace

// Without this erase, a later control allocated at the same address would inherit the old
// declarations.
controlBase::~controlBase() { standInTable().erase(this); }

// ---- Building ------------------------------------------------------------------------------

std::optional<int> controlBase::create() {
  Framework& fw = ctx().framework;
  // The queue must exist before the hooks run, because addMsg silently drops a message while m_msg
  // is empty.
  m_msg = std::make_unique<msgList<ScreenMessage>>();
  m_chilrenList.clear();
  m_timerList.clear();

  // The scheduled function holds the control weakly, so the scheduler entry does not keep it
  // alive. The control must already be owned by a shared_ptr here, otherwise the weak pointer is
  // empty and no tick gets through.
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_enterId = ctx().engine.director.getScheduler().schedule(
      this,
      guarded(fmt::format("control tick of {}", m_model ? m_model->getName() : ""),
              [weak](float dt) {
                if (auto self = weak.lock()) self->tick(dt);
              }),
      kTickInterval);

  onCreate();
  // The result may be empty when there is no view factory or no root; the update and enter hooks
  // below still run.
  std::optional<int> type = createView();
  onUpdate();
  if (m_view) m_view->onEnter();
  onEnter();

  // This comes after createView, which may just have pushed the previous screen's model; clearing
  // here leaves the home screen with nothing to go back to.
  if (m_model && m_model->getName() == fw.static_homeName) fw.static_pageList.cleanAll();

  // This only queues a message at most, so a login or test message is handled on a tick after the
  // screen has been built.
  if (ctx().test_setting.AUTO_LOGIN) updateMsg("auto_login", nullptr, "auto_login");
  return type;
}

std::optional<int> controlBase::createView() {
  Framework& fw = ctx().framework;
  if (!factory_ || !factory_->view) return std::nullopt;
  ViewPtr view = factory_->view();
  m_view = view;
  // The view gets its control and context before view->create, so that its building code can use
  // both.
  view->m_control = weak_from_this();
  view->ctx_ = ctx_;
  engine::NodePtr root = view->create();
  if (!root) return std::nullopt;
  int type = view->getType();

  if (type == kViewScene) {
    if (ControlPtr old = fw.static_rootControl) {
      // Only a freshly opened screen stacks the one it replaces, and only if that one has
      // m_needBack. Opening B over A stacks A; going back to A arrives here as restored and takes
      // the other branch, so B is not stacked and back does not bounce between the two.
      if (m_model && m_model->m_type == kModelFresh && old->m_needBack) {
        if (old->m_model) {
          // The mark is set before old->destroy below, which also calls destroy on this same
          // model.
          old->m_model->m_type = kModelRestored;
          fw.static_pageList.addData(old->m_model);
        }
      } else if (m_model && m_model->m_type == kModelRestored) {
        if (old->m_model) old->m_model->destroy();
      }
      // Closes the old screen's own pop-ups as well, while static_rootControl still points to it.
      // Front-layer pop-ups are in another registry and stay open across the switch.
      old->destroy();
    } else {
      // Only the first full screen builds the scene and its layers; later ones swap the content of
      // the normal layer.
      init_oo();
    }
    m_parent.reset();
    fw.static_rootControl = shared_from_this();
    replaceScene(root);
    return type;
  }

  // A view that is not a popBase gives null here and is treated as an ordinary child with z-order
  // 0.
  auto* pop = dynamic_cast<popBase*>(view.get());
  const std::string& name = m_model ? m_model->getName() : std::string();
  if (pop && !pop->m_normal) {
    // A front-layer pop-up: not a child of the full screen.
    m_parent.reset();
    if (auto it = fw.static_ghostChildren.find(name); it != fw.static_ghostChildren.end()) {
      cclog("---------- closeView");
      ControlPtr previous = it->second;
      // Erased before closing, because destroy would erase the same entry and leave this iterator
      // invalid; `previous` keeps the control alive meanwhile. A front-layer name therefore has
      // one instance at a time, and the newest wins.
      fw.static_ghostChildren.erase(it);
      previous->closeView();
    }
    fw.static_ghostChildren[name] = shared_from_this();
    if (fw.static_frontLayer) fw.static_frontLayer->addChild(root);
    return type;
  }

  ControlPtr rootControl = fw.static_rootControl;
  if (!rootControl) return type;  // no full screen yet: the pop-up is not shown
  m_parent = rootControl;
  if (engine::NodePtr win = getRootWin()) win->addChild(root, pop ? pop->m_priority : 0);

  // Register under the name; a second instance turns the entry into an alias table.
  ChildRegistry& reg = rootControl->m_chilrenList;
  auto it = reg.find(name);
  ControlPtr self = shared_from_this();
  if (it == reg.end()) {
    reg.emplace(name, self);
    return type;
  }
  if (auto single = std::get_if<ControlPtr>(&it->second)) {
    // A copy is needed, since assigning the table to it->second below destroys the pointer that
    // `single` refers to.
    ControlPtr first = *single;
    AliasTable table;
    int alias = 1;
    if (first && first->m_model) {
      if (first->m_model->m_alias) {
        alias = *first->m_model->m_alias;
      } else {
        // The first instance gets its alias only now that a second one exists, and the model
        // records it so that model and table agree.
        first->m_model->m_alias = alias;
      }
    }
    table.emplace(alias, first);
    it->second = std::move(table);
  }
  AliasTable& table = std::get<AliasTable>(it->second);
  // With a first instance at alias 1, the second gets 2. If the first was opened with alias 5, the
  // table is {5}, the gapless length is 0 and the second gets 1. An alias given by the opener
  // takes precedence over this number.
  int alias = aliasLength(table) + 1;
  if (m_model) {
    if (m_model->m_alias) {
      alias = *m_model->m_alias;
    } else {
      m_model->m_alias = alias;
    }
  }
  table.insert_or_assign(alias, self);
  return type;
}

void controlBase::init_oo() {
  Framework& fw = ctx().framework;
  auto scene = engine::Scene::create();
  auto normal = engine::Layer::create();
  auto front = engine::Layer::create();
  scene->addChild(normal);
  scene->addChild(front);
  fw.static_scene = scene;
  fw.static_normalLayer = normal;
  fw.static_frontLayer = front;
  engine::Director& director = ctx().engine.director;
  // A director that already shows a scene has it replaced; otherwise this scene is the first to
  // run.
  if (director.getRunningScene()) {
    director.replaceScene(scene);
  } else {
    director.runWithScene(scene);
  }
}

void controlBase::replaceScene(const engine::NodePtr& root) {
  Framework& fw = ctx().framework;
  if (!fw.static_normalLayer || !root) return;
  // Cleanup of a root still in the layer fires its handler below, so unused resources are released
  // here, after the new root has been built.
  fw.static_normalLayer->removeAllChildrenWithCleanup(true);
  engine::TextureCache* textures = &ctx().engine.textures;
  engine::SpriteFrameCache* frames = &ctx().engine.frames;
  // When this root leaves the normal layer, release what no node uses any more, so memory
  // follows the current full screen. The caches outlive every screen of the context.
  root->registerScriptHandler(guarded("remove resource", [textures, frames](engine::NodeEvent e) {
    if (e != engine::NodeEvent::Cleanup) return;
    cclog("---------------- remove resource");
    host::qxAnimNode::removeAllUnusing();
    frames->removeUnusedSpriteFrames();
    textures->removeUnusedTextures();
  }));
  fw.static_normalLayer->addChild(root);
}

// ---- Tearing down --------------------------------------------------------------------------

void controlBase::destroy() {
  if (destroyed_) return;
  // Set first, so that a destroy reached again through the closing of children or the view returns
  // at once.
  destroyed_ = true;
  // The parent's registry may hold the last owner of this control, and it lets go below: the
  // control stays alive until its own destroy is over, whoever called it.
  const std::shared_ptr<controlBase> keepAlive = weak_from_this().lock();
  // Stopping the tick comes first, so no further timer or message is scheduled for a control that
  // is being taken apart.
  if (m_enterId) {
    ctx().engine.director.getScheduler().unschedule(m_enterId);
    m_enterId = 0;
  }
  if (m_msg) m_msg->cleanAll();
  // With the queue gone, addMsg ignores late messages, and a tick in progress stops before reading
  // one.
  m_msg.reset();

  // Close every registered pop-up.
  ChildRegistry children = std::move(m_chilrenList);
  // A moved-from map is valid but not guaranteed empty. Each child looks itself up here while
  // closing, and must find nothing, so that the loop below walks a map nobody changes.
  m_chilrenList.clear();
  for (auto& [name, entry] : children) {
    for (auto& c : instancesOf(entry)) c->closeView();
  }

  if (m_view) m_view->destroy();
  // The model is destroyed but m_model stays set, because the lookups below still need its name to
  // leave the registries.
  if (m_model) m_model->destroy();

  if (ControlPtr parent = m_parent.lock()) {
    ChildRegistry& reg = parent->m_chilrenList;
    const std::string& name = m_model ? m_model->getName() : std::string();
    if (auto it = reg.find(name); it != reg.end()) {
      if (auto single = std::get_if<ControlPtr>(&it->second)) {
        // The identity check keeps the entry when another control is now registered under the same
        // name.
        if (single->get() == this) reg.erase(it);
      } else {
        AliasTable& table = std::get<AliasTable>(it->second);
        for (auto a = table.begin(); a != table.end(); ++a) {
          if (a->second.get() == this) {
            // Erasing invalidates the iterator, so the loop must end here.
            table.erase(a);
            break;
          }
        }
        // An empty table must go, or hasChild would still report the name as open. A table with
        // one control left stays a table.
        if (table.empty()) reg.erase(it);
      }
    }
  }
  m_parent.reset();

  // A front-layer pop-up leaves the front registry.
  Framework& fw = ctx().framework;
  if (m_model) {
    auto it = fw.static_ghostChildren.find(m_model->getName());
    if (it != fw.static_ghostChildren.end() && it->second.get() == this) {
      fw.static_ghostChildren.erase(it);
    }
  }

  m_data.reset();
  m_view.reset();
  m_timerList.clear();
}

// ---- Opening and closing -------------------------------------------------------------------

void controlBase::openView(std::string_view name, ScreenParamsPtr params, std::optional<int> alias) {
  ctx().framework.openView(name, std::move(params), alias);
}

// destroy is virtual, so closing by any route runs the derived screen's teardown too.
void controlBase::closeView() { destroy(); }

// Pop-ups of the full screen are searched before the front layer, and a match there ends the
// search. An unknown name or alias does nothing.
void controlBase::closeView(std::string_view name, std::optional<int> alias) {
  Framework& fw = ctx().framework;
  if (ControlPtr root = fw.static_rootControl) {
    auto it = root->m_chilrenList.find(name);
    if (it != root->m_chilrenList.end()) {
      if (auto single = std::get_if<ControlPtr>(&it->second)) {
        // Holds the control while its destroy erases the registry entry that `single` points into.
        ControlPtr c = *single;
        if (c) c->closeView();
        return;
      }
      AliasTable& table = std::get<AliasTable>(it->second);
      if (alias) {
        auto a = table.find(*alias);
        if (a != table.end()) {
          ControlPtr c = a->second;
          c->closeView();
        }
      } else {
        // Works on a copy, since each close removes its alias from the table and the last one
        // removes the entry itself.
        for (auto& c : instancesOf(it->second)) c->closeView();
      }
      return;
    }
  }
  if (auto it = fw.static_ghostChildren.find(name); it != fw.static_ghostChildren.end()) {
    ControlPtr c = it->second;
    fw.static_ghostChildren.erase(it);
    c->closeView();
  }
}

// Front-layer pop-ups are kept once per name, so the alias plays no part in the final lookup.
bool controlBase::hasChild(std::string_view name, std::optional<int> alias) const {
  Framework& fw = ctx().framework;
  if (ControlPtr root = fw.static_rootControl) {
    auto it = root->m_chilrenList.find(name);
    if (it != root->m_chilrenList.end()) {
      if (!alias) return true;
      if (auto table = std::get_if<AliasTable>(&it->second)) return table->count(*alias) != 0;
      return false;
    }
  }
  return fw.static_ghostChildren.count(name) != 0;
}

// ---- Stand-ins -----------------------------------------------------------------------------

namespace {

// The first declaration for a name wins. The result points into the control's vector, so a further
// standInFor on that control can invalidate it; use it at once.
const StandIn* standInEntry(const controlBase& c, std::string_view liveName) {
  auto it = standInTable().find(&c);
  if (it == standInTable().end()) return nullptr;
  for (const StandIn& s : it->second) {
    if (s.name == liveName) return &s;
  }
  return nullptr;
}

// Whether a screen of exactly that name is open: the full screen, a pop-up of it or a
// front-layer pop-up.
bool openByName(const Framework& fw, std::string_view name) {
  if (const ControlPtr& root = fw.static_rootControl) {
    if (root->m_model && root->m_model->getName() == name) return true;
    if (root->m_chilrenList.find(name) != root->m_chilrenList.end()) return true;
  }
  return fw.static_ghostChildren.find(name) != fw.static_ghostChildren.end();
}

// The open control standing in for the name, with its declaration, or nothing.
std::pair<ControlPtr, const StandIn*> findStandIn(const Framework& fw, std::string_view liveName) {
  // The usual case without any declaration costs one check instead of a walk over all open
  // screens.
  if (standInTable().empty()) return {nullptr, nullptr};
  auto standsIn = [&](const ControlPtr& c) -> const StandIn* {
    // A destroyed control may still be owned somewhere and keep its declarations, so it is passed
    // over here.
    return c && !c->isDestroyed() ? standInEntry(*c, liveName) : nullptr;
  };
  if (const ControlPtr& root = fw.static_rootControl) {
    if (const StandIn* s = standsIn(root)) return {root, s};
    std::pair<ControlPtr, const StandIn*> found{nullptr, nullptr};
    for (const auto& [name, entry] : root->m_chilrenList) {
      forEachInstance(entry, [&](const ControlPtr& c) {
        // forEachInstance cannot be stopped early, so later instances are skipped once one is
        // found.
        if (found.first) return;
        if (const StandIn* s = standsIn(c)) found = {c, s};
      });
      if (found.first) return found;
    }
  }
  for (const auto& [name, c] : fw.static_ghostChildren) {
    if (const StandIn* s = standsIn(c)) return {c, s};
  }
  return {nullptr, nullptr};
}

}  // namespace

// Declarations add up, so one control can stand in for several names; they last until its
// destructor runs.
void standInFor(controlBase& control, std::string liveName, std::map<std::string, std::string, std::less<>> renames) {
  standInTable()[&control].push_back({std::move(liveName), std::move(renames)});
}

std::vector<StandIn> standInsOf(const controlBase& control) {
  auto it = standInTable().find(&control);
  return it == standInTable().end() ? std::vector<StandIn>{} : it->second;
}

// ---- Messages ------------------------------------------------------------------------------

void controlBase::addMsg(ScreenMessage msg) {
  if (m_msg) m_msg->addMsg(std::move(msg));
}

void controlBase::updateMsg(MsgKey msg, json data, std::string_view target,
                            std::optional<int> alias) {
  Framework& fw = ctx().framework;
  if (target.empty() || target == "this") {
    addMsg({std::move(msg), std::move(data)});
    return;
  }
  if (target == "parent") {
    ControlPtr to = m_parent.lock();
    // A full screen has no parent, and a pop-up's weak parent may be gone; both fall back to the
    // current root, and without a root the message goes to the sender itself.
    if (!to) to = fw.static_rootControl;
    if (to) {
      to->addMsg({std::move(msg), std::move(data)});
    } else {
      addMsg({std::move(msg), std::move(data)});
    }
    return;
  }
  if (ControlPtr root = fw.static_rootControl) {
    auto it = root->m_chilrenList.find(target);
    if (it != root->m_chilrenList.end()) {
      cclog(fmt::format("----------- updateMsg to {}", target));
      if (auto single = std::get_if<ControlPtr>(&it->second)) {
        // A single instance gets the message whatever alias was asked for; aliases only select
        // within a table.
        if (*single) (*single)->addMsg({std::move(msg), std::move(data)});
        return;
      }
      AliasTable& table = std::get<AliasTable>(it->second);
      if (alias) {
        auto a = table.find(*alias);
        if (a == table.end()) {
          std::string aliases;
          for (const auto& [k, c] : table) aliases += fmt::format("{} ", k);
          cclog(fmt::format("----------- updateMsg aliases [{}] target: {} alias: {}", aliases,
                            target, *alias));
          return;
        }
        a->second->addMsg({std::move(msg), std::move(data)});
        return;
      }
      cclog(fmt::format("----------- updateMsg all chiled {}", target));
      // Message and data are copied for each instance, whereas the single-receiver branches can
      // move them.
      for (auto& c : instancesOf(it->second)) c->addMsg({msg, data});
      return;
    }
  }
  if (auto it = fw.static_ghostChildren.find(target); it != fw.static_ghostChildren.end()) {
    it->second->addMsg({std::move(msg), std::move(data)});
    return;
  }
  if (auto [standIn, declared] = findStandIn(fw, target); standIn && !openByName(fw, target)) {
    cclog(fmt::format("----------- updateMsg to {} reaches its stand-in {}", target,
                      standIn->m_model ? standIn->m_model->getName() : std::string()));
    MsgKey key = std::move(msg);
    // Only text keys can be renamed; with a rename of "a" to "b", "a" arrives as "b", while a key
    // without an entry arrives unchanged.
    if (const std::string* text = key.text()) {
      if (auto r = declared->renames.find(*text); r != declared->renames.end()) key = MsgKey(r->second);
    }
    standIn->addMsg({std::move(key), std::move(data)});
    return;
  }
  if (target == "auto_login") {
    // Developer test routing: the login screen gets "auto_login"; a screen named in
    // DIRECTION gets its message once.
    if (!m_model) return;
    const std::string& name = m_model->getName();
    if (name == "game_login_scene") {
      addMsg({MsgKey("auto_login"), nullptr});
    } else if (auto d = ctx().test_setting.DIRECTION.find(name);
               d != ctx().test_setting.DIRECTION.end()) {
      // The text is copied out before the erase destroys it; the erase is what limits the message
      // to one delivery.
      std::string message = d->second;
      ctx().test_setting.DIRECTION.erase(d);
      addMsg({MsgKey(std::move(message)), nullptr});
    }
    return;
  }
  ControlPtr root = fw.static_rootControl;
  cclog(fmt::format("----------- updateMsg dropped, registered: [{}] target: {}",
                    root ? registeredNames(root->m_chilrenList) : std::string(), target));
}

void controlBase::updateView() {
  // Each call queues its own refresh. Since a tick takes one message, two calls cause two
  // refreshes on separate ticks.
  if (ControlPtr root = ctx().framework.static_rootControl) root->addMsg({MsgKey("oo_update"), nullptr});
}

// ---- The tick ------------------------------------------------------------------------------

void controlBase::tick(float dt) {
  if (destroyed_) return;
  // Keep this control alive through callbacks that close it.
  ControlPtr self = shared_from_this();
  // 1. Timers, ascending id; a timer set during the pass first runs on the next tick.
  size_t count = m_timerList.size();
  // The second bound matters because a callback can shorten the list: setTimer drops empty slots
  // at its end.
  for (size_t i = 0; i < count && i < m_timerList.size(); ++i) {
    if (!m_timerList[i]) continue;
    Timer& t = *m_timerList[i];
    t.time += dt;
    if (t.inter <= 0) {
      double elapsed = t.time;
      // A timer with no positive interval runs on every tick and receives the real time elapsed
      // since its last run.
      t.time = 0;
      // The function is copied before the call, because the callback may add or remove timers and
      // so invalidate `t` and the function stored in it.
      TimerCallback fn = t.callFunc;
      if (fn) fn(*this, elapsed);
    } else if (t.time >= t.inter) {
      double inter = t.inter;
      // Keeps the remainder, so the average rate holds: with an interval of 1 and 1.25 gathered,
      // 0.25 carries over. At most one call happens per tick, so 3 seconds gathered at once are
      // worked off over three ticks.
      t.time -= inter;
      TimerCallback fn = t.callFunc;
      if (fn) fn(*this, inter);
    }
    // 2. A timer callback that closed the control ends the tick.
    if (destroyed_) return;
  }
  // 3. At most one message.
  if (!m_msg) return;
  std::optional<ScreenMessage> msg = m_msg->pop();
  if (!msg) return;
  // This message does not reach onHandle. It refreshes the current root and the root's pop-ups,
  // whichever control received it; front-layer pop-ups are left out.
  if (msg->m_msg == "oo_update") {
    Framework& fw = ctx().framework;
    if (ControlPtr root = fw.static_rootControl) {
      root->onUpdate();
      // A copy of the registry, because an onUpdate may open or close pop-ups while the loop runs.
      ChildRegistry children = root->m_chilrenList;
      for (auto& [name, entry] : children) {
        for (auto& c : instancesOf(entry)) c->onUpdate();
      }
    }
    return;
  }
  onHandle(msg->m_msg, msg->m_data);
}

// ---- Timers --------------------------------------------------------------------------------

int controlBase::setTimer(double interval, TimerCallback callFunc) {
  while (!m_timerList.empty() && !m_timerList.back()) m_timerList.pop_back();
  m_timerList.push_back(Timer{0, interval, std::move(callFunc)});
  // Ids count from 1. With slots 1 to 3 and timers 2 and 3 removed, both empty slots are dropped
  // and the new timer gets id 2, so an id can be used again after its removal.
  return static_cast<int>(m_timerList.size());
}

void controlBase::removeTimer(int id) {
  if (id < 1 || static_cast<size_t>(id) > m_timerList.size()) return;
  // Empties the slot instead of erasing it, so the ids of later timers stay valid, also during a
  // pass over the list.
  m_timerList[id - 1].reset();
}

// ---- Back stack and state ------------------------------------------------------------------

bool controlBase::canBack() const { return ctx().framework.static_pageList.hasData(); }

void controlBase::goBack(bool reload) {
  Framework& fw = ctx().framework;
  std::optional<ModelPtr> top = fw.static_pageList.pop();
  // With an empty stack nothing happens and the current screen stays.
  if (!top || !*top) return;
  ModelPtr model = *top;
  // Back at the home screen, older entries are dropped, so canBack is false from here on.
  if (model->getName() == fw.static_homeName) fw.static_pageList.cleanAll();
  model->m_type = kModelRestored;
  if (!reload) {
    // Reuses the data the model kept, so the screen is rebuilt without running the model's
    // onCreate again.
    model->callBack(model->m_data);
  } else {
    // A reload forgets both the data and the opening parameters before onCreate starts the model
    // over.
    model->m_data.reset();
    model->m_params.reset();
    model->onCreate();
  }
}

void controlBase::setHomeName(std::string name) { ctx().framework.static_homeName = std::move(name); }

engine::NodePtr controlBase::getRootWin() const {
  ControlPtr root = ctx().framework.static_rootControl;
  // Between full screens or after the root's teardown there may be no view, so callers must accept
  // null, as createView does.
  if (!root || !root->m_view) return nullptr;
  return root->m_view->getRootView();
}

ControlPtr controlBase::getRootControl() const { return ctx().framework.static_rootControl; }

void controlBase::logToBackList() const {
  const auto& entries = ctx().framework.static_pageList.entries();
  if (entries.empty()) {
    cclog("not has histroy");
    return;
  }
  for (const auto& m : entries) cclog(fmt::format("----{}----", m ? m->getName() : ""));
}

void controlBase::onCreate() { cclog("controlBase onCreate"); }
void controlBase::onEnter() { cclog("controlBase onEnter"); }

}  // namespace game
