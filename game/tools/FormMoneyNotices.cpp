/*
 * Passes the two money notices on to the toast form and the event pool, looking up the target at
 * each call.
 */
#include "game/tools/FormMoneyNotices.h"

#include <any>
#include <memory>
#include <vector>

#include "game/shell/MainGame.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

void FormMoneyNotices::OpenTips(std::string_view text) {
  sl::UIManager* ui = MainGame::UI();
  if (!ui) {
    sl::Log::Warning("A toast has no form layer to show it: " + std::string(text));
    return;
  }
  // The text is copied into an owning string, so the argument does not depend on the caller's
  // buffer.
  UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(text)});
}

void FormMoneyNotices::RefreshCoin(const std::optional<std::string>& unit) {
  sl::EventPool* pool = MainGame::Event();
  if (!pool) {
    sl::Log::Warning("The main form's coins cannot be refreshed: no event pool");
    return;
  }
  std::vector<std::any> args{1};
  if (unit) args.emplace_back(*unit);
  // The unit is an optional second argument, so the receiver has to check the argument count
  // before reading it.
  pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::move(args)));
}

}  // namespace game
