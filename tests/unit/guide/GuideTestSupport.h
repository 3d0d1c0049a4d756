#pragma once
// The tutorial on a real data layer: the player record in the store, the
// shipped Guide table (or a small one of a test's own), the form layer with
// the shipped step form, the module registry with the tutorial module, and
// host forms made from small in-memory layouts whose elements carry guide
// targets and click actions. Clicks go through the real pointer input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideUI.h"
#include "game/shell/ModuleComponent.h"
#include "game/boot/FormTypes.h"
#include "game/boot/FormWiring.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "platform/framework/Asset.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WidgetTypes.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIManager.h"
#include "tests/support/RecordsRig.h"

namespace guidetest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ShippedGuideTable() {
  return ReadFile(std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/DataTables/Guide.txt");
}

// A form that only does what every form does (offers its targets on open).
class HostForm : public sl::Cloneable<HostForm, game::UGUIForm> {
 public:
  HostForm() = default;
  HostForm(const HostForm& o) : Cloneable(o) {}
};

// One element of a host form: a button-sized image at a place, with a guide
// target when `targetId` is not 0.
struct Element {
  std::string name;
  int targetId = 0;
  float x = 0, y = 0;
  float w = 160, h = 90;
};

class GuideTest : public ::testing::Test {
 protected:
  explicit GuideTest(const std::string& guideTable = ShippedGuideTable()) {
    sl::Log::SetConsoleEnabled(getenv("GUIDE_LOG") != nullptr);  // GUIDE_LOG=1 shows the game's log
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    sl::RegisterWidgetTypes();
    game::RegisterFormTypes();
    if (!sl::ComponentTypeRegistry::Has("GuideHostForm")) sl::ComponentTypeRegistry::Register<HostForm>("GuideHostForm");
    rig.store->AccountId = 42;
    profile = rig.store->New<game::PlayerProfile>();
    profile->ChangeIntValue(game::IdType::IsFirstInGame, 1, false, false);
    scene = &rig.runtime->Emplace<sl::Scene>(*rig.runtime);
    // The resources of a packaged game: initialised before any form loads.
    bool resourcesReady = false;
    rig.runtime->Get<sl::ResourceManager>().InitResources([&] { resourcesReady = true; });
    for (int i = 0; i < 20 && !resourcesReady; ++i) rig.Step();
    EXPECT_TRUE(resourcesReady);
    game::InstallFormLayer(*rig.runtime);
    ui = &rig.runtime->Get<sl::UIManager>();
    auto& tables = rig.runtime->Get<sl::DataTableManager>();
    std::string error;
    EXPECT_NE(tables.CreateDataTableFromText<game::GuidePrototype>("Guide", guideTable, &error), nullptr) << error;
    modules = &rig.runtime->Get<sl::ComponentRegistry>().Add<game::ModuleComponent>();
    rig.Step();
    guide = modules->loadModule<game::GuideModule>();
    driver = std::make_unique<sl::UITestDriver>(*scene);
    driver->SetStepper([this] { rig.Step(); });
  }
  ~GuideTest() override {
    ui->Shutdown();
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  int Attr(game::IdType id) const { return profile->GetIntValue(id); }
  void SetAttr(game::IdType id, int v) { profile->ChangeIntValue(id, v, false, false); }

  // Opens a host form at once with the elements; each element's click is
  // counted in clicks[name] and registered through the form layer.
  game::UGUIForm* OpenHost(const std::string& name, const std::vector<Element>& elements) {
    std::string children;
    for (const Element& e : elements) {
      if (!children.empty()) children += ",";
      children += R"({"name": ")" + e.name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(e.x) + ", " +
                  std::to_string(e.y) + R"(], "sizeDelta": [)" + std::to_string(e.w) + ", " + std::to_string(e.h) +
                  R"(]}, "components": [{"type": "Image"})";
      if (e.targetId) children += R"(, {"type": "GuideTarget", "TargetId": )" + std::to_string(e.targetId) + "}";
      children += "]}";
    }
    std::string layout = R"({"name": ")" + name + R"(", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
        {"type": "GuideHostForm"}], "children": [)" + children + "]}";
    // The click actions are bound before the form opens, as a form binds its
    // buttons at set-up; the form offers its targets as it opens.
    auto asset = std::make_shared<const sl::Asset>("Test/" + name + ".json", layout);
    auto id = ui->OpenUIFormFromAsset(name, asset, "Common");
    EXPECT_TRUE(id.has_value());
    sl::UIForm* f = id ? ui->GetUIForm(*id) : nullptr;
    auto* host = f ? f->LogicAs<game::UGUIForm>() : nullptr;
    if (host) {
      for (const Element& e : elements) {
        std::string n = e.name;
        game::UIExtension::AddClick(*host->Owner().Find(n), [this, n] { ++clicks[n]; });
      }
    }
    return host;
  }

  game::GuideUI* StepForm() const {
    return dynamic_cast<game::GuideUI*>(game::UIExtension::GetUIForm(*ui, game::UIType::GuideUI));
  }
  // Steps until the step form is open (or `frames` pass).
  game::GuideUI* WaitForStep(int frames = 10) {
    for (int i = 0; i < frames && !StepForm(); ++i) rig.Step();
    return StepForm();
  }
  int OnScreenStep() const {
    auto* form = StepForm();
    return form && form->CurrentGuide() ? form->CurrentGuide()->Id() : 0;
  }
  bool Active(const char* child) const {
    auto* form = StepForm();
    sl::GameObject* go = form ? form->Owner().FindChildRecursive(child) : nullptr;
    return go && go->ActiveInHierarchy();
  }
  sl::GameObject* StepChild(const char* child) const {
    auto* form = StepForm();
    return form ? form->Owner().FindChildRecursive(child) : nullptr;
  }

  recordstest::Rig rig;
  game::PlayerProfile* profile = nullptr;
  sl::Scene* scene = nullptr;
  sl::UIManager* ui = nullptr;
  game::ModuleComponent* modules = nullptr;
  game::GuideModule* guide = nullptr;
  std::unique_ptr<sl::UITestDriver> driver;
  std::map<std::string, int> clicks;
};

}  // namespace guidetest
