/*
 * Checks that settings of each supported kind survive a save and a load, and what happens when the
 * file is missing, corrupt or cannot be written. Values live in memory and reach the disk only
 * through Save, which clears the dirty mark when it succeeds. Tests often open a second Settings
 * on the same path, so that what they read must come from the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/framework/Settings.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  fwtest::TempDir dir;
  // Built from dir, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::string path = dir.File("data/settings.json");
};

TEST_F(SettingsTest, ValuesOfEveryKindSurviveSaveAndLoad) {
  {
    // The inner scope ends this object before the next one opens the file, so no value can be
    // carried over in memory.
    sl::Settings s(path);
    EXPECT_TRUE(s.Load());  // no file yet: defaults
    s.SetBool("Setting.MusicMuted", true);
    s.SetInt("initIdKey", -42);
    s.SetFloat("Setting.MusicVolume", 0.1f);
    s.SetString("Setting.Language", "ChineseSimplified");
    s.SetString("AccountName", "\xE7\x8E\xA9\xE5\xAE\xB6 \"one\"");
    EXPECT_TRUE(s.IsDirty());
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.IsDirty());
  }
  sl::Settings s(path);
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.Count(), 5u);
  EXPECT_TRUE(s.GetBool("Setting.MusicMuted"));
  EXPECT_EQ(s.GetInt("initIdKey"), -42);
  EXPECT_FLOAT_EQ(s.GetFloat("Setting.MusicVolume"), 0.1f);
  EXPECT_EQ(s.GetString("Setting.Language"), "ChineseSimplified");
  EXPECT_EQ(s.GetString("AccountName"), "\xE7\x8E\xA9\xE5\xAE\xB6 \"one\"");
  EXPECT_EQ(s.GetInt("absent", 7), 7);
  EXPECT_EQ(s.GetString("absent", "dflt"), "dflt");
  EXPECT_TRUE(s.HasSetting("initIdKey"));
  EXPECT_TRUE(s.RemoveSetting("initIdKey"));
  EXPECT_FALSE(s.RemoveSetting("initIdKey"));
  EXPECT_FALSE(s.HasSetting("initIdKey"));
}

TEST_F(SettingsTest, ACorruptFileIsKeptAsideAndDefaultsAreUsed) {
  fwtest::LogCapture log;
  // JSON that stops in the middle of a string, as a half-written file would.
  const std::string torn = "{\"Setting.Language\": \"Chin";
  dir.Write("data/settings.json", torn);
  sl::Settings s(path);
  EXPECT_FALSE(s.Load());
  EXPECT_EQ(s.Count(), 0u);
  EXPECT_EQ(s.GetString("Setting.Language", "none"), "none");
  // The bad file is moved, not copied: its text is under the new name and the old name is free, so
  // the save below cannot overwrite it.
  EXPECT_EQ(dir.Read("data/settings.json.bad"), torn);
  EXPECT_FALSE(dir.Exists("data/settings.json"));
  EXPECT_TRUE(log.Has("corrupt", sl::LogLevel::Error));

  s.SetString("Setting.Language", "ChineseSimplified");
  ASSERT_TRUE(s.Save());
  sl::Settings again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetString("Setting.Language"), "ChineseSimplified");
  EXPECT_EQ(dir.Read("data/settings.json.bad"), torn);
}

TEST_F(SettingsTest, NonObjectJsonIsAlsoCorruptAndUnsupportedValuesAreSkipped) {
  fwtest::LogCapture log;
  // Well-formed JSON, but the top level has to be an object that maps names to values.
  dir.Write("data/settings.json", "[1, 2]");
  sl::Settings s(path);
  EXPECT_FALSE(s.Load());
  EXPECT_TRUE(dir.Exists("data/settings.json.bad"));

  // One entry that cannot be used does not fail the load. The list and the null are skipped, and
  // so is 99999999999, which is above the 32-bit limit of 2147483647, leaving a and d.
  dir.Write("data/settings.json", R"({"a": 1, "b": [1], "c": null, "d": "x", "e": 99999999999})");
  EXPECT_TRUE(s.Load());
  EXPECT_EQ(s.GetAllSettingNames(), (std::vector<std::string>{"a", "d"}));
  EXPECT_TRUE(log.Has("'b' has an unsupported type", sl::LogLevel::Warning));
  EXPECT_TRUE(log.Has("'e' is out of the integer range", sl::LogLevel::Warning));
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileAndNoTemporaryBehind) {
  fwtest::LogCapture log;
  sl::Settings s(path);
  s.SetInt("v", 1);
  ASSERT_TRUE(s.Save());
  const std::string before = dir.Read("data/settings.json");

  // The temporary file cannot be made (a folder is in its way).
  std::string tmp = path + ".tmp." + std::to_string(::getpid());
  // The name has to match the one Save builds from the path and the process id. If that scheme
  // changes, the folder blocks nothing and the failure expected below does not happen.
  std::filesystem::create_directories(tmp);
  s.SetInt("v", 2);
  EXPECT_FALSE(s.Save());
  // Still dirty, so the value 2 is not taken as stored, and the save after the folder is removed
  // writes it.
  EXPECT_TRUE(s.IsDirty());
  EXPECT_TRUE(log.Has("cannot be saved", sl::LogLevel::Error));
  EXPECT_EQ(dir.Read("data/settings.json"), before);
  std::filesystem::remove(tmp);

  ASSERT_TRUE(s.Save());
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.File("data"))) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // only settings.json: nothing temporary left
  sl::Settings reread(path);
  reread.Load();
  EXPECT_EQ(reread.GetInt("v"), 2);
}

TEST_F(SettingsTest, ReadsOfAnotherTypeGiveTheDefaultAndNonFiniteFloatsAreRefused) {
  fwtest::LogCapture log;
  sl::Settings s(path);
  s.SetString("name", "x");
  s.SetInt("count", 3);
  // A string is not converted to a number; the caller gets the default of 5 and a warning is
  // logged.
  EXPECT_EQ(s.GetInt("name", 5), 5);
  EXPECT_FALSE(s.GetBool("count", false));
  EXPECT_FLOAT_EQ(s.GetFloat("count"), 3.0f);  // an int reads as a float
  EXPECT_TRUE(log.Has("'name' is not an integer", sl::LogLevel::Warning));
  // JSON has no form for NaN or infinity, so they are turned away when set, and no entry is made
  // for the name.
  EXPECT_FALSE(s.SetFloat("vol", std::nanf("")));
  EXPECT_FALSE(s.SetFloat("vol", INFINITY));
  EXPECT_FALSE(s.HasSetting("vol"));
}

}  // namespace
