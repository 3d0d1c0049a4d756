#pragma once
// Puts the whole framework core into a Runtime, in an order that lets each
// service rely on the ones made before it until it is gone itself (services
// are destroyed in reverse order): Base, Settings, Localization, EventPool,
// ResourceManager, DataTableManager, ObjectPoolManager, ComponentRegistry,
// ProcedureManager. So at shutdown the current procedure leaves first, then
// the components shut down, while events, tables and assets still exist.
#include <string>

#include "platform/framework/Base.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/Localization.h"
#include "platform/framework/ObjectPoolManager.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/framework/Settings.h"

namespace sl {

class Runtime;

struct FrameworkOptions {
  ResourceOptions resources;
  // The settings file; the game decides where its persistent data lives.
  std::string settingsPath = "settings.json";
  Language systemLanguage = Language::Unspecified;
  // Load the settings file at once.
  bool loadSettings = true;
};

void InstallFramework(Runtime& runtime, const FrameworkOptions& options = {});

}  // namespace sl
