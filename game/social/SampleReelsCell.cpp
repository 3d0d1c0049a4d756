/*
 * Draws one timeline row, either a month header or a finished work, from data that LoopCellModule
 * holds by index. ScrollCellIndex fetches the data and hides the cell when there is none;
 * refreshData then sets the line halves, text, colour and decorations.
 */
#include "game/social/SampleReelsCell.h"

#include "game/data/SocialRows.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/SocialUIKit.h"
#include "game/tools/TextCodec.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

std::string SampleReelsCell::HeaderText(const std::string& key) {
  // Only the first two numbers are used, and a missing one reads as 0: "2024|5|3|10|0" gives
  // 2024年5月 after the blanks.
  std::vector<int> parts = TextCodec::StringToList<int>(key);
  const int year = parts.size() > 0 ? parts[0] : 0;
  const int month = parts.size() > 1 ? parts[1] : 0;
  return std::string(11, ' ') + std::to_string(year) + "年" + std::to_string(month) + "月";
}

void SampleReelsCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  isInit = true;
  ModuleComponent* modules = MainGame::Module();
  auto* cells = modules ? modules->GetModule<LoopCellModule>() : nullptr;
  data = cells ? cells->GetSampleReelsData(idx) : nullptr;
  Owner().SetActive(data != nullptr);
  // refreshData reads data without a null check, so it may run only when a row was found.
  if (data) refreshData();
}

void SampleReelsCell::refreshData() {
  sl::GameObject& root = Owner();
  sl::GameObject* up = social::Child(root, "Shu1");
  sl::GameObject* down = social::Child(root, "Shu2");
  // Each case sets both halves, because a reused cell still carries the state of its previous row.
  // The first header (Up) has no line above it, and the last one (Down) none below.
  switch (data->posType) {
    case SampleReelsCellPosType::Up: social::SetActive(up, false); social::SetActive(down, true); break;
    case SampleReelsCellPosType::Middle: social::SetActive(up, true); social::SetActive(down, true); break;
    case SampleReelsCellPosType::Down: social::SetActive(up, true); social::SetActive(down, false); break;
    case SampleReelsCellPosType::None: social::SetActive(up, false); social::SetActive(down, false); break;
  }
  sl::Text* message = social::TextAt(root, "Message");
  if (data->type == SampleReelsCellType::Time) {
    social::SetText(message, HeaderText(data->time));
    // Colour, "Bg" and "Point" are set in both the header and the work path for the same reason: a
    // cell can change from one kind to the other.
    if (message) message->SetColor(sl::Color{1.f, 1.f, 1.f, 1.f});
    social::SetActive(social::Child(root, "Bg"), true);
    social::SetActive(social::Child(root, "Point"), true);
    return;
  }
  ModuleComponent* modules = MainGame::Module();
  auto* feed = modules ? modules->GetModule<FriendCircleModule>() : nullptr;
  const ScheduleRolePrototype* role = feed ? feed->GetScheduleRoleDataByFirstId(data->firstId) : nullptr;
  // A work whose role data cannot be found keeps its row and shows kNoRole.
  social::SetText(message, role ? role->TongGaoName + role->Role : std::string(kNoRole));
  if (message) message->SetColor(sl::Color{168.f / 255.f, 131.f / 255.f, 125.f / 255.f, 1.f});
  social::SetActive(social::Child(root, "Bg"), false);
  social::SetActive(social::Child(root, "Point"), false);
}

}  // namespace game
