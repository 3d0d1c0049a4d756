// The game's own screens as a player sees them: a real start-up against the
// local game server, drawn off-screen at 720 x 1280, and checked by pixels
// and regions (never against a stored picture) while the loading bar runs,
// when the test login form is up, and with a dialog over the login form.
// With SL_RENDER_SHOTS set the frames are also written there as PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "game/boot/BootServices.h"
#include "game/boot/GameSetup.h"
#include "game/boot/LoginModule.h"
#include "game/boot/LoadingUI.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "gameserver/GameServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Framework.h"
#include "platform/net/WebRequestManager.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UITestDriver.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIManager.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;
using rendertest::CountNear;
using rendertest::Describe;
using rendertest::Near;
using sl::Rect;
using sl::render::PixelBuffer;
using sl::text::Color;

struct TempDir {
  TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("sl_screens_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

Color Hex(uint32_t rgb) { return Color::Rgba((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// `c` seen through the dialog's mask, black at alpha 0x7D.
Color UnderMask(Color c) {
  auto k = [](uint8_t v) { return static_cast<uint8_t>(v * (255 - 0x7D) / 255); };
  return Color::Rgba(k(c.r), k(c.g), k(c.b));
}

// The colour a Text component draws in.
Color TextColor(sl::GameObject& o) {
  sl::Color32 c = o.GetComponent<sl::Text>()->GetColor().ToColor32();
  return Color::Rgba(c.r, c.g, c.b);
}

Rect RectOf(sl::GameObject& root, const std::string& path) {
  sl::GameObject* o = root.Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? o->Transform().WorldRect() : Rect(0, 0, 0, 0);
}

int InkIn(const PixelBuffer& frame, sl::GameObject& root, const std::string& path) {
  sl::GameObject* o = root.Find(path);
  if (!o || !o->GetComponent<sl::Text>()) {
    ADD_FAILURE() << "no text at " << path;
    return 0;
  }
  return CountNear(frame, o->Transform().WorldRect(), TextColor(*o), 30);
}

// The game, started the way the executable starts it, with the off-screen
// renderer applied to its screen and the login form switched on.
class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    rendertest::UseHeadlessDrivers();
    gameserver::GameServerOptions serverOptions;
    serverOptions.databasePath = (dir.path / "gameserver.db").string();
    server = std::make_unique<gameserver::GameServer>(serverOptions);
    int port = server->Start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fs::create_directories(data);

    sl::render::RendererOptions renderOptions;
    renderOptions.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    renderer = sl::render::Renderer::CreateOffscreen(renderOptions);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->Glyphs().HasFont()) << "a CJK font is needed (fonts-wqy-microhei)";

    sl::RuntimeOptions options;
    options.fixedDelta = 1.0 / 60.0;
    runtime = std::make_unique<sl::Runtime>(options);
    sl::FrameworkOptions framework;
    framework.settingsPath = (data / "settings.json").string();
    framework.resources.contentRoot = renderOptions.contentRoot;
    framework.resources.mode = sl::ResourceMode::Package;
    sl::InstallFramework(*runtime, framework);
    auto& screen = runtime->Emplace<sl::Screen>(720, 1280);
    renderer->ApplyToScreen(screen);
    runtime->Provide<sl::render::Renderer>(renderer.get());
    scene = &runtime->Emplace<sl::Scene>(*runtime);
    runtime->Emplace<sl::UIInput>(*runtime, *scene);
    runtime->Emplace<sl::KeyValueStore>(*runtime, (data / "playerdata.db").string());
    runtime->Emplace<sl::WebRequestManager>(*runtime);

    setup.dataDirectory = data.string();
    game::GameSetup::Install(*runtime, setup);
    installed = true;
  }

  // Unset `offersTestLogin`: the local (test) server gets the test login form.
  void StartGame(std::function<bool()> offersTestLogin = {}) {
    auto* platform = game::MainGame::Resolve<game::MainGamePlatform>();
    ASSERT_NE(platform, nullptr);
    ASSERT_TRUE(platform->SetServerUrl(platform->Platform, server->BaseUrl()));
    platform->IsShowLoginUI = true;
    platform->IsUseSDK = false;
    if (offersTestLogin) game::BootServices::Current().OffersTestLogin = std::move(offersTestLogin);
    ASSERT_TRUE(game::GameSetup::Start(*runtime, setup));
  }

  void TearDown() override {
    if (installed) game::GameSetup::Shutdown(*runtime);
    runtime.reset();  // before the renderer, which it may still draw with
    renderer.reset();
    if (server) server->Stop();
  }

  // Steps until `done` holds, at most `maxFrames` frames; the server thread
  // answers in real time, so it is given a moment now and then.
  bool StepUntil(const std::function<bool()>& done, long maxFrames = 20000) {
    for (long i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      runtime->Step();
      if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  PixelBuffer Shot(const std::string& name) {
    renderer->RenderFrame(*scene);
    PixelBuffer frame = renderer->CaptureFrame();
    if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
      fs::create_directories(shots);
      renderer->SaveScreenshot((fs::path(shots) / ("GameScreens-" + name + ".png")).string());
    }
    return frame;
  }

  game::LoadingUI* Loading() {
    if (auto* ui = game::MainGame::UI()) {
      for (sl::UIForm* f : ui->GetAllLoadedUIForms()) {
        if (auto* loading = f->LogicAs<game::LoadingUI>()) return loading;
      }
    }
    return nullptr;
  }

  game::UGUIForm* FormUp(game::UIType type) {
    auto* ui = game::MainGame::UI();
    game::UGUIForm* form = ui ? game::UIExtension::GetUIForm(*ui, type) : nullptr;
    return form && form->Alpha() >= 1.f ? form : nullptr;
  }

  TempDir dir;
  fs::path data = dir.path / "client";
  std::unique_ptr<gameserver::GameServer> server;
  std::unique_ptr<sl::render::Renderer> renderer;
  std::unique_ptr<sl::Runtime> runtime;
  sl::Scene* scene = nullptr;
  game::GameSetupOptions setup;
  bool installed = false;
};

constexpr uint32_t kBarFill = 0xE08040;
constexpr uint32_t kBarTrack = 0xC0B0A0;
constexpr uint32_t kLoadingBg = 0xF4EEE6;
constexpr uint32_t kLoginBg = 0xE8E4F0;
constexpr uint32_t kLoginButton = 0xF6C64A;

TEST_F(GameScreens, LoadingBarThenTestLoginFormThenADialogOverIt) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // (a) The loading screen with its bar part-way.
  game::LoadingUI* loading = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    loading = Loading();
    return loading && loading->Alpha() >= 1.f && loading->CurProgress() >= 0.25f && loading->CurProgress() <= 0.75f;
  })) << "the bar never stood part-way";
  const float value = loading->CurProgress();
  {
    PixelBuffer frame = Shot("loading");
    sl::GameObject& root = loading->Owner();
    Rect track = RectOf(root, "SafePanel/SlPb");
    // The bar lies across the bottom of the phone screen, 600 wide at y 200.
    EXPECT_NEAR(track.x, 60, 1);
    EXPECT_NEAR(track.width, 600, 1);
    EXPECT_NEAR(track.Center().y, 200, 1);
    const int y = static_cast<int>(track.Center().y);
    const int fillEnd = static_cast<int>(track.x + track.width * value);
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(track.x) + 5, y), Hex(kBarFill), 6))
        << Describe(frame.AtScreen(static_cast<int>(track.x) + 5, y));
    EXPECT_TRUE(Near(frame.AtScreen(fillEnd - 10, y), Hex(kBarFill), 6)) << "filled up to " << value;
    EXPECT_TRUE(Near(frame.AtScreen(fillEnd + 10, y), Hex(kBarTrack), 6)) << "past " << value << " the track shows";
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(track.x + track.width) - 5, y), Hex(kBarTrack), 6));
    int filled = CountNear(frame, Rect(track.x, static_cast<float>(y), track.width, 1), Hex(kBarFill), 6);
    EXPECT_NEAR(filled, track.width * value, 3);
    // The background is its picture (lavender walls), not the flat colour.
    EXPECT_FALSE(Near(frame.AtScreen(20, 1260), Hex(kLoadingBg), 4)) << Describe(frame.AtScreen(20, 1260));
    EXPECT_LT(CountNear(frame, Rect(0, 0, 720, 1280), Hex(kLoadingBg), 2), 720 * 1280 / 10);
  }

  // (b) The test login form, once it has faded in; the loading screen is gone.
  game::UGUIForm* login = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (login = FormUp(game::UIType::LoginUITemp)) != nullptr && !Loading(); }))
      << "the test login form never came up alone";
  runtime->StepFrames(2);
  sl::GameObject& form = login->Owner();
  const Rect button = RectOf(form, "TrParent/BtnLogin");
  const Rect field = RectOf(form, "TrParent/IpUsername");
  {
    PixelBuffer frame = Shot("login");
    EXPECT_TRUE(Near(frame.AtScreen(20, 1260), Hex(kLoginBg), 4)) << Describe(frame.AtScreen(20, 1260));
    EXPECT_EQ(CountNear(frame, Rect(0, 0, 720, 1280), Hex(kBarFill), 6), 0) << "no loading bar left";
    // The login button: its colour round its label, the label's ink inside.
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(button.x) + 12, static_cast<int>(button.Center().y)),
                     Hex(kLoginButton), 6))
        << Describe(frame.AtScreen(static_cast<int>(button.x) + 12, static_cast<int>(button.Center().y)));
    EXPECT_GT(CountNear(frame, button, Hex(kLoginButton), 6), button.width * button.height / 2);
    EXPECT_GT(InkIn(frame, form, "TrParent/BtnLogin/Text"), 150) << "登录";
    // The name field is white, with its placeholder drawn in it.
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(field.x + field.width) - 6, static_cast<int>(field.Center().y)),
                     rendertest::kWhite, 4));
    EXPECT_GT(CountNear(frame, field, Color::Rgba(0x90, 0x90, 0x90), 40), 150) << "请输入账号, half-transparent";
    EXPECT_GT(InkIn(frame, form, "TrParent/TxTitle"), 600) << "测试登录";
    EXPECT_GT(InkIn(frame, form, "TrParent/TxHint"), 200);
    // Nothing overlaps: title, hint, field and button stand one below another.
    const Rect title = RectOf(form, "TrParent/TxTitle");
    const Rect hint = RectOf(form, "TrParent/TxHint");
    EXPECT_GE(title.y, hint.y + hint.height);
    EXPECT_GE(hint.y, field.y + field.height);
    EXPECT_GE(field.y, button.y + button.height);
  }

  // (c) The exit question over the login form.
  auto* ui = game::MainGame::UI();
  ASSERT_NE(ui, nullptr);
  game::DialogParams p;
  p.Mode = 2;
  p.Title = "提示";
  p.Message = game::MainGamePlatform::kExitMessage;
  p.ConfirmText = game::MainGamePlatform::kExitConfirmText;
  p.CancelText = game::MainGamePlatform::kExitCancelText;
  p.OnClickConfirm = [](const std::any&) {};
  p.OnClickCancel = [](const std::any&) {};
  game::UIExtension::OpenDialog(*ui, p);
  game::UGUIForm* dialog = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (dialog = FormUp(game::UIType::DialogForm)) != nullptr; }, 600));
  runtime->StepFrames(2);
  ASSERT_NE(FormUp(game::UIType::LoginUITemp), nullptr) << "the login form stays under the dialog";
  {
    PixelBuffer frame = Shot("dialog");
    sl::GameObject& d = dialog->Owner();
    const Rect panel = RectOf(d, "Panel");
    EXPECT_TRUE(panel.Contains(RectOf(d, "Title").Center()));
    // The title, the message and both buttons' labels drew their ink.
    EXPECT_GT(InkIn(frame, d, "Title"), 300) << "提示";
    EXPECT_GT(InkIn(frame, d, "Message"), 600) << "是否要退出游戏？";
    EXPECT_GT(InkIn(frame, d, "Modes/Mode2/Confirm/Text"), 150) << "退出";
    EXPECT_GT(InkIn(frame, d, "Modes/Mode2/Cancel/Text"), 150) << "取消";
    EXPECT_FALSE(d.Find("Modes/Mode1")->ActiveInHierarchy()) << "the one-button row stays hidden";
    // Confirm stands out from cancel, and the close button shows a cross.
    const Rect confirm = RectOf(d, "Modes/Mode2/Confirm");
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(confirm.x) + 8, static_cast<int>(confirm.Center().y)),
                     Hex(kLoginButton), 6));
    EXPECT_GT(InkIn(frame, d, "Back/Text"), 40) << "×";
    // The mask darkens what lies outside the dialog, login form included.
    EXPECT_TRUE(Near(frame.AtScreen(20, 1260), UnderMask(Hex(kLoginBg)), 6)) << Describe(frame.AtScreen(20, 1260));
    EXPECT_TRUE(Near(frame.AtScreen(20, 20), UnderMask(Hex(kLoginBg)), 6));
    EXPECT_EQ(CountNear(frame, Rect(0, 0, 720, panel.y), Hex(kLoginBg), 6), 0) << "undarkened login form below";
    // The dialog itself is not darkened.
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(panel.x) + 20, static_cast<int>(panel.Center().y)),
                     Hex(0xF4EEE6), 6))
        << Describe(frame.AtScreen(static_cast<int>(panel.x) + 20, static_cast<int>(panel.Center().y)));
  }
}

