// The shipped layouts of the card, rename and ladder forms and of the ladder
// cell: every component they name exists, and every panel fits the 720-wide
// logical screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/ui/UiTestSupport.h"
#include "game/boot/FormTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutLoader.h"

namespace {

// Reads layout files from the source tree, builds them in a test scene and measures the result on
// a 720 by 1280 screen. Each file goes through parsing, a template and then an instance, and only
// the instance is measured. A file that cannot be opened gives empty text here without an error of
// its own.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProfileLayouts : public uitest_support::UiTest {};

TEST_F(ProfileLayouts, BuildWithoutProblemsAndFitTheScreen) {
  // The types have to be registered before a template is built, or the components named in the
  // layouts would be unknown.
  game::RegisterFormTypes();
  screen.SetSize(720, 1280);
  const std::string root = std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/UI/";
  for (const char* file : {"UIPanel/PlayerInfoUI.json", "UIPanel/ChangeNameUI.json", "UIPanel/HighLadderUI.json",
                           "UICell/HighLadderCell.json"}) {
    SCOPED_TRACE(file);
    std::string error;
    auto desc = sl::LayoutLoader::Parse(Read(root + file), file, error);
    ASSERT_NE(desc, nullptr) << error;
    std::vector<std::string> problems;
    sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc, &problems);
    ASSERT_NE(tmpl, nullptr);
    // The first problem is read only if the check fails, so an empty list is not touched.
    EXPECT_TRUE(problems.empty()) << problems.front();
    sl::GameObject* copy = scene.Instantiate(tmpl);
    // A layout with a Panel must lie inside the screen on all four sides; one without is only
    // checked for its width.
    if (sl::GameObject* panel = copy->FindChildRecursive("Panel")) {
      sl::Rect r = panel->Transform().WorldRect();
      EXPECT_GE(r.x, 0.0f);
      EXPECT_LE(r.XMax(), 720.0f);
      EXPECT_GE(r.y, 0.0f);
      EXPECT_LE(r.YMax(), 1280.0f);
    } else {
      EXPECT_LE(copy->Transform().Size().x, 720.0f);
    }
  }
}

}  // namespace
