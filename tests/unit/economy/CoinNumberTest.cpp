// The coin pop-ups over the items, on a small layout with the component and
// its six texts: what each shows for its item's income and when.
#include <gtest/gtest.h>

#include <iostream>

#include "EconomyRig.h"
#include "game/economy/CoinNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace economytest {
namespace {

using game::CoinNumber;
using game::UpClothesType;

// Holds the economy rig, a seeded random generator and the loaded layout. Tests set the item
// levels first and then call Load, which starts the component; TextOf works only after that, since
// it searches below root.
class CoinPopupsTest : public ::testing::Test {
 protected:
  CoinPopupsTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    e.EnterMainGame();
    // A fixed seed makes the drawn delays the same in every run.
    random.Seed(20261226);
  }
  ~CoinPopupsTest() override {
    // The console is off during the test, so the captured log is printed on failure, before
    // capturing ends.
    if (HasFailure()) {
      for (const auto& m : sl::Log::Captured()) std::cerr << m.text << "\n";
    }
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // The layout in the scene; the component has started after one frame.
  CoinNumber* Load() {
    const std::string file = std::string(SL_SOURCE_DIR) + "/tests/fixtures/economy/CoinPopups.json";
    std::string error;
    auto desc = sl::LayoutLoader::Parse(ReadFile(file), file, error);
    EXPECT_NE(desc, nullptr) << error;
    root = e.scene->Instantiate(sl::LayoutLoader::BuildTemplate(*e.scene, *desc));
    auto* popups = root->GetComponent<CoinNumber>();
    // The generator has to be set before the frame below, in which the component starts and draws
    // its first delays.
    popups->SetRandom(&random);
    e.Step();
    return popups;
  }
  sl::Text* TextOf(const char* name) { return root->FindChildRecursive(name)->GetComponent<sl::Text>(); }

  EconomyRig e;
  sl::Random random;
  sl::GameObject* root = nullptr;
};

TEST_F(CoinPopupsTest, EachPopUpShowsThatItemsIncomeOverTheInterval) {
  e.SetLevels(0, 1, 1, 0, 1, 0);  // clothes 500/s, earrings 1/s, scene 6K/s
  CoinNumber* popups = Load();
  struct Case {
    UpClothesType type;
    const char* text;
    float seconds;
    const char* shown;
  } cases[] = {
      {UpClothesType::clothes, "clothesText2", 8, "4K"},
      {UpClothesType::earrings, "earringText3", 7.2f, "8"},  // whole coins, rounded up
      {UpClothesType::scene, "sceneText5", 6.5f, "39K"},
      {UpClothesType::hair, "hairText1", 8, ""},  // row 1 yields nothing: no pop-up
  };
  // The text is income per second times the seconds given: 500 * 8 is "4K", 1 * 7.2 rounds up to
  // "8", and 6000 * 6.5 is "39K". The last two arguments are the duration in seconds and the
  // height of the rise.
  for (const auto& c : cases) {
    EXPECT_EQ(popups->change(TextOf(c.text), static_cast<int>(c.type), c.seconds, 2, 10), c.shown) << c.text;
  }
  EXPECT_FALSE(root->FindChildRecursive("hairText1")->ActiveSelf());

  e.suit->SuitItemAddCoin = "EarringsLevel,50";
  // With the bonus, 1 * 1.5 * 6 gives 9. CoinAddChange is not called in between, so the pop-up
  // reads the bonus itself and not the stored income.
  EXPECT_EQ(popups->change(TextOf("earringText3"), static_cast<int>(UpClothesType::earrings), 6, 2, 10), "9");
}

TEST_F(CoinPopupsTest, PopUpsRiseFadeAndComeBackHidden) {
  e.SetLevels(0, 1, 0, 0, 0, 0);
  CoinNumber* popups = Load();
  sl::Text* text = TextOf("clothesText2");
  // Taken before the pop-up starts, as the text moves away from here.
  const sl::Vec2 home = text->Owner().Transform().AnchoredPosition();
  popups->change(text, static_cast<int>(UpClothesType::clothes), 2, 2, 10);
  EXPECT_TRUE(text->Owner().ActiveSelf());
  // Half of the two seconds: the text should be about 5 of its 10 units up and half faded.
  e.StepFor(1.0);
  EXPECT_NEAR(text->Owner().Transform().AnchoredPosition().y, home.y + 5, 1.0);
  EXPECT_NEAR(text->GetColor().a, 0.5f, 0.2f);
  // Now 2.5 seconds in, past the end. The position and colour are compared exactly, because the
  // next pop-up has to start from the untouched state.
  e.StepFor(1.5);
  EXPECT_FALSE(text->Owner().ActiveSelf());
  EXPECT_EQ(text->Owner().Transform().AnchoredPosition().y, home.y);
  EXPECT_EQ(text->GetColor().a, 1.0f);
  auto* image = text->Owner().FindChildRecursive("Coin")->GetComponent<sl::Image>();
  EXPECT_EQ(image->GetColor().a, 1.0f);
  EXPECT_EQ(popups->RunningCount(), 0u);
}

TEST_F(CoinPopupsTest, FirstPopUpsComeWithinNineSecondsThenEveryFiveToTen) {
  // Every item earns something, since an item without income shows no pop-up and would leave its
  // text empty.
  e.SetLevels(1, 1, 1, 1, 1, 1);
  CoinNumber* popups = Load();
  ASSERT_EQ(popups->Entries().size(), 6u);
  for (const auto& entry : popups->Entries()) {
    EXPECT_GE(entry.timeLine, 1.0f);
    EXPECT_LE(entry.timeLine, 9.0f);
    // Converting to int and back changes nothing only for whole seconds.
    EXPECT_EQ(entry.timeLine, static_cast<float>(static_cast<int>(entry.timeLine)));
  }
  // Just past the longest first delay of nine seconds, so each text must have been filled once.
  e.StepFor(9.5);
  for (const char* name : {"hairText1", "clothesText2", "earringText3", "necklaceText4", "sceneText5", "effectText6"}) {
    EXPECT_FALSE(TextOf(name)->GetText().empty()) << name << " never popped up";
  }
  for (const auto& entry : popups->Entries()) {
    EXPECT_GE(entry.timeLine, 5.0f);
    EXPECT_LE(entry.timeLine, 10.0f);
  }
  // Display only: the purse is not touched by the pop-ups.
  e.SetPurse(1, 0);
  // Longer than two of the longest intervals, so every entry pops up again while the purse is
  // watched.
  e.StepFor(20.0);
  EXPECT_EQ(e.Purse(), game::CoinAmount(1, 0));
}

}  // namespace
}  // namespace economytest