// The release login form (no test server), its age notice over it, and a toast.
TEST_F(GameScreens, ReleaseLoginFormWithItsAgeNoticeAndAToast) {
  ASSERT_NO_FATAL_FAILURE(StartGame([] { return false; }));
  game::UGUIForm* login = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (login = FormUp(game::UIType::LoginUI)) != nullptr && !Loading(); }));
  runtime->StepFrames(2);
  sl::GameObject& form = login->Owner();
  const Rect screenRect(0, 0, 720, 1280);
  constexpr uint32_t kReleaseBg = 0xF4E2D8;
  Color bgCorner;
  {
    PixelBuffer frame = Shot("release-login");
    // The background is its picture, not the flat colour it falls back to.
    EXPECT_FALSE(Near(frame.AtScreen(20, 640), Hex(kReleaseBg), 4)) << Describe(frame.AtScreen(20, 640));
    EXPECT_LT(CountNear(frame, Rect(0, 0, 720, 1280), Hex(kReleaseBg), 2), 720 * 1280 / 10);
    bgCorner = frame.AtScreen(20, 20);
    EXPECT_GT(InkIn(frame, form, "TrParent/TxGameName"), 1500) << "星光之路";
    EXPECT_GT(InkIn(frame, form, "TrParent/TxSlogan"), 300);
    EXPECT_GT(InkIn(frame, form, "TrParent/TxNotice"), 300);
    EXPECT_GT(InkIn(frame, form, "TrParent/BtnLogin/Text"), 300) << "开始游戏";
    const Rect button = RectOf(form, "TrParent/BtnLogin");
    EXPECT_GT(CountNear(frame, button, Hex(kLoginButton), 6), button.width * button.height / 2);
    // Every part lies on the screen, the age button in its corner included.
    for (const char* path : {"TrParent/TxGameName", "TrParent/BtnLogin", "TrParent/agLimitBtn", "TrParent/TxNotice"}) {
      const Rect r = RectOf(form, path);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 720 && r.y + r.height <= 1280) << path;
    }
    EXPECT_GT(InkIn(frame, form, "TrParent/agLimitBtn/Text"), 100) << "16+";
  }

  sl::UITestDriver driver(*scene);
  ASSERT_TRUE(driver.Click(form.Find("TrParent/agLimitBtn")));
  game::UGUIForm* notice = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (notice = FormUp(game::UIType::UserTipsUI)) != nullptr; }, 600));
  runtime->StepFrames(2);
  {
    PixelBuffer frame = Shot("age-notice");
    sl::GameObject& n = notice->Owner();
    const Rect panel = RectOf(n, "Panel");
    EXPECT_GT(InkIn(frame, n, "Title"), 600) << "健康游戏忠告";
    EXPECT_GT(InkIn(frame, n, "Notice"), 2000);
    EXPECT_GT(InkIn(frame, n, "BtnOk/Text"), 300) << "我知道了";
    // The notice's button stands out from its panel; the mask darkens the form.
    const Rect ok = RectOf(n, "BtnOk");
    EXPECT_TRUE(panel.Contains(ok.Center()));
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(ok.x) + 8, static_cast<int>(ok.Center().y)), Hex(kLoginButton), 6))
        << Describe(frame.AtScreen(static_cast<int>(ok.x) + 8, static_cast<int>(ok.Center().y)));
    EXPECT_TRUE(Near(frame.AtScreen(20, 20), UnderMask(bgCorner), 6)) << Describe(frame.AtScreen(20, 20));
    EXPECT_EQ(CountNear(frame, screenRect, bgCorner, 4), 0) << "the form shows through undarkened";
  }
  ASSERT_TRUE(driver.Click(notice->Owner().Find("BtnOk")));
  ASSERT_TRUE(StepUntil([&] { return !game::UIExtension::HasUIForm(*game::MainGame::UI(), game::UIType::UserTipsUI); },
                        600));

  // A toast over the login form: white words on a dark strip, near the middle.
  game::UIExtension::OpenTips(*game::MainGame::UI(), std::vector<std::any>{std::string(game::LoginModule::kRetryToast)});
  game::UGUIForm* tips = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (tips = FormUp(game::UIType::TipsUI)) != nullptr; }, 600));
  runtime->StepFrames(20);
  {
    PixelBuffer frame = Shot("toast");
    const Rect band = RectOf(tips->Owner(), "TipsRoot");
    EXPECT_GT(CountNear(frame, band, rendertest::kWhite, 30), 400) << "登录失败，正在重试…";
    EXPECT_EQ(CountNear(frame, Rect(0, 0, 720, band.y), rendertest::kWhite, 30), 0) << "the toast sits in its band";
  }
}

}  // namespace
