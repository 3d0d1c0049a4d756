// Every tutorial step points at something: each Guide row's id is the
// TargetId of a GuideTarget in exactly one shipped form layout, so a step
// can never wait for an element that no form has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/GuideRows.h"
#include "platform/json/Json.h"
#include "tests/content/ContentTables.h"

namespace {

namespace fs = std::filesystem;

void Collect(const sl::json::Json& node, const std::string& form, const std::string& path,
             std::multimap<int, std::string>& out) {
  if (!node.is_object()) return;
  const std::string here = path + "/" + node.value("name", std::string("?"));
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (const auto& c : *comps) {
      if (c.is_object() && c.value("type", std::string()) == "GuideTarget") {
        out.emplace(c.value("TargetId", 0), form + ":" + here);
      }
    }
  }
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
    for (const auto& k : *kids) Collect(k, form, here, out);
  }
}

TEST(ShippedGuide, EveryStepHasOneTargetInTheFormLayouts) {
  content::Problems problems;
  auto guide = content::LoadTable<game::GuidePrototype>(content::ShippedRoot(), problems);
  ASSERT_TRUE(guide.Loaded());
  std::multimap<int, std::string> targets;
  const fs::path panels = fs::path(content::ShippedRoot()) / "Assets/GameResources/UI/UIPanel";
  for (const auto& entry : fs::directory_iterator(panels)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    Collect(sl::json::Parse(text.str()), entry.path().stem().string(), "", targets);
  }
  // The upgrade strip's cells carry steps 8 to 11 themselves (in code, by
  // the cell's item), so no layout names them.
  for (int byCell : {8, 9, 10, 11}) targets.emplace(byCell, "GetMoneyCell");
  for (const auto& row : guide) {
    const auto [first, last] = targets.equal_range(row.Id());
    const auto count = std::distance(first, last);
    EXPECT_EQ(count, 1) << "Guide step " << row.Id() << " has " << count << " targets in the form layouts";
  }
  for (const auto& [id, where] : targets) {
    EXPECT_TRUE(guide.Has(id)) << where << " points at Guide step " << id << ", which does not exist";
  }
}

}  // namespace
