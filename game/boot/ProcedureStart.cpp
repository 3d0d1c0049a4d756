/*
 * Runs the first start-up steps as a chain in which each event triggers the next step, and leaves
 * through a flag that OnUpdate polls. A missing SDK hook is passed over, while a missing
 * loading-form or time-sync hook leaves the chain waiting for its event. The language is settled
 * before the resource variant because the variant is derived from it.
 */
#include "game/boot/ProcedureStart.h"

#include "game/boot/BootServices.h"
#include "game/ui/LoadingEvents.h"
#include "game/boot/ProcedureInit.h"
#include "game/shell/Constant.h"
#include "game/shell/MainGame.h"
#include "game/shell/TimeEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/framework/Base.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/framework/Settings.h"

namespace game {

void ProcedureStart::OnEnter() {
  ProcedureBase::OnEnter();
  // Subscribed before the form is asked for, so an open event raised inside OpenLoadingForm is not
  // missed.
  Listen<LoadingUIOpenEventArgs>([this](const LoadingUIOpenEventArgs&) { OnLoadingOpen(); });
  Listen<TimeSyncSuccessEventArgs>([this](const TimeSyncSuccessEventArgs&) { OnTimeSync(); });
  // Cleared on each entry, so a second run waits for its own time sync instead of leaving at once.
  isInitSuccess = false;
  auto& boot = BootServices::Current();
  if (boot.OpenLoadingForm) {
    boot.OpenLoadingForm();
  } else {
    LogWaiting("the loading screen (this run has no form layer)");
  }
}

void ProcedureStart::OnLoadingOpen() {
  ChangeProgress(0.05f);
  auto& boot = BootServices::Current();
  if (boot.InitSDK) {
    boot.InitSDK("");
  } else {
    // Nothing later in this procedure waits for the SDK, so this is only noted and the time sync
    // still starts.
    LogOnce("the publisher SDK start is skipped (this run has no device component)");
  }
  if (boot.SyncServerTime) {
    boot.SyncServerTime();
  } else {
    LogWaiting("the server time (this run has no TimeComponent)");
  }
}

// Finishes the set-up once the server time is in. The time text is only for the log: it comes from
// the hook if set, else from the runtime clock in its own time zone, and is empty when there is
// neither.
void ProcedureStart::OnTimeSync() {
  auto& boot = BootServices::Current();
  std::string now;
  if (boot.CurrentTimeText) {
    now = boot.CurrentTimeText();
  } else if (sl::Runtime* rt = MainGame::Runtime()) {
    now = sl::DateTime::FromUnixMs(rt->clock().UtcNowMs(), rt->clock().TimeZoneOffsetMinutes())
              .Format("yyyy-MM-dd HH:mm:ss");
  }
  sl::Log::Info("与服务器同步时间成功！当前时间：" + now);
  InitLanguageSettings();
  ChangeProgress(0.1f);
  InitCurrentVariant();
  ChangeProgress(0.2f);
  // The state is not changed inside the event handler; the next OnUpdate sees the flag and does
  // it.
  isInitSuccess = true;
}

void ProcedureStart::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  if (isInitSuccess) ChangeState<ProcedureInit>();
}

void ProcedureStart::InitLanguageSettings() {
  auto* base = MainGame::Base();
  auto* loc = MainGame::Localization();
  if (!loc) {
    sl::Log::Error("ProcedureStart: there is no localisation service; the language stays unset.");
    return;
  }
  // A development run keeps the language the developer chose.
  if (base && base->EditorResourceMode() && base->EditorLanguage() != sl::Language::Unspecified) {
    // Returns before the settings are touched, so the editor's choice is never stored.
    loc->SetLanguage(base->EditorLanguage());
    return;
  }
  // A stored language that parses takes the place of the service's own; one that does not parse is
  // ignored.
  sl::Language language = loc->GetLanguage();
  auto* settings = MainGame::Setting();
  if (settings && settings->HasSetting(Constant::Setting::Language)) {
    if (auto parsed = sl::ParseLanguage(settings->GetString(Constant::Setting::Language))) language = *parsed;
  }
  // From here the result is Simplified Chinese whatever was found. A stored English, for example,
  // is read, replaced, written back and saved; when the language already matches, nothing is
  // written.
  if (language != sl::Language::ChineseSimplified) {
    language = sl::Language::ChineseSimplified;
    if (settings) {
      settings->SetString(Constant::Setting::Language, sl::LanguageName(language));
      settings->Save();
    }
  }
  loc->SetLanguage(language);
  sl::Log::Info(sl::Format("Init language settings complete, current language is '{0}'.", {sl::LanguageName(language)}));
}

const char* ProcedureStart::VariantOf(sl::Language language) {
  switch (language) {
    case sl::Language::ChineseSimplified:
      return "zh-cn";
    case sl::Language::ChineseTraditional:
      return "zh-tw";
    case sl::Language::English:
      return "en-us";
    case sl::Language::Korean:
      return "ko-kr";
    default:
      return "zh-cn";
  }
}

void ProcedureStart::InitCurrentVariant() {
  auto* base = MainGame::Base();
  // Editor resource mode runs without a variant, so this is no error and nothing is logged.
  if (base && base->EditorResourceMode()) return;
  auto* resources = MainGame::Resource();
  auto* loc = MainGame::Localization();
  if (!resources || !loc) {
    sl::Log::Error("ProcedureStart: the resource variant cannot be set (no resource or localisation service).");
    return;
  }
  // Reads the language back from the service, so InitLanguageSettings must have run first. With
  // Simplified Chinese set, the variant is "zh-cn".
  resources->SetCurrentVariant(VariantOf(loc->GetLanguage()));
  sl::Log::Info("Init current variant complete.");
}

}  // namespace game
