#include "platform/framework/ComponentRegistry.h"

#include <climits>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/GuardedCall.h"

namespace sl {

namespace {
std::string Where(const char* what, const FrameworkComponent& c) {
  return std::string(what) + " of component " + TypeName(typeid(c));
}
}  // namespace

ComponentRegistry::ComponentRegistry(Runtime& runtime) : runtime_(runtime) {
  // Initialisation goes first in the step, so a component added between two
  // steps is ready before anything else of the next step can use it.
  initHook_ = runtime_.AddHook(
      Phase::Input, [this] { InitPending(); }, "ComponentRegistry.Init", INT_MIN);
  updateHook_ = runtime_.AddHook(
      Phase::Behaviours, [this] { UpdateAll(runtime_.clock().DeltaTime(), runtime_.clock().UnscaledDeltaTime()); },
      "ComponentRegistry.Update");
}

ComponentRegistry::~ComponentRegistry() {
  runtime_.RemoveHook(initHook_);
  runtime_.RemoveHook(updateHook_);
  ShutdownAll();
}

void ComponentRegistry::Insert(std::type_index type, std::unique_ptr<FrameworkComponent> component) {
  component->runtime_ = &runtime_;
  entries_.push_back(Entry{type, std::move(component)});
}

FrameworkComponent* ComponentRegistry::FindByType(std::type_index type) const {
  for (const auto& e : entries_) {
    if (e.component && e.type == type) return e.component.get();
  }
  return nullptr;
}

bool ComponentRegistry::RemoveByType(std::type_index type) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].component && entries_[i].type == type) {
      Retire(entries_[i]);
      // Passes walk entries_ by index; while one runs, the slot stays (empty)
      // and is compacted afterwards.
      if (passDepth_ == 0) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      FreeRetired();
      return true;
    }
  }
  return false;
}

void ComponentRegistry::Retire(Entry& entry) {
  FrameworkComponent& c = *entry.component;
  c.token_.reset();
  detail::GuardedCall([&] { return Where("Shutdown", c); }, [&] { c.Shutdown(); });
  retired_.push_back(std::move(entry.component));
}

void ComponentRegistry::FreeRetired() {
  if (passDepth_ == 0) retired_.clear();
}

size_t ComponentRegistry::Count() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e.component ? 1 : 0;
  return n;
}

void ComponentRegistry::InitPending() {
  ++passDepth_;
  // Components added by an OnInit are initialised in the same pass, after
  // the ones added before them.
  for (size_t i = 0; i < entries_.size(); ++i) {
    FrameworkComponent* c = entries_[i].component.get();
    if (!c || c->initialized_) continue;
    c->initialized_ = true;
    detail::GuardedCall([&] { return Where("OnInit", *c); }, [&] { c->OnInit(); });
  }
  --passDepth_;
  if (passDepth_ == 0) {
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    FreeRetired();
  }
}

void ComponentRegistry::UpdateAll(double elapsed, double realElapsed) {
  ++passDepth_;
  size_t n = entries_.size();  // components added during the pass wait for the next step
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    FrameworkComponent* c = entries_[i].component.get();
    if (!c || !c->initialized_) continue;
    detail::GuardedCall([&] { return Where("Update", *c); }, [&] { c->Update(elapsed, realElapsed); });
  }
  --passDepth_;
  if (passDepth_ == 0) {
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    FreeRetired();
  }
}

void ComponentRegistry::ShutdownAll() {
  for (size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].component) Retire(entries_[i]);
  }
  if (passDepth_ == 0) {
    entries_.clear();
    // Retire pushed the last added first, so this frees in reverse order of adding.
    for (auto& r : retired_) r.reset();
    retired_.clear();
  }
}

void ComponentRegistry::WarnDuplicate(const std::string& typeName) {
  Log::Warning(std::string("Component ") + typeName + " is already registered; the existing one is kept.");
}

void ComponentRegistry::Missing(const std::string& typeName) {
  std::string msg = std::string("Missing framework component: ") + typeName;
  Log::Fatal(msg);
  throw std::runtime_error(msg);
}

}  // namespace sl
