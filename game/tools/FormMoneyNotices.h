#pragma once
// The money notices as the form layer shows them: the toast form for
// "金币不足" and refresh command 1 of the main form (arguments 1 and, when the
// purse's exponent has a unit row, that unit text) posted on the event pool.
// Without a form layer or an event pool the notice is logged and dropped.
#include <optional>
#include <string>
#include <string_view>

#include "game/tools/ToolsSeams.h"

namespace game {

class FormMoneyNotices final : public IMoneyNotices {
 public:
  void OpenTips(std::string_view text) override;
  void RefreshCoin(const std::optional<std::string>& unit) override;
};

}  // namespace game
