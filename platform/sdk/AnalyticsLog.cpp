/*
 * Turns one event into a line of JSON and appends it to the file, which is opened and closed
 * within each call.
 */
#include "platform/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace sl::sdk {

bool AnalyticsLog::Append(const AnalyticsEventRecord& event, int64_t utcMs) {
  json::Json line = json::Json::object();
  line["time"] = utcMs;
  line["event"] = event.name;
  line["user"] = event.userUniqueId;
  json::Json headers = json::Json::object();
  for (const auto& [k, v] : event.headers) headers[k] = v;
  line["headers"] = std::move(headers);
  json::Json params = json::Parse(event.params);
  line["params"] = params.is_discarded() ? json::Json(event.params) : std::move(params);
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  std::string text = line.dump(-1, ' ', false, json::Json::error_handler_t::replace) + "\n";

  auto fail = [&](const std::string& why) {
    // Only the first failure in a row is logged; a completed write clears failing_ and so re-arms
    // the message.
    if (!failing_) Log::Error("Analytics file cannot be written (" + why + "): " + path_);
    failing_ = true;
    return false;
  };
  std::error_code ec;
  auto parent = std::filesystem::path(path_).parent_path();
  // The error code is not tested: if the directory is missing, open fails and reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  ::fchmod(fd, 0600);
  size_t done = 0;
  // write may take only part: 300 of 500 bytes leaves 200 for the next pass.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Copied first, because close may change errno.
      std::string why = std::strerror(errno);
      ::close(fd);
      return fail(why);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return fail(std::strerror(errno));
  failing_ = false;
  return true;
}

}  // namespace sl::sdk
