/*
 * Keeps two maps under one mutex: name to factory, and C++ type to name. Registration fills the
 * first and, when the type is known up front, the second; otherwise a successful Create fills it
 * in. Create copies the factory out, runs it unlocked and locks again to record the type, so the
 * registry may change while a component is being made.
 */
#include "platform/scene/ComponentTypeRegistry.h"

#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace sl {
namespace {

struct Entry {
  ComponentTypeRegistry::Factory factory;
  std::optional<std::type_index> type;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> byType;
};

// Built on first use, so registering from another file's static initialiser works whatever the
// initialisation order.
Registry& Instance() {
  static Registry registry;
  return registry;
}

bool Add(std::string name, ComponentTypeRegistry::Factory factory, std::optional<std::type_index> type) {
  if (name.empty() || !factory) {
    Log::Warning("Component type registration refused: " +
                 std::string(name.empty() ? "empty name" : "no factory for '" + name + "'"));
    return false;
  }
  Registry& r = Instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.byName.count(name)) {
    Log::Warning("Component type '" + name + "' is already registered; the first registration is kept");
    return false;
  }
  // Runs before the name is moved away below. An existing entry is kept, so a type registered as
  // "A" and then as "B" is still reported as "A".
  if (type) r.byType.emplace(*type, name);
  r.byName.emplace(std::move(name), Entry{std::move(factory), type});
  return true;
}

}  // namespace

bool ComponentTypeRegistry::Register(std::string name, Factory factory) {
  return Add(std::move(name), std::move(factory), std::nullopt);
}

bool ComponentTypeRegistry::RegisterType(std::string name, std::type_index type, Factory factory) {
  return Add(std::move(name), std::move(factory), type);
}

bool ComponentTypeRegistry::Unregister(std::string_view name) {
  Registry& r = Instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(name);
  if (it == r.byName.end()) return false;
  if (it->second.type) {
    auto t = r.byType.find(*it->second.type);
    // Only the name that NameOf reports takes the type entry with it: with one type under "A" and
    // then "B", removing "B" leaves "A" in place.
    if (t != r.byType.end() && t->second == it->first) r.byType.erase(t);
  }
  r.byName.erase(it);
  return true;
}

bool ComponentTypeRegistry::Has(std::string_view name) {
  Registry& r = Instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.byName.find(name) != r.byName.end();
}

std::unique_ptr<Component> ComponentTypeRegistry::Create(std::string_view name) {
  Factory factory;
  {
    Registry& r = Instance();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(name);
    if (it == r.byName.end()) {
      Log::Warning("Unknown component type '" + std::string(name) + "'");
      return nullptr;
    }
    // A copy, so the factory stays usable if the name is unregistered once the lock is released.
    factory = it->second.factory;
  }
  // The factory runs outside the lock: it may itself look at the registry.
  std::unique_ptr<Component> made;
  try {
    made = factory();
  } catch (const std::exception& e) {
    Log::Error("Component type '" + std::string(name) + "' could not be made: " + e.what());
    return nullptr;
  } catch (...) {
    Log::Error("Component type '" + std::string(name) + "' could not be made");
    return nullptr;
  }
  if (!made) {
    Log::Error("Component type '" + std::string(name) + "' could not be made: the factory gave nothing");
    return nullptr;
  }
  // A factory registered without its type teaches the registry the type now,
  // so components of it know their name from here on.
  Registry& r = Instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::type_index type(typeid(*made));
  // Looked up afresh, because the entry may have been removed while the lock was free.
  auto it = r.byName.find(name);
  if (it != r.byName.end() && !it->second.type) {
    it->second.type = type;
    r.byType.emplace(type, it->first);
  }
  return made;
}

std::string ComponentTypeRegistry::NameOf(const Component& component) {
  Registry& r = Instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Matches the exact dynamic type: a class derived from a registered one, but not registered
  // itself, gives an empty name.
  auto it = r.byType.find(std::type_index(typeid(component)));
  return it == r.byType.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentTypeRegistry::Names() {
  Registry& r = Instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::string> out;
  out.reserve(r.byName.size());
  for (const auto& [name, entry] : r.byName) out.push_back(name);
  return out;
}

}  // namespace sl
