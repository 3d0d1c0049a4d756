#include "game/social/FriendCircleProfile.h"

#include <optional>

#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace game {

void FriendCircleProfile::BeforeSave() {
  FansCommentData = TextCodec::ListToString(FansCommentDataList);
  SecEndingData = TextCodec::ListToString(SecEndingDataList);
  FinishTongGao = FinishIndexToString(finishTongGaoDic);
}

void FriendCircleProfile::AfterSerialize() {
  FansCommentDataList = TextCodec::StringToList<int>(FansCommentData);
  SecEndingDataList = TextCodec::StringToList<int>(SecEndingData);
  // The index is rebuilt from the schedule record before every display; the
  // stored text only fills it in between.
  for (auto& [key, ids] : FinishIndexFromString(FinishTongGao)) {
    if (!finishTongGaoDic.Contains(key)) finishTongGaoDic.Set(key, ids);
  }
}

std::string FriendCircleProfile::FinishIndexToString(const OrderedDictionary<std::string, std::vector<int>>& index) {
  std::string out;
  bool first = true;
  for (const auto& [key, ids] : index) {
    if (!first) out.push_back('|');
    first = false;
    out += key;
    out.push_back(',');
    out += TextCodec::ListToString(ids);
  }
  return out;
}

OrderedDictionary<std::string, std::vector<int>> FriendCircleProfile::FinishIndexFromString(const std::string& text) {
  OrderedDictionary<std::string, std::vector<int>> out;
  if (text.empty()) return out;
  auto parts = TextCodec::Split(text, '|');
  // Each entry is four key parts, then "minute,firstId", then more ids; the
  // next entry begins four parts before the next part holding a comma.
  std::vector<size_t> commaAt;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].find(',') != std::string_view::npos) commaAt.push_back(i);
  }
  auto fail = [&](const char* why) {
    sl::Log::Warning(std::string("FriendCircleProfile: the stored finish index is malformed (") + why +
                     "); it is rebuilt from the schedule record.");
  };
  if (commaAt.empty() || commaAt[0] != 4) {
    fail("no first entry");
    return out;
  }
  for (size_t e = 0; e < commaAt.size(); ++e) {
    const size_t c = commaAt[e];
    const size_t end = e + 1 < commaAt.size() ? commaAt[e + 1] - 4 : parts.size();
    if (c < 4 || end < c + 1 || (e + 1 < commaAt.size() && commaAt[e + 1] < c + 5)) {
      fail("entries overlap");
      return out;
    }
    std::string_view tail = parts[c];
    const size_t comma = tail.find(',');
    std::string_view minute = tail.substr(0, comma);
    std::string_view firstId = tail.substr(comma + 1);
    std::string key;
    for (size_t k = c - 4; k < c; ++k) {
      if (!sl::ParseInt(parts[k])) {
        fail("a date part is not a number");
        return out;
      }
      key += std::string(parts[k]) + "|";
    }
    if (!sl::ParseInt(minute)) {
      fail("a minute is not a number");
      return out;
    }
    key += std::string(minute);
    std::vector<int> ids;
    auto addId = [&](std::string_view t) {
      auto id = sl::ParseInt(t);
      if (!id) return false;
      bool present = false;
      for (int x : ids) present = present || x == *id;
      if (!present) ids.push_back(*id);
      return true;
    };
    if (!firstId.empty() && !addId(firstId)) {
      fail("an id is not a number");
      return out;
    }
    for (size_t k = c + 1; k < end; ++k) {
      if (!addId(parts[k])) {
        fail("an id is not a number");
        return out;
      }
    }
    out.Set(key, std::move(ids));
  }
  return out;
}

}  // namespace game
