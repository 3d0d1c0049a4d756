/*
 * Creates the framework services in a Runtime and passes each the options it needs.
 */
#include "platform/framework/Framework.h"

#include "platform/core/Runtime.h"

namespace sl {

void InstallFramework(Runtime& runtime, const FrameworkOptions& options) {
  runtime.Emplace<Base>(runtime);
  auto& settings = runtime.Emplace<Settings>(options.settingsPath);
  if (options.loadSettings) settings.Load();
  runtime.Emplace<Localization>(options.systemLanguage);
  runtime.Emplace<EventPool>(runtime);
  runtime.Emplace<ResourceManager>(runtime, options.resources);
  // Its constructor takes a reference to the ResourceManager from the runtime, so that service
  // must already exist.
  runtime.Emplace<DataTableManager>(runtime);
  runtime.Emplace<ObjectPoolManager>();
  runtime.Emplace<ComponentRegistry>(runtime);
  runtime.Emplace<ProcedureManager>(runtime);
}

}  // namespace sl
