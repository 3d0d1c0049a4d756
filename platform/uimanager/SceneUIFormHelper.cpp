/*
 * Turns form assets into scene objects in two stages: a template is built once per asset and
 * cached under the asset's address, then each instance is a scene copy of that template placed
 * under the group's root. The form logic comes last, and a component already on the copy wins over
 * a registered factory. The cache holds only weak references to asset and root, so it keeps
 * neither alive and has to be purged before each lookup. Failures come back as null with a text in
 * `error`.
 */
#include "platform/uimanager/SceneUIFormHelper.h"

#include "platform/core/Log.h"
#include "platform/framework/GuardedCall.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/uimanager/UIGroup.h"

namespace sl {

// Because of this fallback, source_ is empty only after SetTemplateSource was given an empty
// function; TemplateFor checks for that.
SceneUIFormHelper::SceneUIFormHelper(Scene& scene, TemplateSource source)
    : scene_(scene), source_(source ? std::move(source) : LayoutSource()) {}

SceneUIFormHelper::TemplateSource SceneUIFormHelper::LayoutSource() {
  return [](const Asset& asset, Scene& scene, std::string& error) -> GameObject* {
    std::shared_ptr<const LayoutDesc> desc;
    // A layout already decoded on the asset saves a parse; when there is none, or it is null, the
    // text is parsed here and Parse fills `error`.
    if (asset.HasDecoded(LayoutLoader::kDecoderKey)) desc = asset.Decoded<LayoutDesc>(LayoutLoader::kDecoderKey);
    if (!desc) desc = LayoutLoader::Parse(asset.Text(), asset.Path(), error);
    if (!desc) return nullptr;
    std::vector<std::string> problems;
    GameObject* root = LayoutLoader::BuildTemplate(scene, *desc, &problems);
    // Problems do not fail the build: as long as there is a root, the form is used without the
    // parts that were reported.
    for (const auto& p : problems) Log::Warning("UI form '" + asset.Path() + "': " + p);
    if (!root) error = "the layout could not be built";
    return root;
  };
}

SceneUIFormHelper::~SceneUIFormHelper() {
  // Only through the objects' own life: the scene may already be gone.
  for (auto& [key, entry] : templates_) {
    if (GameObject* root = entry.root.Get()) Destroy(root);
  }
}

bool SceneUIFormHelper::RegisterFormLogic(std::string name, LogicFactory factory) {
  if (name.empty() || !factory) {
    Log::Warning("A UI form logic needs a name and a factory; not registered.");
    return false;
  }
  // Checked before the emplace, which would keep the first factory too but without telling the
  // caller.
  if (factories_.count(name)) {
    Log::Warning("UI form logic '" + name + "' is already registered; the first one is kept.");
    return false;
  }
  factories_.emplace(std::move(name), std::move(factory));
  return true;
}

size_t SceneUIFormHelper::TemplateCount() const {
  size_t n = 0;
  // Counts only entries whose asset and root both live; dead entries can stay in the map until the
  // next TemplateFor call.
  for (const auto& [key, entry] : templates_) n += entry.root.Get() && !entry.asset.expired() ? 1 : 0;
  return n;
}

std::string SceneUIFormHelper::FileStem(std::string_view assetName) {
  size_t slash = assetName.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
  // A leading dot is not taken for an extension: "a/.json" stays ".json", while "a/Main.UI.json"
  // loses only the last part and gives "Main.UI".
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

// Must run before a lookup: a new asset can be allocated at the address of a freed one and would
// otherwise meet the old entry under its key.
void SceneUIFormHelper::DropExpiredTemplates() {
  for (auto it = templates_.begin(); it != templates_.end();) {
    if (it->second.asset.expired() || !it->second.root.Get()) {
      if (GameObject* root = it->second.root.Get()) Destroy(root);
      it = templates_.erase(it);
    } else {
      ++it;
    }
  }
}

GameObject* SceneUIFormHelper::TemplateFor(const std::shared_ptr<const Asset>& asset, std::string& error) {
  DropExpiredTemplates();
  auto it = templates_.find(asset.get());
  if (it != templates_.end()) {
    auto held = it->second.asset.lock();
    // The key is only an address, so the owner behind the weak reference is compared as well.
    if (held == asset) {
      if (GameObject* root = it->second.root.Get()) return root;
    }
  }
  if (!source_) {
    error = "no template source is set to turn UI form assets into objects";
    return nullptr;
  }
  GameObject* root = nullptr;
  detail::GuardedCall([&] { return "template source for '" + asset->Path() + "'"; },
                      [&] { root = source_(*asset, scene_, error); });
  // A source that throws also ends up here with a null root, possibly without a text of its own.
  if (!root) {
    if (error.empty()) error = "the asset could not be turned into a UI form";
    return nullptr;
  }
  // Assigning through operator[] replaces any entry still under this key.
  templates_[asset.get()] = TemplateEntry{asset, WeakRef<GameObject>(root)};
  return root;
}

GameObject* SceneUIFormHelper::InstantiateUIForm(const std::shared_ptr<const Asset>& asset, UIGroup& group,
                                                 std::string& error) {
  if (!asset) {
    error = "the UI form asset is empty";
    return nullptr;
  }
  GameObject* tmpl = TemplateFor(asset, error);
  if (!tmpl) return nullptr;
  GameObject* parent = nullptr;
  if (IUIGroupHelper* h = group.Helper()) parent = h->GroupRoot();
  GameObject* instance = scene_.Instantiate(tmpl, parent);
  if (!instance) error = "the UI form template could not be copied";
  return instance;
}

UIFormLogic* SceneUIFormHelper::CreateUIForm(GameObject& instance, const std::string& uiFormAssetName, UIGroup&,
                                             const std::any&, std::string& error) {
  if (auto* existing = instance.GetComponent<UIFormLogic>()) return existing;
  auto it = factories_.find(uiFormAssetName);
  // The full name goes first, so "A/Main.json" and "B/Main.json" can have separate logics while
  // others share the one registered as "Main".
  if (it == factories_.end()) it = factories_.find(FileStem(uiFormAssetName));
  if (it == factories_.end()) {
    error = "no UI form logic is registered for '" + uiFormAssetName + "'";
    return nullptr;
  }
  std::unique_ptr<UIFormLogic> logic;
  detail::GuardedCall([&] { return "UI form logic factory for '" + uiFormAssetName + "'"; },
                      [&] { logic = it->second(); });
  if (!logic) {
    error = "the UI form logic factory for '" + uiFormAssetName + "' made nothing";
    return nullptr;
  }
  return static_cast<UIFormLogic*>(instance.AddComponent(std::move(logic)));
}

void SceneUIFormHelper::ReleaseUIForm(const std::shared_ptr<const Asset>&, GameObject* instance) {
  if (instance) Destroy(instance);
}

}  // namespace sl
