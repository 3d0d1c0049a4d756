/*
 * Turns layout JSON into a LayoutDesc, builds scene objects from it, and writes objects back as
 * JSON of the same shape. Parse checks size and bracket nesting before the JSON parser runs, then
 * Parser validates the nodes and stops at the first error. Build is more lenient: a component it
 * cannot make is reported and skipped while the rest is built. NodeJson goes the other way, from
 * live objects to nodes.
 */
#include "platform/ui/LayoutLoader.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/framework/Asset.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

namespace {

// Nesting of brackets outside strings, found before the real parse so a
// hostile file cannot make it recurse deeply.
int JsonNesting(std::string_view text) {
  // Brackets inside strings do not count, and a backslash hides the character after it, so an
  // escaped quote does not end the string. {"a":[{}]} gives 3. Unbalanced brackets are left for
  // the real parser to reject.
  int depth = 0, max = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') max = std::max(max, ++depth);
    else if (c == '}' || c == ']') --depth;
  }
  return max;
}

// Checks one document and fills `desc` as it goes. It keeps references to the source name, limits
// and description, so all three must outlive it.
class Parser {
 public:
  Parser(const std::string& source, const LayoutLimits& limits, LayoutDesc& desc)
      : source_(source), limits_(limits), desc_(desc) {}

  bool Node(const json::Json& j, LayoutNode& out, const std::string& parentPath, size_t index, int depth) {
    // Names are never empty, so an empty parent path can only mean the root.
    std::string where = parentPath.empty() ? std::string("the root node") : "node " + std::to_string(index) + " under '" + parentPath + "'";
    if (depth > limits_.maxDepth) return Fail("'" + parentPath + "' is nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
    // A node is counted before its content is read, so the limit ends the walk at the first node
    // too many, wherever it is in the tree.
    if (++desc_.nodeCount > limits_.maxNodes) return Fail("more than " + std::to_string(limits_.maxNodes) + " nodes (at '" + parentPath + "')");
    desc_.depth = std::max(desc_.depth, depth);
    if (!j.is_object()) return Fail(where + " is not an object");
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return Fail(where + " has no name");
    out.name = name->get<std::string>();
    // Paths join names with '/', so a name holding one would make them ambiguous.
    if (out.name.find('/') != std::string::npos) return Fail(where + " is named '" + out.name + "', which holds a '/'");
    const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;

    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "name") continue;
      if (key == "active") {
        if (!it->is_boolean()) return Fail("node '" + path + "': \"active\" should be true or false");
        out.active = it->get<bool>();
      } else if (key == "rect") {
        // A null rect is accepted and acts like a missing one: Build then leaves the transform as
        // it was created.
        if (!it->is_object() && !it->is_null()) return Fail("node '" + path + "': \"rect\" should be an object");
        out.rect = *it;
      } else if (key == "components") {
        if (!it->is_array()) return Fail("node '" + path + "': \"components\" should be an array");
        for (size_t i = 0; i < it->size(); ++i) {
          const json::Json& c = (*it)[i];
          if (!c.is_object()) return Fail("node '" + path + "': component " + std::to_string(i) + " is not an object");
          auto type = c.find("type");
          if (type == c.end() || !type->is_string() || type->get<std::string>().empty()) {
            return Fail("node '" + path + "': component " + std::to_string(i) + " has no \"type\"");
          }
          LayoutComponent lc;
          lc.type = type->get<std::string>();
          lc.settings = c;
          // The type is kept apart, so the component receives only its own settings.
          lc.settings.erase("type");
          out.components.push_back(std::move(lc));
        }
      } else if (key == "children") {
        if (!it->is_array()) return Fail("node '" + path + "': \"children\" should be an array");
        // Sized once before the recursion, so the reference to each child stays valid while its
        // subtree is filled.
        out.children.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
          if (!Node((*it)[i], out.children[i], path, i, depth + 1)) return false;
        }
      } else {
        Log::Warning("Layout '" + source_ + "': node '" + path + "' has an unknown member \"" + key + "\"; ignored");
      }
    }
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  // Returns false so a caller can record the error and leave in one statement; each level of Node
  // passes that false up.
  bool Fail(const std::string& what) {
    error_ = "Layout '" + source_ + "': " + what;
    return false;
  }
  const std::string& source_;
  const LayoutLimits& limits_;
  LayoutDesc& desc_;
  std::string error_;
};

