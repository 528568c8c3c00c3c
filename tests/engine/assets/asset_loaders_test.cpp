/*
 * Drives the texture, material and mesh loaders through a content database: a test writes files
 * into a temporary folder, loads that folder with the fixture's registry, then looks assets up by
 * name. The name is the file's path under its kind's folder without the extension, as in
 * "trail/stripes". A bad asset file does not make the database's Load fail; its lookup returns
 * null and the reason goes to the headless world's log. Several checks count log messages or read
 * them by index, so the order of lookups and the calls to Clear matter.
 */
#include "engine/assets/asset_loaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/registry.h"
#include "engine/platform/image_codec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"

namespace {

// One pixel of one colour, as a PNG file's bytes.
std::string OnePixelPng(engine::Rgba8 colour) {
  engine::Texture texture(1, 1);
  texture.SetPixel(0, 0, colour);
  const std::vector<std::uint8_t> png = engine::EncodePng(texture);
  // Building the string from a pair of iterators keeps the zero bytes inside the PNG; a
  // constructor from a C string would stop at the first one.
  return std::string(png.begin(), png.end());
}

// Holds what the tests share. The databases are locals of the tests, so they are gone before the
// registry and the content folder are destroyed.
class AssetLoaders : public ::testing::Test {
protected:
  void SetUp() override {
    // The first argument is the kind's name as messages print it, the second its folder under the
    // content root; the loader is used for files with the listed extensions.
    registry.Asset<engine::Texture>("Texture", "textures", engine::LoadTextureAsset, {".png", ".jpg", ".jpeg"});
    registry.Asset<engine::Material>("Material", "materials", engine::LoadMaterialAsset, {".json"});
    registry.Asset<engine::Mesh>("Mesh", "models", engine::LoadMeshAsset, {".gltf", ".glb", ".primitive"});
  }

  // No database is handed this world, yet its log is where their refusals arrive, so it has to
  // exist while content is loaded and read.
  engine::testing::HeadlessWorld w;
  engine::testing::TempDir content{"content"};
  engine::Registry registry;
};

TEST_F(AssetLoaders, MaterialTexturesBelongToTheirDatabase) {
  const engine::Rgba8 red{255, 0, 0, 255};
  const engine::Rgba8 blue{0, 0, 255, 255};
  content.Write("textures/trail/stripes.png", OnePixelPng(red));
  content.Write("materials/trail.json",
                R"({"shader": "Unlit", "textures": {"_MainTex": {"texture": "trail/stripes"}}})");

  engine::ContentDatabase first(registry);
  ASSERT_TRUE(first.Load(content.path())) << first.error().Text();
  const engine::Material* material = first.Find<engine::Material>("trail");
  ASSERT_NE(material, nullptr);
  // Comparing pointers shows that the material refers to the database's own texture, not to a
  // second copy of it.
  EXPECT_EQ(material->mainTexture(), first.Find<engine::Texture>("trail/stripes"));
  EXPECT_EQ(material->mainTexture()->GetPixel(0, 0), red);

  // The first database's picture was already read above. Pixels are decoded from the file on first
  // read, so without that read the last check would find the blue bytes.
  content.Write("textures/trail/stripes.png", OnePixelPng(blue));
  engine::ContentDatabase second(registry);
  ASSERT_TRUE(second.Load(content.path())) << second.error().Text();
  const engine::Material* reloaded = second.Find<engine::Material>("trail");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->mainTexture()->GetPixel(0, 0), blue);
  EXPECT_EQ(material->mainTexture()->GetPixel(0, 0), red) << "the first database keeps its own picture";
}

