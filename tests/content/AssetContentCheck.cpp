/*
 * Checks that the pictures and sounds named by tables, layouts, skeleton files, text tags and a
 * few fixed lists can be found under a content root. Fixed table columns and fixed names are
 * checked first, then a recursive walk reads the .txt and .json files. Each route builds an asset
 * path and hands it to one shared test, which records a problem and carries on, so a single run
 * gathers findings from all of them. The checker writes into the caller's problem list, which must
 * outlive it.
 */
#include "tests/content/AssetContentCheck.h"

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/json/Json.h"
#include "platform/skeleton/SkeletonData.h"

namespace content {
namespace {

namespace fs = std::filesystem;
namespace json = sl::json;
namespace paths = sl::paths;
using sl::SkeletonData;

const std::string kRes = "Assets/GameResources/";

// The rows of a tab-separated table by column name (the second header line
// names the columns); empty when the file is not there.
struct RawTable {
  // A row holds just the columns it has cells for, so a short line leaves its last columns absent
  // rather than empty; look them up with find.
  std::vector<std::map<std::string, std::string>> rows;
};

RawTable ReadRaw(const std::string& root, const std::string& name) {
  RawTable t;
  std::string text;
  if (!ReadWholeFile(TablePath(root, name), text)) return t;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> columns;
  int headers = 0;
  // Keeps empty cells so that positions still match the header: "a", tab, tab, "b" gives three
  // cells, the middle one empty. A carriage return left by Windows line ends is trimmed from the
  // cell, or it would end up in column names and paths.
  auto split = [](const std::string& l) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
      size_t tab = l.find('\t', start);
      std::string cell = l.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      while (!cell.empty() && (cell.back() == '\r' || cell.back() == '\n')) cell.pop_back();
      out.push_back(cell);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    return out;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '#') {
      // Counts every line starting with '#', but takes names from the second alone; later ones are
      // skipped as comments.
      if (++headers == 2) columns = split(line);
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> cells = split(line);
    std::map<std::string, std::string> row;
    // Starts at 1 because cell 0 of the header line holds the '#' mark, so the first cell of a
    // data line has no column name. Cells beyond the last named column are dropped.
    for (size_t i = 1; i < cells.size() && i < columns.size(); ++i) row[columns[i]] = cells[i];
    t.rows.push_back(std::move(row));
  }
  return t;
}

class Checker {
 public:
  Checker(const std::string& root, Problems& problems) : root_(root), problems_(problems) {
    std::error_code ec;
    canonicalRoot_ = fs::weakly_canonical(root, ec);
  }

  // `where` says who names it; `asset` is the asset path the game loads.
  void Need(const std::string& where, const std::string& asset) {
    // The textual test comes first, so a path that is not safely relative is never looked up on
    // disk.
    if (!paths::IsSafeRelative(asset)) {
      problems_.AddTable(where, "\"" + asset + "\" is outside the content root");
      return;
    }
    auto file = paths::FindAssetFile(root_, asset);
    if (!file) {
      problems_.AddTable(where, "\"" + asset + "\" is missing");
      return;
    }
    std::error_code ec;
    // Resolves symbolic links before comparing, since a path that looks relative can still lead
    // elsewhere. Seen from the canonical root, a file outside it starts with "..", and an empty
    // result means no relative path exists.
    fs::path real = fs::weakly_canonical(*file, ec);
    auto rel = real.lexically_relative(canonicalRoot_);
    if (ec || rel.empty() || *rel.begin() == "..") {
      problems_.AddTable(where, "\"" + asset + "\" is outside the content root");
    }
  }

  // Joins prefix, cell and suffix into the asset path: "abc" in Music's AssetName becomes
  // "Assets/GameResources/Music/abc.mp3". Empty cells name nothing and are skipped; with
  // zeroMeansNone a cell of exactly "0" is too.
  void Table(const std::string& table, const std::string& column, const std::string& prefix,
             const std::string& suffix, bool zeroMeansNone = false) {
    RawTable t = ReadRaw(root_, table);
    for (const auto& row : t.rows) {
      auto it = row.find(column);
      if (it == row.end() || it->second.empty() || (zeroMeansNone && it->second == "0")) continue;
      auto id = row.find("Id");
      Need(table + " row " + (id == row.end() ? std::string("?") : id->second) + ", column " + column,
           prefix + it->second + suffix);
    }
  }

  // Each tag number is used as written: "<sprite=12>" needs UIAtlas/sprite_12.png, and leading
  // zeros would be kept.
  void SpriteTags(const std::string& where, const std::string& text) {
    static const std::regex tag("<sprite=([0-9]+)>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
      Need(where, kRes + "UIAtlas/sprite_" + (*it)[1].str() + ".png");
    }
  }

