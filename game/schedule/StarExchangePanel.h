#pragma once
// Three stars for a suit fragment: take one, or watch a rewarded video for
// two. The Piece band of the exchanges made so far names the fragment.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class PiecePrototype;

class StarExchangePanel : public sl::Cloneable<StarExchangePanel, UGUIForm> {
 public:
  StarExchangePanel() = default;
  StarExchangePanel(const StarExchangePanel& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void receiveBtn_OnClick();
  void advBtn_OnClick();
  // Pays `count` fragments for three stars; false (nothing changed) below three stars.
  bool Exchange(int count);

 private:
  sl::Text* Award = nullptr;
  const PiecePrototype* piece = nullptr;
  bool bIsClick = false;
  int opening_ = 0;
};

}  // namespace game
