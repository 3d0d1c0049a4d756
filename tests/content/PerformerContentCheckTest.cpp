// The performer's skeleton data against the tables that name its skins:
// every worn name a clothes row, an expression row or the performer itself
// uses is a skin of the skeleton, every picture it names is shipped, and
// every background and light effect the wardrobe offers is there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/data/StoryRows.h"
#include "game/data/WardrobeRows.h"
#include "platform/core/Paths.h"
#include "platform/skeleton/SkeletonData.h"
#include "tests/content/ContentTables.h"

namespace {

namespace fs = std::filesystem;
using content::Problems;

constexpr const char* kSkeleton = "Assets/GameResources/Models/MainModel/Nvzhujue_SkeletonData.json";

void CheckPerformer(const std::string& root, Problems& p) {
  auto clothes = content::LoadTable<game::ChangeClothesPrototype>(root, p);
  auto expressions = content::LoadTable<game::ExpressionSkinPrototype>(root, p);
  std::string error;
  auto data = sl::SkeletonData::Load(root + "/" + kSkeleton, &error);
  if (!data) {
    p.AddTable(kSkeleton, "does not read: " + error);
    return;
  }
  auto skin = [&](const std::string& name) { return data->FindSkin(name) != nullptr; };
  // The body, the defaults of the start and of visits, and the live room's face.
  for (const char* name : {"Suti", "BaiT_toufa", "BaiT_yifu", "BaiT_ershi", "BaiT_xianglian", "Biaoqing_weixiao"}) {
    if (!skin(name)) p.AddTable(kSkeleton, std::string("has no skin '") + name + "'");
  }
  if (!data->FindAnimation("animation")) p.AddTable(kSkeleton, "has no idle animation 'animation'");

  static const std::set<std::string> bodyParts = {"Hair", "Clothes", "Earring", "Necklace", "Special", "Suit"};
  std::set<std::string> worn;
  for (const auto& row : clothes) {
    if (bodyParts.count(row.Type)) {
      if (!skin(row.Name)) p.Add(clothes, row.Id(), "Name", "'" + row.Name + "' is no skin of the performer");
      if (!worn.insert(row.Type + "\n" + row.Name).second)
        p.Add(clothes, row.Id(), "Name", "'" + row.Name + "' is offered twice for one part");
    } else if (row.Type == "Scene") {
      // A ".png" name is also served by a shipped ".svg" of the same name.
      const std::string picture = "Assets/GameResources/Textures/" + row.Name + ".png";
      if (!sl::paths::IsSafeRelative(row.Name) || !sl::paths::FindAssetFile(root, picture))
        p.Add(clothes, row.Id(), "Name", "the background '" + row.Name + "' is not shipped");
    } else if (row.Type == "Lighting" && row.Name != "0") {
      const std::string effect = root + "/Assets/GameResources/Effects/Fx/" + row.Name + ".json";
      if (!sl::paths::IsSafeRelative(row.Name) || !fs::exists(effect))
        p.Add(clothes, row.Id(), "Name", "the light effect '" + row.Name + "' is not shipped");
    }
  }
  for (const auto& row : expressions) {
    if (!skin(row.IconPath)) p.Add(expressions, row.Id(), "IconPath", "'" + row.IconPath + "' is no skin of the performer");
  }
  // Every picture the skeleton names is shipped.
  auto picture = [&](const sl::Attachment& a, const std::string& where) {
    if (!fs::exists(root + "/" + a.path)) p.AddTable(kSkeleton, where + ": the picture '" + a.path + "' is not shipped");
  };
  for (const auto& slot : data->Slots()) {
    if (slot.setup) picture(*slot.setup, "slot " + slot.name);
  }
  for (const auto& s : data->Skins()) {
    for (const auto& [slot, a] : s.Attachments()) picture(a, "skin " + s.Name() + " slot " + slot);
  }
}

TEST(PerformerContent, EveryWornNameIsASkinAndEveryPictureIsShipped) {
  Problems p;
  CheckPerformer(content::ShippedRoot(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST(PerformerContent, ANameWithoutASkinIsReportedWithItsRow) {
  const fs::path root = fs::temp_directory_path() / ("sl_performer_content_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(content::ShippedRoot(), root, fs::copy_options::recursive);
  const std::string table = content::TablePath(root.string(), "ChangeClothes");
  std::string text;
  ASSERT_TRUE(content::ReadWholeFile(table, text));
  const std::string from = "\ttoufa_mawei\t", to = "\ttoufa_nosuch\t";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), to);
  std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
  fs::remove(root / "Assets/GameResources/Models/MainModel/Nvzhujue/ershi_aixin_earring.png");
  Problems p;
  CheckPerformer(root.string(), p);
  EXPECT_TRUE(p.Contains("ChangeClothes row 2, column Name: 'toufa_nosuch' is no skin of the performer")) << p.Text();
  EXPECT_TRUE(p.Contains("ershi_aixin_earring.png' is not shipped")) << p.Text();
  fs::remove_all(root);
}

}  // namespace
