// The addresses the game builds, and what the server does with others.
#include "ServerTestSupport.h"

namespace gstest {
namespace {

using RoutesTest = ServerTest;

// Walks the endpoint table the game uses, so an endpoint added there is tested without a change
// here.
TEST_F(RoutesTest, EveryEndpointAnswersAtItsServicePathWithAndWithoutTheSlash) {
  Session s = Login("device-A");
  // One body serves all endpoints by carrying the members that several of them need. It does not
  // fit each one, so the checks below rule out only 500 and 401 and accept other refusals such as
  // 400.
  const std::string body = R"({"AccountId":)" + std::to_string(s.accountId) + R"(,"Key":"PlayerProfile","RankType":"hot","FriendId":)" +
                           std::to_string(s.accountId) + "}";
  for (const auto& endpoint : game::kWireEndpoints) {
    std::string withSlash = "/" + std::string(endpoint.service) + "/" + std::string(endpoint.path);
    // Paths in the table end with a slash, so cutting the last character gives the second form.
    // The request counter uses the bare name without it.
    std::string withoutSlash = withSlash.substr(0, withSlash.size() - 1);
    std::string name(endpoint.path.substr(0, endpoint.path.size() - 1));
    for (const std::string& path : {withSlash, withoutSlash}) {
      int before = server->Faults().RequestCount(name);
      auto r = Post(path, body, s.token);
      ASSERT_TRUE(r) << path;
      // The counter must rise by exactly one, which proves that the right endpoint was reached
      // whatever status it returned.
      EXPECT_EQ(server->Faults().RequestCount(name), before + 1) << path;
      EXPECT_NE(r->status, 500) << path;
      EXPECT_NE(r->status, 401) << path;
    }
  }
}

TEST_F(RoutesTest, WrongServicesUnknownPathsAndGetsOfPostsAreRefused) {
  Session s = Login("device-A");
  struct Case {
    const char* method;
    const char* path;
    int status;
  };
  // A path that does not exist under its service gives 404, even if another service has that name.
  // A known path called with the wrong method gives 405. The token sent along is valid, so a 401
  // cannot mask the routing result.
  const Case cases[] = {
      {"POST", "/friend/serverTime/", 404}, {"POST", "/login/applyFriend/", 404}, {"POST", "/rank/login/", 404},
      {"POST", "/login/nothing/", 404},     {"POST", "/login/", 404},             {"POST", "/login/getData//", 404},
      {"POST", "/../login/getData/", 404},  {"GET", "/login/saveData/", 405},     {"GET", "/login/login/", 405},
      {"GET", "/code/codeFlag/", 200},      {"GET", "/login/serverTime/", 200},
  };
  for (const Case& c : cases) {
    httplib::Headers headers{{std::string(game::kSessionTokenHeader), s.token}};
    auto r = std::string(c.method) == "GET" ? Client()->Get(c.path, headers)
                                            : Client()->Post(c.path, headers, "{}", "application/json");
    ASSERT_TRUE(r) << c.method << " " << c.path;
    EXPECT_EQ(r->status, c.status) << c.method << " " << c.path;
  }
}

TEST_F(RoutesTest, TheBaseUrlIsTheLoginServiceOfTheBoundPort) {
  EXPECT_EQ(server->BaseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/login/");
  EXPECT_EQ(server->Port(), port);
  // Starting again while running keeps the port.
  EXPECT_EQ(server->Start(), port);
  // A second server cannot take a port in use.
  gameserver::GameServerOptions other;
  // The second server has its own database, which leaves the port as the only conflict. Its Start
  // reports the failure as 0.
  other.databasePath = dir.File("other.db");
  gameserver::GameServer second(other);
  EXPECT_EQ(second.Start("127.0.0.1", port), 0);
}

}  // namespace
}  // namespace gstest
