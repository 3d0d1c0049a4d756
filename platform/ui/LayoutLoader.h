#pragma once
// Form and cell layouts: a JSON tree of nodes, parsed once into a
// description, built into a scene template, then copied with
// Scene::Instantiate for every live instance.
//
// A node:
//   {"name": "StartBtn",                      required, no "/"
//    "active": true,                           optional, default true
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//             "anchoredPosition": [x, y], "sizeDelta": [w, h],
//             "localScale": [x, y]},           optional
//    "components": [{"type": "Image", "color": "#FFFFFFFF", ...}, ...],
//    "children": [ ...nodes... ]}
// Component types are looked up by name in sl::ComponentTypeRegistry (the
// widgets of this library, and whatever the game registers: its form and
// cell classes); each component reads the other members of its entry as its
// settings. The file is the root node.
//
// Parsing checks the structure and fails, naming the node, on bad JSON, a
// node that is not an object or has no name, members of the wrong type, and
// trees beyond the limits. A component type that nobody registered is not a
// parse failure: building logs an error naming the node and the type, skips
// that component and builds the rest.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace sl {

class GameObject;
class ResourceManager;
class Scene;

struct LayoutComponent {
  std::string type;
  json::Json settings;  // the entry without "type"
};

struct LayoutNode {
  std::string name;
  bool active = true;
  json::Json rect;  // null when absent
  std::vector<LayoutComponent> components;
  std::vector<LayoutNode> children;
};

struct LayoutDesc {
  std::string source;  // the asset path or file name, for log lines
  LayoutNode root;
  size_t nodeCount = 0;
  int depth = 0;  // 1 for a lone root
};

struct LayoutLimits {
  int maxDepth = 32;
  size_t maxNodes = 5000;
  size_t maxBytes = 4 * 1024 * 1024;
};

class LayoutLoader {
 public:
  // The decoder key under which layouts are registered with the resources.
  static constexpr const char* kDecoderKey = "layout";

  // Null, with `error` naming the source and the node, when the bytes are
  // not a valid layout.
  static std::shared_ptr<const LayoutDesc> Parse(std::string_view bytes, const std::string& source,
                                                 std::string& error, const LayoutLimits& limits = {});

  // A new template tree (never active, never updated) built from the
  // description; copy it with Scene::Instantiate. `problems`, when given,
  // receives one line per component that could not be added.
  static GameObject* BuildTemplate(Scene& scene, const LayoutDesc& desc, std::vector<std::string>* problems = nullptr);

  // The layout of an existing tree (its registered components only), and the
  // same as indented JSON text.
  static json::Json ToJson(const GameObject& root);
  static std::string Write(const GameObject& root);

  // So that loading a layout asset through the resources with
  // decodeAs = kDecoderKey parses it once and shares the description.
  static void RegisterDecoder(ResourceManager& resources, LayoutLimits limits = {});
};

}  // namespace sl
