// UI trees read from object files: the components register by name and sprites load by path.
#include <filesystem>
#include <fstream>

#include "UiTestUtil.h"
#include "engine/core/Paths.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Text.h"
#include "../../support/TestOutput.h"

namespace engine::test {

// Gives each test an assets folder of its own holding a single one-texel green PNG, so that a
// sprite path in the JSON goes through real file loading.
class UiObjectFile : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    root = test_support::OutputPath("ui_objectfile_assets").string();
    std::filesystem::create_directories(root + "/Resources/Pics");
    PixelImage green{1, 1, {0, 255, 0, 255}};
    auto bytes = Png::Encode(green);
    // The stream is a temporary, closed at the end of this statement, so the picture is complete
    // on disk before a test loads it.
    std::ofstream(root + "/Resources/Pics/green.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    oldRoot = Paths::AssetsRoot();
    Paths::SetAssetsRoot(root);
  }
  void TearDown() override {
    Paths::SetAssetsRoot(oldRoot);
    // Sprites are cached by path, so one loaded from this folder must not be found by a later test
    // that has another root.
    SpriteCache::Clear();
    UiFixture::TearDown();
  }
  std::string root, oldRoot;
};

TEST_F(UiObjectFile, CanvasImageAndTextComeFromTheFileAndWriteBack) {
  const char* text = R"({"objects": [
    {"id": 1, "name": "Canvas", "rect": true, "components": [{"type": "Canvas", "fields": {"renderMode": 0}}]},
    {"id": 2, "name": "Fill", "parent": 1, "rect": true,
     "transform": {"sizeDelta": {"x": 600, "y": 600}},
     "components": [
       {"type": "Image", "fields": {"sprite": {"$sprite": "Pics/green.png"}, "type": 3, "fillMethod": 0,
                                    "fillAmount": 0.5, "alphaHitTestMinimumThreshold": 0.1}},
       {"type": "PointerEventRelay"}]},
    {"id": 3, "name": "Label", "parent": 1, "rect": true,
     "components": [{"type": "Text", "fields": {"text": "Hi", "fontSize": 50, "alignment": 4}}]}]})";
  Log::Clear();
  ObjectFileResult r = ObjectFile::LoadText(h.world(), text, "ui.json");
  ASSERT_TRUE(r.ok);
  auto* img = h.Find("Fill")->GetComponent<Image>();
  ASSERT_TRUE(img);
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->path, "Pics/green.png");
  // The file stores enums as numbers: 3 has to arrive as `Filled`, and the label's alignment 4 as
  // `MiddleCenter`.
  EXPECT_EQ(img->type, Image::Type::Filled);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
  EXPECT_TRUE(h.Find("Fill")->GetComponent<PointerEventRelay>());
  EXPECT_EQ(h.Find("Label")->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
  PixelImage f = Frame();
  // The picture is 600 wide and centred, so half filled from the left it covers x from -300 to 0:
  // -150 is green and 150 shows the background.
  EXPECT_TRUE(Near(Probe(f, {-150, 0}), kGreen));
  EXPECT_TRUE(Near(Probe(f, {150, 0}), kBlack)) << "half filled from the left";
  std::string written = ObjectFile::Write(r.roots);
  // The sprite has to be written back as a reference by path, as it was read.
  EXPECT_NE(written.find("\"$sprite\""), std::string::npos);
  EXPECT_NE(written.find("Pics/green.png"), std::string::npos);
}

TEST_F(UiObjectFile, AMissingSpriteIsLoggedAndLeavesThePlainRectangle) {
  const char* text = R"({"objects": [
    {"id": 1, "name": "Canvas", "rect": true, "components": [{"type": "Canvas"}]},
    {"id": 2, "name": "Pic", "parent": 1, "rect": true,
     "components": [{"type": "Image", "fields": {"sprite": {"$sprite": "Pics/nothere.png"}}}]}]})";
  // Emptied first so that the message found below can only come from this load.
  Log::Clear();
  ObjectFileResult r = ObjectFile::LoadText(h.world(), text, "ui.json");
  // A sprite that cannot be found does not fail the load; the image is made without one and draws
  // as a white rectangle.
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(h.Find("Pic")->GetComponent<Image>()->sprite);
  EXPECT_TRUE(Log::Contains("nothere.png"));
  EXPECT_TRUE(Near(Probe(Frame(), {0, 0}), kWhite));
}

}  // namespace engine::test
