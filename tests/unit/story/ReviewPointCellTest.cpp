// A choice or end point of an ending tree lights up by the record of its
// tree: unlocked story points on the story map, paid-out schedule points in
// the works trees.
#include <gtest/gtest.h>

#include "game/review/ReviewPointCell.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/story/AVGProfile.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace {

// Both records are plain members handed to each cell through Bind, so a test decides exactly what
// has been unlocked. The schedule record is left as constructed throughout.
class TreeNode : public ::testing::Test {
 protected:
  // The children must exist before the lookups below, and the cell component goes on last, when
  // the whole tree it works on is there. Each call adds another "Node" root to the same scene, and
  // earlier cells stay beside it.
  game::ReviewPointCell* Make() {
    sl::GameObject* root = scene.CreateObject("Node");
    for (const char* part : {"ChoisePoint", "EndPoint"}) scene.CreateObject(part, root);
    sl::GameObject* choice = root->FindChildRecursive("ChoisePoint");
    sl::GameObject* end = root->FindChildRecursive("EndPoint");
    for (const char* part : {"ChoiseLock", "ChoiseUnLock"}) scene.CreateObject(part, choice);
    for (const char* part : {"EndLock", "EndUnLock"}) scene.CreateObject(part, end);
    scene.CreateObject("ChoiseTips", choice)->AddComponent<sl::Text>();
    scene.CreateObject("EndTips", end)->AddComponent<sl::Text>();
    return root->AddComponent<game::ReviewPointCell>();
  }
  // Searches under the cell's own object, so equal names in other trees do not interfere.
  // ActiveSelf reads the object's own flag, whatever the state of its parent.
  bool On(game::ReviewPointCell* c, const char* name) { return c->Owner().FindChildRecursive(name)->ActiveSelf(); }

  // The order of these members matters: the scene is created inside the runtime, so the runtime
  // has to be constructed first.
  sl::Runtime runtime;
  sl::Scene& scene = runtime.Emplace<sl::Scene>(runtime);
  game::AVGProfile story;
  game::ScheduleProfile schedule;
};

TEST_F(TreeNode, EachTreeReadsItsOwnRecord) {
  story.NewData();
  story.UnLockPointID(std::vector<int>{20103, 20106});
  struct Case {
    const char* what;
    bool mainPlot;
    bool choice;
    std::vector<int> points;
    bool lit;
  };
  // In the first case 20107 is locked and 20106 unlocked, so one unlocked point in the list is
  // enough. The last case asks for 20106 again with bIsMainPlot off, which must not find it in the
  // story record.
  const Case cases[] = {
      {"a story end point reached", true, false, {20107, 20106}, true},
      {"a story choice reached", true, true, {20103}, true},
      {"a story point never passed", true, false, {20107}, false},
      {"no points at all", true, true, {}, false},
      {"the same point in a works tree, never paid out", false, false, {20106}, false},
  };
  for (const Case& c : cases) {
    game::ReviewPointCell* node = Make();
    node->pointId = c.points;
    node->bIsChoise = c.choice;
    node->bIsMainPlot = c.mainPlot;
    node->tips = "考核通过";
    node->Bind(&story, &schedule);
    node->OnInit();
    node->RefreshData();
    EXPECT_EQ(On(node, "ChoisePoint"), c.choice) << c.what;
    EXPECT_EQ(On(node, "EndPoint"), !c.choice) << c.what;
    const char* lit = c.choice ? "ChoiseUnLock" : "EndUnLock";
    const char* dark = c.choice ? "ChoiseLock" : "EndLock";
    EXPECT_EQ(On(node, lit), c.lit) << c.what;
    EXPECT_EQ(On(node, dark), !c.lit) << c.what;
    // Checked in every case, so the end tip must be filled in even when the choice half is the one
    // showing.
    EXPECT_EQ(node->Owner().FindChildRecursive("EndTips")->GetComponent<sl::Text>()->GetText(), "考核通过");
  }
}

TEST_F(TreeNode, AChoiceKeepsItsDefaultWidthUnlessTheTreeSetsOne) {
  game::ReviewPointCell* plain = Make();
  plain->Bind(&story, &schedule);
  plain->OnInit();
  EXPECT_FLOAT_EQ(plain->Owner().FindChildRecursive("ChoiseUnLock")->Transform().SizeDelta().x, 208.f);
  game::ReviewPointCell* wide = Make();
  // Set before OnInit, as the width is expected on the object without a RefreshData. Only x
  // follows it: the height is 72 with the wider setting.
  wide->width = 364.f;
  wide->Bind(&story, &schedule);
  wide->OnInit();
  EXPECT_FLOAT_EQ(wide->Owner().FindChildRecursive("ChoiseUnLock")->Transform().SizeDelta().x, 364.f);
  EXPECT_FLOAT_EQ(wide->Owner().FindChildRecursive("ChoiseUnLock")->Transform().SizeDelta().y, 72.f);
}

}  // namespace
