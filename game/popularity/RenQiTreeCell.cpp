/*
 * Draws one step of the popularity ladder inside the scroll list. The list hands over an index;
 * the cell takes that entry from RenQiInterface's shared list, splits its message for the name and
 * the last-row mark, sizes itself, then requests the badge image of the entry's row. Children are
 * looked up once, on the first index.
 */
#include "game/popularity/RenQiTreeCell.h"

#include <memory>

#include "game/data/SharedRows.h"
#include "game/popularity/RenQiInterface.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// The row's Name is appended to this to form the badge's sprite name.
constexpr const char* kBadgeFolder = "MainUI/RenQiLevelBg/";
constexpr int kBadgePriority = 1000;
constexpr float kCellHeight = 100.0f;

}  // namespace

void RenQiTreeCell::Prepare() {
  isInit = true;
  tmpMessage.clear();
  if (sl::GameObject* go = Owner().Find("RenQiName")) {
    RenQiName = go;
    RenQiNameImg = go->GetComponent<sl::Image>();
  }
  if (sl::GameObject* go = Owner().Find("RenQiLine")) RenQiLine = go;
  if (sl::GameObject* go = Owner().Find("Message")) Message = go->GetComponent<sl::Text>();
  layoutElement = Owner().GetComponent<sl::LayoutElement>();
  // The width is requested through this element, so a layout without one gets it here.
  if (!layoutElement) layoutElement = Owner().AddComponent<sl::LayoutElement>();
}

void RenQiTreeCell::ScrollCellIndex(int idx) {
  if (!isInit) Prepare();
  const auto& datas = RenQiInterface::RenQiTreeCellDatas();
  // An index outside the list leaves the cell with its earlier content.
  if (idx < 0 || idx >= static_cast<int>(datas.size())) {
    sl::Log::Warning("RenQiTreeCell: there is no ladder entry " + std::to_string(idx) + ".");
    return;
  }
  const RenQiTreeCellData& data = datas[static_cast<size_t>(idx)];
  dataId_ = data.Id;
  tmpMessage = TextCodec::StringToList<std::string>(data.Message);
  if (auto* text = Message.Get()) text->SetText(tmpMessage.empty() ? std::string() : tmpMessage[0]);

  // "|0" in second place means more cells follow; a missing field counts as last. The last cell is
  // 160 wide instead of 196 and hides its connecting line.
  const bool last = tmpMessage.size() < 2 || tmpMessage[1] != "0";
  const float width = last ? RenQiInterface::kLastCellWidth : RenQiInterface::kCellWidth;
  if (sl::GameObject* line = RenQiLine.Get()) line->SetActive(!last);
  if (auto* element = layoutElement.Get()) element->SetPreferredWidth(width);
  // The rectangle gets the same width as the layout element, so the two agree.
  Transform().SetSizeDelta({width, kCellHeight});

  auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<RenQiDengJiPrototype>() : nullptr;
  const RenQiDengJiPrototype* row = table ? table->GetDataRow(data.Id) : nullptr;
  auto* resources = MainGame::Resource();
  // The text and size are already set by now; without a row or a resource manager just the badge
  // is left as it was.
  if (!row || !resources) return;
  const std::string asset = AssetUtility::GetUIAtlasSpriteAsset(std::string(kBadgeFolder) + row->Name);
  // The callback holds a weak reference to the image and not the cell, because the load can finish
  // after the cell is gone. A failed load leaves the present sprite in place.
  sl::WeakRef<sl::Image> image = RenQiNameImg;
  resources->LoadAsset(asset, kBadgePriority,
                       {[image](const std::string& path, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          if (sl::Image* target = image.Get()) target->SetSprite(path);
                        },
                        [](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Warning("ChengHaoBg加载失败");
                        }});
}

}  // namespace game
