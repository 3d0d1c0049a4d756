#pragma once
// How the UI manager turns a loaded form asset into a form: make an instance
// object, put the form logic on it, and free it when the manager no longer
// keeps it. SceneUIFormHelper is the scene-based one.
#include <any>
#include <memory>
#include <string>

namespace sl {

class Asset;
class GameObject;
class UIFormLogic;
class UIGroup;

class IUIFormHelper {
 public:
  virtual ~IUIFormHelper() = default;

  // A new instance of the asset, placed in the group; null (with `error`
  // filled) when none can be made.
  virtual GameObject* InstantiateUIForm(const std::shared_ptr<const Asset>& asset, UIGroup& group,
                                        std::string& error) = 0;
  // The form logic of a new instance (found on it or added to it); null (with
  // `error` filled) when there is none.
  virtual UIFormLogic* CreateUIForm(GameObject& instance, const std::string& uiFormAssetName, UIGroup& group,
                                    const std::any& userData, std::string& error) = 0;
  // Frees an instance; `instance` may already be gone (null).
  virtual void ReleaseUIForm(const std::shared_ptr<const Asset>& asset, GameObject* instance) = 0;
};

}  // namespace sl
