#pragma once
// The suit collection: the six suits as cards (SuitItemCell) built once from
// the card template named by "CellName" (default "SuitItemCell"), redrawn
// when the form comes back and on every refresh event while it is open
// (closing a suit's detail form sends one).
//
// Layout: "SafePanel/Panel/CloseBtn", "Panel/Content" (the cards' parent).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameEventArgs;
class GameObject;
}  // namespace sl

namespace game {

class SuitItemCell;

class SuitUI : public sl::Cloneable<SuitUI, UGUIForm> {
 public:
  static constexpr int kSuitCount = 6;
  static constexpr float kCardPitchX = 320.f;
  static constexpr float kCardPitchY = 320.f;

  SuitUI() = default;
  SuitUI(const SuitUI& other) : Cloneable(other), CellName(other.CellName) {}
  ~SuitUI() override;

  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnResume() override;

  void refreshCellData();
  const std::vector<sl::WeakRef<SuitItemCell>>& Cards() const { return SuitItemCellDatasList; }

  std::string CellName = "SuitItemCell";

 private:
  void refui(const sl::GameEventArgs& e);
  void BuildCards();

  sl::GameObject* Content = nullptr;
  std::vector<sl::WeakRef<SuitItemCell>> SuitItemCellDatasList;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
