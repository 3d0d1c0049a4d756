#pragma once
// The player card, rename and ladder forms run on the same headless game as
// the services: the shipped content, the form layer with real pointer input,
// the local store in a temporary folder, the scripted SDKs and, for the
// tests that need it, the local game server on loopback.
#include <string>

#include "tests/unit/services/ServicesRig.h"

namespace profiletest {

using servicestest::LogCapture;
using servicestest::TempDir;

class Rig : public servicestest::Rig {
 public:
  using servicestest::Rig::Rig;
  bool StartServerAndLogIn(bool giftCodesOpen = true, const std::string& name = "改名测试") {
    return servicestest::Rig::StartServerAndLogIn(giftCodesOpen, name);
  }
};

}  // namespace profiletest
