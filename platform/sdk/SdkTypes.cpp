/*
 * Turns SDK enumeration values into names for display. The switches have no default branch, so a
 * compiler that checks enum switches can point out a newly added value without a name.
 */
#include "platform/sdk/SdkTypes.h"

#include "platform/sdk/RewardVideoAd.h"

namespace sl::sdk {

const char* LoginInvokeModeName(LoginInvokeMode mode) {
  switch (mode) {
    case LoginInvokeMode::Normal: return "Normal";
    case LoginInvokeMode::Auto: return "Auto";
  }
  // Reached by a number cast to the enumeration without being one of its values, such as 5.
  return "Unknown";
}

const char* SensitiveWordVerdictName(SensitiveWordVerdict verdict) {
  switch (verdict) {
    case SensitiveWordVerdict::Pass: return "Pass";
    case SensitiveWordVerdict::Rejected: return "Rejected";
    case SensitiveWordVerdict::Undetermined: return "Undetermined";
    case SensitiveWordVerdict::NotInitialised: return "NotInitialised";
  }
  return "Unknown";
}

// Returns a string, unlike its neighbours, because a value without a name is given as its decimal
// number, which has to be built.
std::string RitScenesTypeName(RitScenesType type) {
  switch (type) {
    case RitScenesType::CUSTOMIZE_SCENES: return "CUSTOMIZE_SCENES";
  }
  return std::to_string(static_cast<int>(type));
}

const char* AdAnswerKindName(AdAnswerKind kind) {
  switch (kind) {
    case AdAnswerKind::Loaded: return "Loaded";
    case AdAnswerKind::Cached: return "Cached";
    case AdAnswerKind::LoadError: return "LoadError";
    case AdAnswerKind::Shown: return "Shown";
    case AdAnswerKind::Clicked: return "Clicked";
    case AdAnswerKind::Closed: return "Closed";
    case AdAnswerKind::RewardVerified: return "RewardVerified";
    case AdAnswerKind::VideoError: return "VideoError";
    case AdAnswerKind::VideoCompleted: return "VideoCompleted";
    case AdAnswerKind::Skipped: return "Skipped";
  }
  return "Unknown";
}

}  // namespace sl::sdk