void Build(GameObject& object, const LayoutNode& node, const std::string& source, std::vector<std::string>* problems) {
  if (!node.rect.is_null()) object.Transform().ReadSettings(node.rect);
  for (const LayoutComponent& c : node.components) {
    // The object already has its transform, so these settings are applied to it instead of adding
    // a component. They come after "rect" and win where both set the same value.
    if (c.type == "RectTransform") {
      object.Transform().ReadSettings(c.settings);
      continue;
    }
    std::string problem;
    if (!ComponentTypeRegistry::Has(c.type)) {
      problem = "Layout '" + source + "': node '" + object.Path() + "' names the unknown component type '" + c.type +
                "'; that component is skipped";
    } else if (!object.AddComponent(c.type, c.settings)) {
      problem = "Layout '" + source + "': node '" + object.Path() + "': component '" + c.type + "' could not be made";
    }
    // A problem is always logged, and collected too when the caller passed a list; the build goes
    // on with the next component.
    if (!problem.empty()) {
      Log::Error(problem);
      if (problems) problems->push_back(problem);
    }
  }
  for (const LayoutNode& child : node.children) {
    GameObject* made = object.CreateChild(child.name);
    // Set before the recursion, so the child's components are added to an object already in its
    // described state.
    made->SetActive(child.active);
    Build(*made, child, source, problems);
  }
}

json::Json NodeJson(const GameObject& o) {
  json::Json node = json::Json::object();
  node["name"] = o.Name();
  node["active"] = o.ActiveSelf();
  json::Json rect = json::Json::object();
  o.Transform().WriteSettings(rect);
  node["rect"] = rect;
  json::Json components = json::Json::array();
  for (Component* c : o.Components()) {
    // The transform is left out here because "rect" already holds it.
    if (c == &o.Transform() || c->IsDestroyed()) continue;
    std::string type = c->TypeName();
    // A type the registry does not know could not be built again, so it is not written.
    if (type.empty() || !ComponentTypeRegistry::Has(type)) continue;
    json::Json entry = json::Json::object();
    entry["type"] = type;
    json::Json settings = json::Json::object();
    c->WriteSettings(settings);
    if (settings.is_object()) {
      for (auto it = settings.begin(); it != settings.end(); ++it) {
        // Settings are gathered separately and copied without "type", so a component cannot
        // overwrite the type name stored in its entry.
        if (it.key() != "type") entry[it.key()] = it.value();
      }
    }
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  json::Json children = json::Json::array();
  for (GameObject* child : o.Children()) {
    if (!child->IsDestroyed()) children.push_back(NodeJson(*child));
  }
  node["children"] = std::move(children);
  return node;
}

}  // namespace

// Returns null with `error` filled on failure. On success `error` is empty, even if the caller
// reused a string that held an older message.
std::shared_ptr<const LayoutDesc> LayoutLoader::Parse(std::string_view bytes, const std::string& source,
                                                      std::string& error, const LayoutLimits& limits) {
  error.clear();
  if (bytes.size() > limits.maxBytes) {
    error = "Layout '" + source + "': " + std::to_string(bytes.size()) + " bytes, more than the " +
            std::to_string(limits.maxBytes) + " allowed";
    return nullptr;
  }
  // Each level of nodes takes two levels of brackets (the node and its
  // children), and settings a few more.
  if (JsonNesting(bytes) > limits.maxDepth * 2 + 16) {
    error = "Layout '" + source + "': nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return nullptr;
  }
  json::Json j;
  try {
    j = json::Json::parse(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    error = "Layout '" + source + "': not valid JSON (" + e.what() + ")";
    return nullptr;
  }
  auto desc = std::make_shared<LayoutDesc>();
  desc->source = source;
  Parser p(source, limits, *desc);
  // The root is level 1, so a maxDepth of 1 allows a root without children. A half-filled
  // description is dropped on failure.
  if (!p.Node(j, desc->root, "", 0, 1)) {
    error = p.Error();
    return nullptr;
  }
  return desc;
}

GameObject* LayoutLoader::BuildTemplate(Scene& scene, const LayoutDesc& desc, std::vector<std::string>* problems) {
  // Comes first because Build looks component types up in the registry and skips those it does not
  // find.
  RegisterWidgetTypes();
  GameObject* root = scene.CreateTemplate(desc.root.name);
  root->SetActive(desc.root.active);
  Build(*root, desc.root, desc.source, problems);
  return root;
}

json::Json LayoutLoader::ToJson(const GameObject& root) { return NodeJson(root); }

std::string LayoutLoader::Write(const GameObject& root) {
  // Indents by two spaces and keeps non-ASCII text as it is; invalid UTF-8 becomes the replacement
  // character, where the default handler would throw.
  return NodeJson(root).dump(2, ' ', false, json::Json::error_handler_t::replace);
}

void LayoutLoader::RegisterDecoder(ResourceManager& resources, LayoutLimits limits) {
  resources.RegisterDecoder<LayoutDesc>(
      kDecoderKey, [limits](const Asset& asset, std::string& error) -> std::shared_ptr<const LayoutDesc> {
        // The limits are captured by value, since the decoder is called after this function has
        // returned. The asset's path serves as the source name in messages.
        return Parse(asset.Text(), asset.Path(), error, limits);
      });
}

}  // namespace sl