  // Visits every nested object and array, so nodes are found at any depth without knowing which
  // key holds the children. Sprite and skeleton paths are used whole, with no prefix added.
  void Layout(const std::string& where, const json::Json& node) {
    if (node.is_object()) {
      auto comps = node.find("components");
      if (comps != node.end() && comps->is_array()) {
        for (const auto& c : *comps) {
          auto sprite = c.find("sprite");
          if (sprite != c.end() && sprite->is_string() && !sprite->get<std::string>().empty()) {
            auto name = node.find("name");
            Need(where + " node " + (name != node.end() && name->is_string() ? name->get<std::string>() : "?"),
                 sprite->get<std::string>());
          }
          auto skeleton = c.find("skeletonData");
          if (skeleton != c.end() && skeleton->is_string() && !skeleton->get<std::string>().empty()) {
            Need(where, skeleton->get<std::string>());
          }
        }
      }
    }
    if (node.is_object() || node.is_array()) {
      for (const auto& child : node) Layout(where, child);
    }
  }

 private:
  std::string root_;
  fs::path canonicalRoot_;
  Problems& problems_;
};

}  // namespace

Problems CheckPicturesAndSounds(const std::string& root) {
  Problems problems;
  Checker check(root, problems);
  // Tables that name pictures and sounds, and where the game looks for them.
  check.Table("AVGScenes", "AssetName", kRes + "Textures/", ".png");
  check.Table("NpcTypeConfig", "NpcIcon", kRes + "UIAtlas/", ".png");
  check.Table("NpcTypeConfig", "NpcDrawImage", kRes + "Textures/NpcDrawImage/", ".png");
  check.Table("headicon", "path", kRes + "UIAtlas/", ".png", true);
  check.Table("RenQiDengJi", "Name", kRes + "UIAtlas/MainUI/RenQiLevelBg/", ".png");
  check.Table("RenQiDengJi", "ResourcesName", kRes + "Textures/", ".png");
  check.Table("CuteExpressionIcon", "IconPath", kRes + "UIAtlas/", ".png");
  check.Table("Music", "AssetName", kRes + "Music/", ".mp3");
  check.Table("Sound", "AssetName", kRes + "Sounds/", ".mp3");
  // The wardrobe's and the suit forms' icons.
  check.Table("ChangeClothes", "icon", kRes + "UIAtlas/", ".png");
  check.Table("ChangeClothesPlus", "icon", kRes + "UIAtlas/", ".png");
  check.Table("Suit", "Icon", kRes + "UIAtlas/", ".png", true);
  check.Table("Suit", "IconMini", kRes + "UIAtlas/", ".png", true);
  check.Table("SuitPlus", "Icon", kRes + "UIAtlas/", ".png");
  check.Table("SuitPlus", "SuiPianIcon", kRes + "UIAtlas/", ".png");
  for (const char* column : {"HairIcon", "ClothesIcon", "EarringIcon", "NecklaceIcon", "BgIcon"}) {
    check.Table("ClothesLevel", column, kRes + "UIAtlas/", ".png", true);
  }

  // Pictures the game names in code: the icons of the six upgrade items,
  // the loading screen's background.
  for (const char* name : {"hair", "clothes", "earrings", "necklace", "scene", "lighting"}) {
    check.Need("the upgrade item icons", kRes + "UIAtlas/ChangeClothesUI/" + name + ".png");
  }
  check.Need("the loading screen", kRes + "UIAtlas/Loading/LoadingBg.png");
  // Covers sprite_0 to sprite_99, whether or not any text has a tag for them.
  for (int i = 0; i < 100; ++i) {
    check.Need("the message board's viewers", kRes + "UIAtlas/sprite_" + std::to_string(i) + ".png");
  }

  std::error_code ec;
  // The error_code forms make a failed step end the walk instead of throwing.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path& file = it->path();
    std::string rel = file.lexically_relative(root).generic_string();
    std::string ext = file.extension().string();
    std::string text;
    if (ext != ".txt" && ext != ".json") continue;
    if (!ReadWholeFile(file.string(), text)) continue;
    check.SpriteTags(rel, text);
    if (ext != ".json") continue;
    json::Json doc = json::Parse(text);
    if (doc.is_discarded()) continue;  // the layout checks report unreadable layouts
    // A top-level "slots" key marks a skeleton; it is handled here and never walked as a layout.
    if (doc.is_object() && doc.contains("slots")) {
      // A skeleton file: it must read, and every picture it names must exist.
      std::string error;
      auto data = SkeletonData::Parse(text, &error, rel);
      if (!data) {
        problems.AddTable(rel, "skeleton data does not read: " + error);
        continue;
      }
      for (const auto& slot : data->Slots()) {
        // A slot may have no setup attachment, so the pointer is tested first; pictures used only
        // by skins are covered by the next loop.
        if (slot.setup) check.Need(rel + " slot " + slot.name, slot.setup->path);
      }
      for (const auto& skin : data->Skins()) {
        for (const auto& [slot, att] : skin.Attachments()) check.Need(rel + " skin " + skin.Name(), att.path);
      }
      continue;
    }
    check.Layout(rel, doc);
  }
  return problems;
}

}  // namespace content
