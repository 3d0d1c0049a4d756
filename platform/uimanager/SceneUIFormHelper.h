#pragma once
// The scene-based form helper.
//
// A form asset becomes a scene template through the template source (by
// default LayoutSource: the asset is a layout of the UI layer), made once per
// asset and copied for every instance; the copy goes under the group's root object. The form logic is
// the UIFormLogic component the copy already carries, or else one made by the
// factory registered under the asset name or, failing that, under the asset's
// file name without folder and extension ("MainUI" for
// "Assets/GameResources/UI/UIPanel/MainUI.json"). Released instances are
// destroyed; templates are destroyed once their asset is gone, and with the
// helper.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/framework/Asset.h"
#include "platform/scene/WeakRef.h"
#include "platform/uimanager/IUIFormHelper.h"
#include "platform/uimanager/UIFormLogic.h"

namespace sl {

class Scene;

class SceneUIFormHelper final : public IUIFormHelper {
 public:
  // Makes the template root of an asset (Scene::CreateTemplate); null with
  // `error` filled when the asset is not a form.
  using TemplateSource = std::function<GameObject*(const Asset& asset, Scene& scene, std::string& error)>;
  using LogicFactory = std::function<std::unique_ptr<UIFormLogic>()>;

  // Without a source, LayoutSource().
  explicit SceneUIFormHelper(Scene& scene, TemplateSource source = {});
  ~SceneUIFormHelper() override;
  SceneUIFormHelper(const SceneUIFormHelper&) = delete;
  SceneUIFormHelper& operator=(const SceneUIFormHelper&) = delete;

  void SetTemplateSource(TemplateSource source) { source_ = std::move(source); }
  // False (with a warning, the first kept) for an empty name or factory or a
  // name already registered.
  bool RegisterFormLogic(std::string name, LogicFactory factory);
  template <class T>
  bool RegisterFormLogic(std::string name) {
    return RegisterFormLogic(std::move(name), [] { return std::make_unique<T>(); });
  }
  bool HasFormLogic(std::string_view name) const { return factories_.count(std::string(name)) != 0; }
  // A name already registered is left as it is, quietly (false).
  template <class T>
  bool RegisterFormLogicOnce(std::string name) {
    return !HasFormLogic(name) && RegisterFormLogic<T>(std::move(name));
  }
  // Templates alive now.
  size_t TemplateCount() const;

  GameObject* InstantiateUIForm(const std::shared_ptr<const Asset>& asset, UIGroup& group,
                                std::string& error) override;
  UIFormLogic* CreateUIForm(GameObject& instance, const std::string& uiFormAssetName, UIGroup& group,
                            const std::any& userData, std::string& error) override;
  void ReleaseUIForm(const std::shared_ptr<const Asset>& asset, GameObject* instance) override;

  // "MainUI" for "a/b/MainUI.json".
  static std::string FileStem(std::string_view assetName);
  // Reads the asset as a layout (the one decoded by the resources when there
  // is one, else parsed here) and builds its template; components that could
  // not be added are logged as warnings.
  static TemplateSource LayoutSource();

 private:
  struct TemplateEntry {
    std::weak_ptr<const Asset> asset;
    WeakRef<GameObject> root;
  };
  GameObject* TemplateFor(const std::shared_ptr<const Asset>& asset, std::string& error);
  void DropExpiredTemplates();

  Scene& scene_;
  TemplateSource source_;
  std::map<std::string, LogicFactory> factories_;
  std::map<const Asset*, TemplateEntry> templates_;
};

}  // namespace sl
