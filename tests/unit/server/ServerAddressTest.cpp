// Game-server addresses: the build target's server as a setting with safe
// defaults, the derived service bases, the endpoints, and where the session
// token goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/unit/records/RecordsRig.h"
#include "game/server/PlatformUtil.h"
#include "platform/framework/Settings.h"
#include "wire/WireProtocol.h"

namespace {

using game::MainGamePlatform;
using game::PlatformType;
using game::PlatformUtil;
using game::ServerAddress;
using recordstest::Rig;

// The segment is matched as a whole and the last one counts: "/login/login/" becomes
// "/login/friend/". A host such as login.stagelight.cn and longer segments such as "login-api"
// stay as they are, and a base without the segment gives no value rather than an unchanged URL.
TEST(ServerAddressTest, OnlyTheLoginPathSegmentIsReplaced) {
  struct Case {
    const char* base;
    const char* service;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9901/login/", "friend", "http://127.0.0.1:9901/friend/"},
      {"https://login.stagelight.cn/login/", "rank", "https://login.stagelight.cn/rank/"},
      {"https://game.cn:8443/api/login/", "code", "https://game.cn:8443/api/code/"},
      {"https://game.cn/login/login/", "friend", "https://game.cn/login/friend/"},
      {"https://game.cn/login-api/login/", "friend", "https://game.cn/login-api/friend/"},
      {"https://game.cn/loginx/", "friend", std::nullopt},
      {"https://login.cn/", "friend", std::nullopt},
      {"https://login.cn", "friend", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlatformUtil::ReplaceServiceSegment(c.base, c.service), c.expected) << c.base;
  }
}

// The 测试外网 target has the same default server as Android_Quovel, which matters for the test login
// further down. The one plain http default belongs to 公司内网 and points at the machine itself.
TEST(ServerAddressTest, DefaultsUseHttpsExceptOnLoopback) {
  struct Case {
    PlatformType type;
    const char* base;
  };
  const Case cases[] = {
      {PlatformType::Android_Quovel, "https://game.stagelight.cn:9901/login/"},
      {PlatformType::测试外网, "https://game.stagelight.cn:9901/login/"},
      {PlatformType::IOS_Quovel, "https://ios.stagelight.cn/login/"},
      {PlatformType::公司外网, "https://build.stagelight.cn:9901/login/"},
      {PlatformType::公司内网, "http://127.0.0.1:9901/login/"},
  };
  for (const Case& c : cases) EXPECT_EQ(MainGamePlatform::DefaultServerAddress(c.type).BaseUrl(), c.base);
}

TEST(ServerAddressTest, ServerUrlsAreParsedStrictly) {
  struct Case {
    const char* url;
    std::optional<ServerAddress> expected;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9901/login/", ServerAddress{"http", "127.0.0.1", 9901, "/login/"}},
      {"https://game.cn", ServerAddress{"https", "game.cn", 0, "/login/"}},
      {"http://[::1]:8080/x", ServerAddress{"http", "[::1]", 8080, "/login/"}},
      {"ftp://game.cn/", std::nullopt},
      {"http://game.cn:99999/", std::nullopt},
      {"http://game.cn:80a/", std::nullopt},
      {"http://user@game.cn/", std::nullopt},
      {"http://game..cn/", std::nullopt},
      {"game.cn:9901", std::nullopt},
      {"http://ga me.cn/", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MainGamePlatform::ParseServerUrl(c.url), c.expected) << c.url;
}

// GoogleTest builds a new fixture for each test, so settings and overrides made on one rig do not
// reach the next.
class ServerSettingsTest : public ::testing::Test {
 protected:
  // The log capture and the PlatformUtil cache are reached through static calls and are not part
  // of the rig. Clearing them here keeps messages and URLs of an earlier test out of this one.
  void SetUp() override {
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    PlatformUtil::ResetCache();
  }
  sl::Settings& settings() { return rig.runtime->Get<sl::Settings>(); }
  Rig rig;
};

// The release targets take host and port from the settings but not plain http: the Android row
// asks for http and still gets https on port 9000. The two test targets may use http. In the last
// row scheme, host and port are all unusable, and the result is the built-in default. Port 443 is
// left out of an https base because it is the scheme's own.
TEST_F(ServerSettingsTest, HostsPortsAndSchemesAreSettingsAndAReleaseServerStaysOnHttps) {
  struct Case {
    PlatformType type;
    const char* scheme;
    const char* host;
    int port;
    const char* base;
  };
  const Case cases[] = {
      {PlatformType::Android_Quovel, "http", "release.example.cn", 9000, "https://release.example.cn:9000/login/"},
      {PlatformType::IOS_Quovel, "https", "ios.example.cn", 443, "https://ios.example.cn/login/"},
      {PlatformType::测试外网, "http", "127.0.0.1", 9901, "http://127.0.0.1:9901/login/"},
      {PlatformType::公司外网, "http", "10.1.2.3", 9901, "http://10.1.2.3:9901/login/"},
      {PlatformType::公司内网, "gopher", "bad/host", 70000, "http://127.0.0.1:9901/login/"},
  };
  for (const Case& c : cases) {
    // The keys carry the target's name, so each target has its own three settings and the rows do
    // not disturb each other.
    const std::string prefix = "Server." + game::PlatformTypeName(c.type) + ".";
    settings().SetString(prefix + "Scheme", c.scheme);
    settings().SetString(prefix + "Host", c.host);
    settings().SetInt(prefix + "Port", c.port);
    // The address is read after the rig was built, so changed settings count without a restart.
    EXPECT_EQ(rig.platform->GetServerAddress(c.type).BaseUrl(), c.base) << game::PlatformTypeName(c.type);
  }
  EXPECT_TRUE(sl::Log::CapturedContains("reached over HTTPS", sl::LogLevel::Warning));
  EXPECT_TRUE(sl::Log::CapturedContains("not encrypted", sl::LogLevel::Warning));

  // A code override wins over the settings; the base follows the build target.
  ASSERT_TRUE(rig.platform->SetServerUrl(PlatformType::公司内网, "http://127.0.0.1:41234/"));
  // PlatformUtil looks at the current build target on each call, so assigning the field is enough
  // to switch servers.
  rig.platform->Platform = PlatformType::公司内网;
  EXPECT_EQ(PlatformUtil::Url(), "http://127.0.0.1:41234/login/");
  rig.platform->Platform = PlatformType::Android_Quovel;
  // This address comes from the settings written by the first row of the loop above; the override
  // for 公司内网 does not touch it.
  EXPECT_EQ(PlatformUtil::Url(), "https://release.example.cn:9000/login/");
}

// The test login form takes any typed name, so only a test build that talks
// to a test server may offer it.
TEST_F(ServerSettingsTest, OnlyATestBuildOnATestServerOffersTheTestLogin) {
  // Two conditions have to hold together: the build target is a test one, and the server it talks
  // to is not a release server. The fourth row fails on the second condition alone, since the
  // default server of 测试外网 is also the Android release server. The last row reaches the same host
  // through an override.
  struct Case {
    PlatformType platform;
    const char* serverUrl;  // null: the built-in default
    bool offers;
  };
  const Case cases[] = {
      {PlatformType::公司内网, nullptr, true},
      {PlatformType::公司内网, "http://127.0.0.1:5555/", true},
      {PlatformType::公司外网, nullptr, true},
      {PlatformType::测试外网, nullptr, false},  // shares the release server
      {PlatformType::Android_Quovel, nullptr, false},
      {PlatformType::IOS_Quovel, nullptr, false},
      // A test build pointed at a release server's host.
      {PlatformType::公司内网, "https://game.stagelight.cn:9901/", false},
  };
  for (const Case& c : cases) {
    // Drop the override of the row before, or a row that expects the built-in default would still
    // see the old URL. Only 公司内网 is given URLs in this table, so only that target needs clearing.
    rig.platform->ClearServerAddress(PlatformType::公司内网);
    if (c.serverUrl) {
      ASSERT_TRUE(rig.platform->SetServerUrl(c.platform, c.serverUrl));
    }
    // The target is set in each row because the check reads both it and the address that belongs
    // to it.
    rig.platform->Platform = c.platform;
    EXPECT_EQ(rig.platform->OffersTestLogin(), c.offers)
        << game::PlatformTypeName(c.platform) << " " << (c.serverUrl ? c.serverUrl : "default");
  }
}

// The override is for 公司内网, the rig's own build target, so the URLs below follow it without
// setting Platform. A login endpoint is appended to the base, which is why LoginUrl holds "login"
// twice. The friend, rank and code endpoints first swap the base's login segment for their
// service.
TEST_F(ServerSettingsTest, EndpointsAndDerivedBasesFollowTheServer) {
  ASSERT_TRUE(rig.platform->SetServerUrl(PlatformType::公司内网, "http://localhost:7000"));
  EXPECT_EQ(PlatformUtil::LoginUrl(), "http://localhost:7000/login/login/");
  EXPECT_EQ(PlatformUtil::GetUrl(), "http://localhost:7000/login/getData/");
  EXPECT_EQ(PlatformUtil::SaveUrl(), "http://localhost:7000/login/saveData/");
  EXPECT_EQ(PlatformUtil::SaveNameUrl(), "http://localhost:7000/login/saveNickName/");
  EXPECT_EQ(PlatformUtil::TimeUrl(), "http://localhost:7000/login/serverTime/");
  EXPECT_EQ(PlatformUtil::ApplyFriendUrl(), "http://localhost:7000/friend/applyFriend/");
  EXPECT_EQ(PlatformUtil::GetFindUserInfoUrl(), "http://localhost:7000/friend/userInfoByNickName/");
  EXPECT_EQ(PlatformUtil::GetRankListUrl(), "http://localhost:7000/rank/list/");
  EXPECT_EQ(PlatformUtil::ExchangeFlagUrl(), "http://localhost:7000/code/codeFlag/");
  // Every endpoint of the protocol is reachable by its operation.
  const std::string all[] = {
      PlatformUtil::LoginUrl(),          PlatformUtil::GetUrl(),           PlatformUtil::SaveUrl(),
      PlatformUtil::SaveNameUrl(),       PlatformUtil::TimeUrl(),          PlatformUtil::ApplyFriendUrl(),
      PlatformUtil::AgreeFriendUrl(),    PlatformUtil::RefuseFriendUrl(),  PlatformUtil::GetFriendListUrl(),
      PlatformUtil::GetApplyListUrl(),   PlatformUtil::GetDeleteFriendUrl(), PlatformUtil::GetRecommendFriendUrl(),
      PlatformUtil::GetFindUserInfoUrl(), PlatformUtil::GetUpdateRankUrl(), PlatformUtil::GetRankListUrl(),
      PlatformUtil::GetSelfRankUrl(),    PlatformUtil::ApplyExchangeUrl(), PlatformUtil::ExchangeFlagUrl(),
  };
  // The array and the endpoint table are paired by index. A new endpoint needs its URL added above
  // at the same position.
  for (size_t i = 0; i < game::kWireEndpoints.size(); ++i) {
    const auto& e = game::kWireEndpoints[i];
    // The path already ends in a slash, so none is added here.
    EXPECT_EQ(all[i], "http://localhost:7000/" + std::string(e.service) + "/" + std::string(e.path));
  }
  // A changed server gives new derived bases, not the ones built first.
  ASSERT_TRUE(rig.platform->SetServerUrl(PlatformType::公司内网, "http://127.0.0.1:7001"));
  EXPECT_EQ(PlatformUtil::GetRankListUrl(), "http://127.0.0.1:7001/rank/list/");
}

TEST_F(ServerSettingsTest, TheSessionTokenGoesOnlyToTheGameServer) {
  ASSERT_TRUE(rig.platform->SetServerUrl(PlatformType::公司内网, "http://127.0.0.1:7000"));
  // Gives no value both for an unknown request and for one sent without the header.
  auto tokenOf = [&](int id) -> std::optional<std::string> {
    const sl::FakeWebRecord* r = rig.fake->Find(id);
    return r ? sl::FindWebHeader(r->headers, game::kSessionTokenHeader) : std::nullopt;
  };
  // Posted before the login but stepped after it, and still expected without a token: the headers
  // are fixed when Post is called, not when the request goes out.
  const int before = PlatformUtil::Post(PlatformUtil::GetUrl(), "{}");
  rig.store->SetLoginSession(12, "a1b2c3");
  const int own = PlatformUtil::Post(PlatformUtil::GetUrl(), "{}");
  // The friend service has another path but the same scheme, host and port, so it counts as the
  // game server.
  const int friends = PlatformUtil::Post(PlatformUtil::GetFriendListUrl(), "{}");
  const int flag = PlatformUtil::Get(PlatformUtil::ExchangeFlagUrl());
  const int elsewhere = PlatformUtil::Post("http://127.0.0.1:70001/login/getData/", "{}");
  const int lookalike = PlatformUtil::Post("http://127.0.0.1:7000.evil.cn/login/", "{}");
  rig.Step(2);
  EXPECT_EQ(tokenOf(before), std::nullopt);
  EXPECT_EQ(tokenOf(own), "a1b2c3");
  EXPECT_EQ(tokenOf(friends), "a1b2c3");
  EXPECT_EQ(tokenOf(flag), "a1b2c3");
  EXPECT_EQ(rig.fake->Find(flag)->method, "GET");
  EXPECT_EQ(tokenOf(elsewhere), std::nullopt);
  EXPECT_EQ(tokenOf(lookalike), std::nullopt);
  // The JSON content type is set on the request itself and does not depend on the token.
  EXPECT_EQ(sl::FindWebHeader(rig.fake->Find(own)->headers, "Content-Type"), "application/json; charset=UTF-8");
}

// Both values are looked up on each call, so a setting written after start-up replaces the default
// at once.
TEST_F(ServerSettingsTest, TheAnalyticsHeaderPairIsASettingWithTheBuiltInDefault) {
  EXPECT_EQ(rig.platform->AnalyticsHeaderKey(), "herderkey_test");
  EXPECT_EQ(rig.platform->AnalyticsHeaderValue(), "erdelzYfjvr_wfec");
  settings().SetString("Platform.AnalyticsHeaderKey", "k");
  settings().SetString("Platform.AnalyticsHeaderValue", "v");
  EXPECT_EQ(rig.platform->AnalyticsHeaderKey(), "k");
  EXPECT_EQ(rig.platform->AnalyticsHeaderValue(), "v");
}

// The argument of Step tells whether the back key is pressed in that frame.
TEST_F(ServerSettingsTest, TheBackKeyAsksForTheExitDialogOnlyOnceResourcesAreUp) {
  int dialogs = 0;
  std::function<void()> confirm;
  // The platform hands over the action that quits and leaves it to the dialog to run it. The test
  // keeps it, to show that opening the dialog does not quit yet.
  rig.platform->OpenExitDialog = [&](std::function<void()> c) {
    ++dialogs;
    confirm = std::move(c);
  };
  rig.platform->Step(true);
  EXPECT_EQ(dialogs, 0);
  rig.platform->IsInitResourceSuccess = true;
  // The early key press was dropped, not kept for later: once the resources are up, a step without
  // the key opens nothing.
  rig.platform->Step(false);
  EXPECT_EQ(dialogs, 0);
  rig.platform->Step(true);
  ASSERT_EQ(dialogs, 1);
  EXPECT_FALSE(rig.runtime->QuitRequested());
  confirm();
  EXPECT_TRUE(rig.runtime->QuitRequested());
  EXPECT_EQ(MainGamePlatform::Instance(), rig.platform);
}

}  // namespace
