// stagelight-server: the local game server on its own.
//
//   stagelight-server --port P --db FILE [--host 127.0.0.1] [--codes FILE] [--trusting]
//   stagelight-server --db FILE --rebind NAME
//
// Runs until SIGINT or SIGTERM. --port 0 picks a free port; the bound port
// and the base URL are printed on the first line of output. --trusting
// accepts requests without a session token from clients that predate them.
//
// --rebind is the operator's way back in for a player whose install lost its
// secret: it frees the account NAME (the player's device id or login name)
// from its old install secret and ends its sessions, so the next login binds
// the account to the secret it brings. It changes nothing else and exits.
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "gameserver/GameServer.h"
#include "gameserver/GameStore.h"
#include "platform/core/Log.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: stagelight-server --port P --db FILE [--host 127.0.0.1] [--codes FILE] [--trusting]\n"
               "       stagelight-server --db FILE --rebind NAME\n");
}

int Rebind(const std::string& databasePath, const std::string& username) {
  gameserver::GameStore store;
  try {
    store.Open(databasePath);
    auto id = store.Atomically([&]() -> std::optional<int> {
      auto account = store.FindAccount(username);
      if (!account) return std::nullopt;
      store.SetAccountSecret(account->id, "");
      store.DropSessions(account->id);
      return account->id;
    });
    if (!id) {
      std::fprintf(stderr, "stagelight-server: there is no account named %s\n", username.c_str());
      return 1;
    }
    std::printf("stagelight-server: account %d is free of its install secret; its next login binds it anew\n", *id);
    sl::Log::Info("stagelight-server: account " + std::to_string(*id) + " was freed of its install secret");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stagelight-server: %s\n", e.what());
    return 1;
  }
}

bool ParsePort(std::string_view text, int& port) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  return ec == std::errc() && ptr == text.data() + text.size() && port >= 0 && port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  gameserver::GameServerOptions options;
  std::string host = "127.0.0.1";
  int port = -1;
  std::optional<std::string> rebind;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "stagelight-server: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--port") {
      const char* v = value("--port");
      if (!v || !ParsePort(v, port)) {
        std::fprintf(stderr, "stagelight-server: --port takes a number from 0 to 65535\n");
        return 2;
      }
    } else if (arg == "--db") {
      const char* v = value("--db");
      if (!v) return 2;
      options.databasePath = v;
    } else if (arg == "--host") {
      const char* v = value("--host");
      if (!v) return 2;
      host = v;
    } else if (arg == "--codes") {
      const char* v = value("--codes");
      if (!v) return 2;
      options.giftCodesPath = v;
    } else if (arg == "--rebind") {
      const char* v = value("--rebind");
      if (!v) return 2;
      rebind = v;
    } else if (arg == "--trusting") {
      options.trusting = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "stagelight-server: unknown argument %s\n", argv[i]);
      Usage();
      return 2;
    }
  }
  if (rebind) {
    if (options.databasePath.empty() || rebind->empty()) {
      Usage();
      return 2;
    }
    return Rebind(options.databasePath, *rebind);
  }
  if (port < 0 || options.databasePath.empty()) {
    Usage();
    return 2;
  }

  // Block the stop signals before any thread starts, so every thread
  // inherits the mask and only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  gameserver::GameServer server(options);
  int bound = server.Start(host, port);
  if (bound == 0) {
    std::fprintf(stderr, "stagelight-server: could not start (see the log above)\n");
    return 1;
  }
  std::printf("stagelight-server listening on port %d, base URL %s\n", bound, server.BaseUrl().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  sl::Log::Info(std::string("stagelight-server: ") + (received == SIGTERM ? "SIGTERM" : "SIGINT") + ", stopping");
  server.Stop();
  return 0;
}
