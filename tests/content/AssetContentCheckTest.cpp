/*
 * Runs CheckPicturesAndSounds on two kinds of content: the shipped folder, which must give no
 * finding, and a folder built in the temp directory. The second test writes tables, a form layout,
 * skeleton files and a few pictures, mixing good names with bad ones, and collects the findings
 * for that folder and for a nested root called inner. The folder is deleted before the
 * expectations run, which works because the Problems lists hold their own text. Good names are
 * tested by asking that no finding mentions them, so a check that reports too much fails too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/content/AssetContentCheck.h"
#include "tests/content/ContentTables.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetContent, EveryShippedPictureAndSoundThatIsNamedExists) {
  content::Problems found = content::CheckPicturesAndSounds(content::ShippedRoot());
  EXPECT_TRUE(found.Empty()) << found.Text();
}

// A small content folder with one fault of each kind the check looks for.
TEST(AssetContent, MissingAndEscapingPicturesAndSoundsAreReported) {
  // The process id keeps test runs that overlap in time out of each other's folder. The remove_all
  // clears what a stopped run with the same id may have left.
  fs::path root = fs::temp_directory_path() / ("sl_asset_check_" + std::to_string(::getpid()));
  fs::remove_all(root);
  // An ofstream does not create folders, so the parents are made first. The stream is a temporary
  // and closes at the end of its statement, so the text is on disk before a check reads it.
  auto write = [&](const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  };
  const std::string res = "Assets/GameResources/";
  write(res + "DataTables/Music.txt",
        "#\tmusic\n#\tId\tMusicID\tAssetName\tPitch\n#\tint\tint\tstring\tfloat\n#\tc\n\t1\t1\tThere\t1\n\t2\t2\tGone\t1\n");
  write(res + "Music/There.ogg", "OggS");
  write(res + "DataTables/Sound.txt",
        "#\ts\n#\tId\tSoundId\tAssetName\n#\tint\tint\tstring\n#\tc\n\t1\t1\t../../../../etc/passwd\n");
  write(res + "UI/UIPanel/Form.json",
        R"({"name": "Form", "components": [{"type": "Image", "sprite": "Assets/GameResources/UIAtlas/Here.png"}],
            "children": [{"name": "Icon", "components": [{"type": "Image", "sprite": "Assets/GameResources/UIAtlas/Nope.png"}]},
                         {"name": "Tag", "components": [{"type": "Text", "text": "看<sprite=7>"}]}]})");
  write(res + "UIAtlas/Here.svg", "<svg/>");
  // A clothes row whose icon is shipped, one whose icon is not; a suit level
  // with no small icon ("0") needs none.
  write(res + "DataTables/ChangeClothes.txt",
        "#\tc\n#\tId\tType\tName\ticon\n#\tint\tstring\tstring\tstring\n#\tc\n"
        "\t1\tHair\tBaiT_toufa\tHere\n\t2\tHair\ttoufa_mawei\tClothesUI/Hair_09\n");
  write(res + "DataTables/Suit.txt",
        "#\ts\n#\tId\tType\tIcon\tIconMini\n#\tint\tint\tstring\tstring\n#\tc\n\t1\t1\tHere\t0\n");
  write(res + "Figures/fig.json",
        R"({"slots": [{"name": "a", "attachment": "x", "path": "Assets/GameResources/Figures/x.png"}],
            "skins": [{"name": "k", "attachments": {"a": {"name": "y", "path": "Assets/GameResources/Figures/y.png"}}}]})");
  write(res + "Figures/x.png", "png");
  write(res + "Figures/bad.json", R"({"slots": [{"name": "a", "bone": "none"}]})");
  // A picture that is a link to a file outside the root.
  write("outside.svg", "<svg/>");
  fs::create_directories(root / "inner" / res / "UIAtlas");
  // The file outside.svg lies in root but not in root/inner. The second check takes root/inner as
  // its root, so the link stands inside it while its target does not.
  fs::create_symlink(root / "outside.svg", root / "inner" / res / "UIAtlas/Link.svg");
  write("inner/" + res + "UI/UIPanel/L.json",
        R"({"name": "L", "components": [{"type": "Image", "sprite": "Assets/GameResources/UIAtlas/Link.png"}]})");

  content::Problems found = content::CheckPicturesAndSounds(root.string());
  content::Problems inner = content::CheckPicturesAndSounds((root / "inner").string());
  fs::remove_all(root);
  EXPECT_TRUE(found.Contains("Music row 2, column AssetName: \"Assets/GameResources/Music/Gone.mp3\" is missing"))
      << found.Text();
  EXPECT_FALSE(found.Contains("There.mp3"));
  // The folder Assets/GameResources/Sounds is three levels deep and the name climbs four, so the
  // path ends one level above the root.
  EXPECT_TRUE(found.Contains("Sound row 1, column AssetName: \"Assets/GameResources/Sounds/../../../../etc/passwd.mp3\" is "
                             "outside the content root"));
  EXPECT_TRUE(found.Contains("Form.json node Icon: \"Assets/GameResources/UIAtlas/Nope.png\" is missing"));
  EXPECT_TRUE(found.Contains("ChangeClothes row 2, column icon: \"Assets/GameResources/UIAtlas/ClothesUI/Hair_09.png\" is missing"))
      << found.Text();
  EXPECT_FALSE(found.Contains("ChangeClothes row 1"));
  EXPECT_FALSE(found.Contains("Suit row 1"));
  EXPECT_FALSE(found.Contains("Here.png"));
  EXPECT_TRUE(found.Contains("\"Assets/GameResources/UIAtlas/sprite_7.png\" is missing"));
  EXPECT_TRUE(found.Contains("fig.json skin k: \"Assets/GameResources/Figures/y.png\" is missing"));
  EXPECT_FALSE(found.Contains("Figures/x.png"));
  EXPECT_TRUE(found.Contains("bad.json: skeleton data does not read"));
  EXPECT_TRUE(inner.Contains("\"Assets/GameResources/UIAtlas/Link.png\" is outside the content root")) << inner.Text();
}

}  // namespace
