// Screenshot sharing: the share form, the picture written from the renderer
// and the platform list of the scripted share service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ServicesRig.h"
#include "game/share/ShareComponent.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"

namespace {

namespace fs = std::filesystem;
using game::UIType;
using sl::sdk::Reply;
using sl::sdk::ShareAnswer;

// Opening the share form starts a share: a picture of the screen goes to lastss.png, and some
// frames later the platform list is requested with that path. The tests drive this frame by frame
// and read the outcome from the scripted share service, the log and the file on disk. The rig adds
// an optional offscreen renderer, whose presence and use decide whether a picture can come about
// at all. The last test skips the form and calls the share component directly, to see how replies
// are logged.
struct ShareRig : servicestest::Rig {
  void WithRenderer() {
    sl::render::RendererOptions o;
    o.contentRoot = std::string(SL_SOURCE_DIR) + "/content";
    renderer = sl::render::Renderer::CreateOffscreen(o);
    ASSERT_NE(renderer, nullptr);
    // The runtime gets a plain pointer while the rig's unique_ptr keeps ownership, so the pointer
    // has to be withdrawn before the renderer dies.
    runtime->Provide<sl::render::Renderer>(renderer.get());
  }
  // One frame, drawn when there is a renderer.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The game steps before the drawing, so the picture shows the state this step left behind.
      Step();
      if (renderer) renderer->RenderFrame(*scene);
    }
  }
  std::string ShotPath() const { return DataDir() + "/lastss.png"; }
  // This body runs before the renderer member is destroyed, and the base rig goes last. Without
  // the withdrawal the runtime would hold a dangling pointer during that teardown.
  ~ShareRig() {
    if (renderer) runtime->Provide<sl::render::Renderer>(nullptr);
  }
  // Stays null until WithRenderer succeeds; Frame then steps without drawing.
  std::unique_ptr<sl::render::Renderer> renderer;
};

TEST(ShareComponent, SharesWhatIsOnScreenThroughThePlatformList) {
  ShareRig rig;
  servicestest::LogCapture log;
  rig.WithRenderer();
  // A form on screen when the share starts is in the picture.
  ASSERT_TRUE(game::UIExtension::OpenUIForm(*rig.ui, UIType::OptionsUI).has_value());
  rig.Frame(30);
  ASSERT_TRUE(game::UIExtension::OpenUIForm(*rig.ui, UIType::ShareUI).has_value());
  rig.Frame(3);
  ASSERT_TRUE(fs::exists(rig.ShotPath()));
  EXPECT_TRUE(log.Has("Screenshot saved: " + rig.ShotPath()));
  EXPECT_TRUE(rig.share->Requests().empty());  // not before ten frames
  // With the 3 frames above this makes 15 since the form opened, past the wait of ten.
  rig.Frame(12);
  // Asserted rather than expected, because the next line indexes the list.
  ASSERT_EQ(rig.share->Requests().size(), 1u);
  const auto& r = rig.share->Requests()[0];
  EXPECT_EQ(r.operation, "ShowPlatformList");
  EXPECT_TRUE(r.platforms.empty());
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 100);
  EXPECT_EQ(r.content.imagePath, rig.ShotPath());
  EXPECT_EQ(r.content.title, "test title");
  EXPECT_EQ(r.content.type, sl::sdk::ShareContentType::Image);
  // The form closes after the reply, so it gets two more frames before the check.
  rig.Frame(2);
  EXPECT_EQ(rig.Form(UIType::ShareUI), nullptr);
  EXPECT_TRUE(log.Has("share result :"));

  auto picture = sl::render::LoadImageFile(rig.ShotPath());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 1280);
  // The settings form's panel stands out from the dimmed background.
  std::set<uint32_t> colours;
  // Sampling every 40 pixels of 720 x 1280 gives 18 x 32 = 576 points, enough to meet the panel
  // without reading the whole picture.
  for (int y = 0; y < picture->height; y += 40) {
    for (int x = 0; x < picture->width; x += 40) {
      auto c = picture->At(x, y);
      // Red, green and blue are packed into one 24-bit key, so equal colours collapse in the set;
      // alpha is left out.
      colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b));
    }
  }
  // A flat picture would give one colour, so at least three are asked for.
  EXPECT_GT(colours.size(), 2u);
}

TEST(ShareComponent, ASecondShareReplacesTheOldPicture) {
  ShareRig rig;
  servicestest::LogCapture log;
  rig.WithRenderer();
  // Plain text cannot be decoded as an image, so the successful load below proves that the file
  // was replaced and not just left in place.
  std::ofstream(rig.ShotPath()) << "an old picture";
  ASSERT_TRUE(game::UIExtension::OpenUIForm(*rig.ui, UIType::ShareUI).has_value());
  rig.Frame(15);
  EXPECT_TRUE(log.Has("lastss.png deleted first!"));
  EXPECT_TRUE(sl::render::LoadImageFile(rig.ShotPath()).has_value());
  EXPECT_EQ(rig.share->Requests().size(), 1u);
}

TEST(ShareComponent, WithoutARendererNothingIsSharedAndTheFormCloses) {
  ShareRig rig;
  servicestest::LogCapture log;
  // The leftover file has to exist beforehand, or its absence at the end would prove nothing.
  std::ofstream(rig.ShotPath()) << "a picture of an earlier run";
  ASSERT_TRUE(game::UIExtension::OpenUIForm(*rig.ui, UIType::ShareUI).has_value());
  rig.Frame(15);
  EXPECT_TRUE(log.Has("no renderer", sl::LogLevel::Warning));
  EXPECT_TRUE(rig.share->Requests().empty());
  EXPECT_FALSE(fs::exists(rig.ShotPath()));  // a stale picture is never offered
  EXPECT_EQ(rig.Form(UIType::ShareUI), nullptr);
}

TEST(ShareComponent, AScreenshotNeverDrawnIsNotShared) {
  ShareRig rig;
  servicestest::LogCapture log;
  rig.WithRenderer();
  ASSERT_TRUE(game::UIExtension::OpenUIForm(*rig.ui, UIType::ShareUI).has_value());
  // Step is called instead of Frame: the renderer exists, but RenderFrame is not called, so the
  // requested picture is not written.
  rig.Step(15);  // frames stepped, none drawn
  EXPECT_TRUE(log.Has("the screenshot was not written", sl::LogLevel::Warning));
  EXPECT_TRUE(rig.share->Requests().empty());
  EXPECT_EQ(rig.Form(UIType::ShareUI), nullptr);
}

TEST(ShareComponent, ResultsAreLoggedByState) {
  struct Case {
    Reply<ShareAnswer> reply;
    const char* logged;
  };
  ShareAnswer cancel;
  cancel.state = sl::sdk::ShareState::Cancel;
  const Case cases[] = {
      {Reply<ShareAnswer>::Fail(3, "network down"), "fail! throwable stack = ; error msg = network down"},
      {Reply<ShareAnswer>::Answer(cancel), "cancel !"},
  };
  // A fresh rig and log capture per case keep one case's text from satisfying the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    ShareRig rig;
    servicestest::LogCapture log;
    // The reply is scripted before the share is started, so that the request finds it.
    rig.share->ShareScript().Set(c.reply);
    game::MainGame::Share()->ShareContent();
    rig.Step(3);
    EXPECT_TRUE(log.Has(c.logged));
  }
}

}  // namespace
