#pragma once
// Players of the social play-throughs: the shipped content, one real local
// game server, and a data folder per player (its own install, so its own
// account), each booted as a returning player to the main form. Only one
// player runs at a time; what one does reaches another through the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/social/FriendCells.h"
#include "game/social/FriendInfoUIPanel.h"
#include "game/social/FriendListProfile.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/RankListComponent.h"
#include "game/social/VisitPlayerUIPanel.h"
#include "game/social/WeiBoUI.h"
#include "game/ui/TipsEvents.h"
#include "game/uikit/TipsUI.h"
#include "game/wardrobe/ChangeSkin.h"
#include "gameserver/FaultInjector.h"
#include "platform/ui/LoopScrollRect.h"
#include "tests/integration/schedule/ScheduleSession.h"

namespace socialit {

namespace fs = std::filesystem;
using game::IdType;
using game::UIType;
using mainscreentest::TempDir;
using scheduletest::Game;

// Hears the toasts a session shows.
struct Toasts {
  Toasts() {
    game::MainGame::Event()->Subscribe(game::TipsParamEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      texts.push_back(game::TipsUI::ToastText(static_cast<const game::TipsParamEventArgs&>(e).Param));
    });
  }
  ~Toasts() {
    if (auto* pool = game::MainGame::Event()) pool->UnsubscribeOwner(this);
  }
  // Heard as events, or on screen now (toasts shown while the toast form was
  // still opening reach it without an event).
  int Count(const std::string& text) const {
    int heard = static_cast<int>(std::count(texts.begin(), texts.end(), text));
    int shown = 0;
    auto* ui = game::MainGame::UI();
    game::UGUIForm* t = ui ? game::UIExtension::GetUIForm(*ui, UIType::TipsUI) : nullptr;
    sl::GameObject* root = t ? t->Owner().FindChildRecursive("TipsRoot") : nullptr;
    for (size_t i = 0; root && i < root->ChildCount(); ++i) {
      sl::GameObject* tip = root->GetChild(i);
      if (!tip->ActiveSelf()) continue;
      for (sl::Text* x : tip->GetComponentsInChildren<sl::Text>()) shown += x->GetText() == text;
    }
    return std::max(heard, shown);
  }
  std::vector<std::string> texts;
};

class Fixture : public ::testing::Test {
 protected:
  struct Who {
    std::string name;
    int id = 0;
  };

  static void SetUpTestSuite() {
    ASSERT_TRUE(mainscreentest::StartSuite(suiteDir, server, port));
    // Three new players, each past the first story, with a name of their own.
    for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{{"A", "小红"}, {"B", "小白"}, {"C", "小黑"}}) {
      fs::path dir = suiteDir->path / ("player" + key);
      fs::create_directories(dir);
      Game first(suiteDir->path / "content", dir, Url());
      ASSERT_TRUE(first.ReachMainGame()) << "stopped at " << first.Procedure();
      first.Step(5);
      auto* store = game::MainGame::GetSvrData();
      auto* profile = first.Profile();
      ASSERT_NE(profile, nullptr);
      profile->ChangeIntValue(IdType::IsFirstInGame, 1, true, false);
      profile->ChangeIntValue(IdType::CurrentGuideId, 100, true, false);
      profile->ChangeStringValue(IdType::Name, name, true, true);
      store->SaveName(name);
      players()[key] = Who{name, store->AccountId};
      store->Upload();
      ASSERT_TRUE(first.StepUntil([store] { return store->UploadsInFlight() == 0 && store->ChangeList().empty(); }, 5000));
      first.Step(30);
    }
    // SL_SOCIAL_KEEP=DIR keeps a copy of the three players and the server's
    // database there, to play them by hand in a window.
    if (const char* keep = std::getenv("SL_SOCIAL_KEEP")) {
      std::error_code ec;
      fs::create_directories(keep, ec);
      for (const char* key : {"A", "B", "C"}) {
        fs::copy(suiteDir->path / (std::string("player") + key), fs::path(keep) / (std::string("player") + key),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      }
      for (const char* f : {"gameserver.db", "gameserver.db-wal", "gameserver.db-shm"}) {
        if (fs::exists(suiteDir->path / f)) fs::copy_file(suiteDir->path / f, fs::path(keep) / f, fs::copy_options::overwrite_existing, ec);
      }
    }
  }
  static void TearDownTestSuite() {
    mainscreentest::StopSuite(suiteDir, server);
  }
  static std::string Url() { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  static std::map<std::string, Who>& players() {
    static std::map<std::string, Who> p;
    return p;
  }

  // Boots a player to the main form, with the offline-income panel claimed
  // and the friend service's first replies in.
  std::unique_ptr<Game> Boot(const std::string& key, sl::render::Renderer* renderer = nullptr) {
    auto g = std::make_unique<Game>(suiteDir->path / "content", suiteDir->path / ("player" + key), Url(), renderer);
    g->ToMainForm();
    g->Step(60);
    return g;
  }

  static game::FriendSystemComponent& Friends() { return *game::MainGame::FriendSystem(); }
  static game::FriendListProfile* Visits() {
    return game::MainGame::GetSvrData()->Get<game::FriendListProfile>(game::UserDataType::FriendListProfile);
  }
  static game::FriendInfoUIPanel* FriendsForm(Game& g) { return g.FormAs<game::FriendInfoUIPanel>(UIType::FriendInfoUIPanel); }

  // Opens the friends form from the main form's button.
  static bool OpenFriends(Game& g) {
    sl::GameObject* btn = g.Main()->Owner().Find("SafePanel/RightBar/FriendBtn");
    if (!btn || !g.driver->Click(btn)) return false;
    return g.WaitUp(UIType::FriendInfoUIPanel);
  }
  static bool OpenHub(Game& g) {
    sl::GameObject* btn = g.Main()->Owner().Find("SafePanel/RightBar/FriendsCircle");
    if (!btn || !g.driver->Click(btn)) return false;
    return g.WaitUp(UIType::WeiBoUI);
  }
  static bool Close(Game& g, UIType type) {
    game::UGUIForm* f = g.Form(type);
    if (f) f->Close(true);
    return g.StepUntil([&] {
      game::UGUIForm* x = g.Form(type);
      return !x || !x->Visible();
    }, 300);
  }

  // The cells a list has bound now, in item order, with their component.
  template <class Cell>
  static std::vector<Cell*> Cells(sl::LoopScrollRect* list) {
    std::vector<Cell*> out;
    if (!list) return out;
    for (const std::pair<int, sl::GameObject*>& entry : list->BoundCells()) {
      sl::GameObject* obj = entry.second;
      if (obj && obj->ActiveSelf()) {
        if (Cell* c = obj->template GetComponent<Cell>()) out.push_back(c);
      }
    }
    return out;
  }
  template <class Cell>
  static Cell* CellFor(sl::LoopScrollRect* list, int uid) {
    for (Cell* c : Cells<Cell>(list)) {
      if (c->Shown() && game::FriendSystemComponent::UidOf(*c->Shown()) == uid) return c;
    }
    return nullptr;
  }
  static std::string TextOf(sl::GameObject& root, const char* name) {
    sl::GameObject* go = root.FindChildRecursive(name);
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : "<no " + std::string(name) + ">";
  }

  static inline std::unique_ptr<TempDir> suiteDir;
  static inline std::unique_ptr<gameserver::GameServer> server;
  static inline int port = 0;
};

}  // namespace socialit
