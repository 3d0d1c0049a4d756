#pragma once
// Component types by name, so layout files can say "Image" and get one.
//
//   sl::ComponentTypeRegistry::Register<Image>("Image");
//   sl::ComponentTypeRegistry::Register("Image", [] { return std::make_unique<Image>(); });
//
// The registry is process-wide and guarded by a lock, so types may register
// from static initialisers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace sl {

class Component;

class ComponentTypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // False (with a warning, the first registration kept) when the name is
  // taken, empty, or the factory is empty.
  static bool Register(std::string name, Factory factory);
  template <class T>
  static bool Register(std::string name) {
    return RegisterType(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  // For type sets that more than one boot path registers: a name already
  // taken is left as it is, quietly (false).
  template <class T>
  static bool RegisterOnce(std::string name) {
    return !Has(name) && Register<T>(std::move(name));
  }
  static bool Unregister(std::string_view name);

  static bool Has(std::string_view name);
  // A new component of the named type; null (with a warning) for an unknown
  // name, and null (with an error) when the factory throws or gives nothing.
  static std::unique_ptr<Component> Create(std::string_view name);
  // The registered name of the component's type, empty when none.
  static std::string NameOf(const Component& component);
  static std::vector<std::string> Names();

 private:
  static bool RegisterType(std::string name, std::type_index type, Factory factory);
};

}  // namespace sl
