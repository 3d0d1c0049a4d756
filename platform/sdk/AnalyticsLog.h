#pragma once
// Analytics events kept on the device as JSON lines, one object per event:
//   {"time":<UTC ms>,"event":"<name>","user":"<user id>","headers":{...},"params":<the event's JSON>}
// ("params" holds the event's text as a string when it is not JSON). The file
// is private to the user (mode 0600, also when it existed with wider rights);
// each event is appended with one write, so a crash loses at most that event.
#include <cstdint>
#include <map>
#include <string>

#include "platform/sdk/SdkTypes.h"

namespace sl::sdk {

class AnalyticsLog {
 public:
  explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}

  // False (logged once until a write works again) when the file cannot be
  // written.
  bool Append(const AnalyticsEventRecord& event, int64_t utcMs);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool failing_ = false;
};

}  // namespace sl::sdk
