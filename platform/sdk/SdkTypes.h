#pragma once
// Records and enumerations shared by the publisher SDK interface and its
// stand-ins.
#include <map>
#include <string>

namespace sl::sdk {

// An SDK failure: its code and message, as the SDK reports them.
struct SdkError {
  int code = 0;
  std::string message;
};

// What the SDK reports when its core has started.
struct SdkInitInfo {
  std::string deviceId;
  std::string userUniqueId;
};

// How an account login was started.
enum class LoginInvokeMode { Normal = 0, Auto = 1 };
const char* LoginInvokeModeName(LoginInvokeMode mode);

// The SDK's account after a device login.
struct SdkUser {
  std::string loginType;
  std::string nickName;
  std::string avatar;
  bool isLogin = false;
  std::string mobile;
  bool isRealNameVerified = false;
  bool isAdult = false;
};

// The device's real-name state.
struct RealNameInfo {
  bool isRealNameVerified = false;
  bool isAdult = false;
};

// The anti-addiction check's result; with `autoPopup` set the SDK shows its
// own notice and expects the game to quit.
struct AntiAddictionResult {
  bool autoPopup = false;
  int code = 0;
  std::string message;
};

// The sensitive-word check's verdict.
enum class SensitiveWordVerdict { Pass, Rejected, Undetermined, NotInitialised };
const char* SensitiveWordVerdictName(SensitiveWordVerdict verdict);

// One analytics event as the SDK received it, with the user id and header
// values in force at that moment.
struct AnalyticsEventRecord {
  std::string name;
  std::string params;  // the JSON text as given
  std::string userUniqueId;
  std::map<std::string, std::string> headers;
};

}  // namespace sl::sdk