TEST_F(AssetLoaders, PicturesAreCheckedAtLoadAndDecodedWhenFirstRead) {
  const engine::Rgba8 red{255, 0, 0, 255};
  content.Write("textures/red.png", OnePixelPng(red));
  content.Write("textures/gone.png", OnePixelPng(red));
  // A whole header, damaged pixel data: only a decode can tell.
  std::string damaged = OnePixelPng(red);
  // XOR with a non-zero value is certain to change the byte, whatever the encoder wrote there.
  // Counting from the end leaves the header at the front whole.
  damaged[damaged.size() - 20] = static_cast<char>(damaged[damaged.size() - 20] ^ 0x5A);
  content.Write("textures/damaged.png", damaged);
  engine::ContentDatabase db(registry);
  ASSERT_TRUE(db.Load(content.path())) << db.error().Text();

  // The damaged picture is turned away at load, as a file that is no picture is.
  EXPECT_EQ(db.Find<engine::Texture>("damaged"), nullptr);
  // A count of one also shows that the two sound pictures were taken in without a message.
  ASSERT_EQ(w.log().messages().size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(w.log().messages()[0].rfind("Texture \"damaged\" couldn't be loaded: ", 0), 0u) << w.log().messages()[0];
  EXPECT_NE(w.log().messages()[0].find("invalid PNG data"), std::string::npos) << w.log().messages()[0];
  w.log().Clear();

  const auto* picture = db.Find<engine::Texture>("red");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 1);
  // This must come before the first GetPixel, which decodes the pixels. The width above was known
  // without them.
  EXPECT_FALSE(picture->holdsPixels()) << "nothing read it yet";
  EXPECT_EQ(picture->GetPixel(0, 0), red);
  picture->ReleaseCpuCopy();
  EXPECT_FALSE(picture->holdsPixels());
  EXPECT_EQ(picture->GetPixel(0, 0), red) << "decoded again from its file";

  // A file that goes after the start leaves its picture black, and says so once.
  const auto* gone = db.Find<engine::Texture>("gone");
  ASSERT_NE(gone, nullptr);
  // Removed after the lookup has accepted the picture but before its pixels are read, so the
  // failure can only show at the first GetPixel.
  std::filesystem::remove(content.path() / "textures" / "gone.png");
  EXPECT_TRUE(w.log().messages().empty());
  EXPECT_EQ(gone->GetPixel(0, 0), engine::Rgba8{}) << "black, as a new texture";
  // The second read gives black again and must not log again; the count of one below depends on
  // it.
  EXPECT_EQ(gone->GetPixel(0, 0), engine::Rgba8{});
  ASSERT_EQ(w.log().messages().size(), 1u);
  const std::string expected = "Texture \"gone\": " + (content.path() / "textures" / "gone.png").string();
  EXPECT_EQ(w.log().messages()[0].rfind(expected, 0), 0u) << w.log().messages()[0];
}

// Covers a material naming a texture that does not exist, one whose texture path climbs out of its
// folder, a file that is no picture, and an unknown shape name.
TEST_F(AssetLoaders, RefuseFilesTheyCannotRead) {
  content.Write("materials/lost.json", R"({"textures": {"_MainTex": {"texture": "nowhere"}}})");
  content.Write("materials/escape.json", R"({"textures": {"_MainTex": {"texture": "../secrets"}}})");
  content.Write("textures/garbage.png", "not a picture");
  content.Write("models/blob.primitive", "Blob\n");
  content.Write("models/ball.primitive", "Sphere\n");
  engine::ContentDatabase db(registry);
  ASSERT_TRUE(db.Load(content.path())) << db.error().Text();
  // Cleared after Load, so the four messages counted below come from the lookups. They are checked
  // by index and follow the order of the Find calls; the missing textures add no messages of their
  // own.
  w.log().Clear();

  EXPECT_EQ(db.Find<engine::Material>("lost"), nullptr);
  EXPECT_EQ(db.Find<engine::Material>("escape"), nullptr);
  EXPECT_EQ(db.Find<engine::Texture>("garbage"), nullptr);
  EXPECT_EQ(db.Find<engine::Mesh>("blob"), nullptr);
  ASSERT_EQ(w.log().messages().size(), 4u);
  EXPECT_EQ(w.log().messages()[0],
            "Material \"lost\" couldn't be loaded: lost.json at /textures/_MainTex/texture: "
            "no Texture \"nowhere\" in textures/");
  EXPECT_EQ(w.log().messages()[1],
            "Material \"escape\" couldn't be loaded: escape.json at /textures/_MainTex/texture: "
            "asset name \"../secrets\" must be a relative path inside textures/");
  EXPECT_EQ(w.log().messages()[2].rfind("Texture \"garbage\" couldn't be loaded: ", 0), 0u) << w.log().messages()[2];
  EXPECT_EQ(w.log().messages()[3],
            "Mesh \"blob\" couldn't be loaded: \"Blob\" is not a built-in shape "
            "(Sphere, Capsule, Cylinder, Cube, Plane, Quad)");

  // A good file beside the refused ones still loads, and the line break after the shape's name
  // does not count as part of it.
  const engine::Mesh* ball = db.Find<engine::Mesh>("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_GT(ball->vertexCount(), 0);
}

}  // namespace
