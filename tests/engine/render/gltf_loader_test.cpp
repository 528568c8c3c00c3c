/*
 * Builds small glTF models in memory, writes them to a temporary folder and checks the meshes or
 * the exact error text that LoadGltf returns. QuadDoc makes one valid quad, a test alters its JSON
 * or bytes, and WriteExternal or Write puts it on disk. ExpectLoadedQuad holds the result that the
 * external, base64 and binary forms must share. The malformed cases damage the same quad, so the
 * accessor numbers and byte counts in their messages depend on the order and sizes of the data in
 * QuadDoc.
 */
#include "engine/render/gltf_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/json/checked_json.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Packs three bytes into 24 bits and writes them as four 6-bit letters. A lone last byte 0xFF
// gives the chunk 0xFF0000, whose groups 63 and 48 become "/w", followed by "==". Empty input
// gives an empty string.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    // The third letter carries bits of the second byte and the fourth those of the third, so '='
    // stands in for a letter whose byte is not there.
    out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

// A glTF document under construction: a binary buffer and the JSON that
// describes it.
struct GltfDoc {
  std::vector<std::uint8_t> bin;
  // The arrays exist from the start, even when empty, because Add takes sizes from them and
  // WriteExternal tests whether buffers is empty.
  json doc = {{"asset", {{"version", "2.0"}}},
              {"buffers", json::array()},
              {"bufferViews", json::array()},
              {"accessors", json::array()},
              {"meshes", json::array()}};

  // Appends the values to bin with a buffer view and an accessor of their own, and returns the
  // accessor's index. The caller must keep T and componentType in step, as nothing here compares
  // them: the tests pair 5126 with float, 5123 with uint16 and 5121 with uint8.
  template <class T>
  int Add(const std::vector<T>& values, int componentType, const char* type, bool normalized = false) {
    while (bin.size() % 4 != 0) bin.push_back(0);
    // Taken after the padding, so each view starts on a multiple of four, and the padding bytes
    // belong to no view.
    const std::size_t offset = bin.size();
    const std::size_t bytes = values.size() * sizeof(T);
    bin.resize(offset + bytes);
    std::memcpy(bin.data() + offset, values.data(), bytes);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    // The accessor counts elements, not numbers: 12 floats as VEC3 are 4 elements. A type not
    // named here is counted as having four components.
    const int components = std::string(type) == "SCALAR" ? 1
                           : std::string(type) == "VEC2" ? 2
                           : std::string(type) == "VEC3" ? 3
                                                         : 4;
    // The view was pushed just above, so the last index is its own.
    json accessor = {{"bufferView", doc["bufferViews"].size() - 1},
                     {"componentType", componentType},
                     {"count", values.size() / static_cast<std::size_t>(components)},
                     {"type", type}};
    if (normalized) accessor["normalized"] = true;
    doc["accessors"].push_back(accessor);
    return static_cast<int>(doc["accessors"].size() - 1);
  }

  // Records the size of bin at this moment, so it must come after the last Add. It replaces an
  // earlier buffer entry, and an empty uri leaves the member out, as the binary form needs for its
  // built-in buffer.
  void SetBuffer(const std::string& uri) {
    doc["buffers"] = json::array({{{"byteLength", bin.size()}}});
    if (!uri.empty()) doc["buffers"][0]["uri"] = uri;
  }
};

// A unit quad in glTF's own frame: on z = 0, facing +z, counter-clockwise
// seen from the front; one morph target pushes it 1 along +z.
GltfDoc QuadDoc() {
  // The order of the Add calls fixes the accessor numbers that the malformed cases use: 0
  // positions, 1 normals, 2 uvs, 3 indices, 4 the morph target. The buffers array stays empty, so
  // each test chooses where the bytes live.
  GltfDoc g;
  const int position = g.Add<float>({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 5126, "VEC3");
  const int normal = g.Add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 5126, "VEC3");
  const int uv = g.Add<float>({0, 0, 1, 0, 1, 1, 0, 1}, 5126, "VEC2");
  const int indices = g.Add<std::uint16_t>({0, 1, 2, 0, 2, 3}, 5123, "SCALAR");
  const int bulge = g.Add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 5126, "VEC3");
  // With nlohmann's braces, a list made up of pairs that start with a string becomes an object and
  // other lists become arrays. The extra pair of braces around the primitive and the target is
  // what makes each an array of one object.
  g.doc["meshes"].push_back({{"name", "Quad"},
                             {"extras", {{"targetNames", {"Bulge"}}}},
                             {"primitives",
                              {{{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}}},
                                {"indices", indices},
                                {"targets", {{{"POSITION", bulge}}}}}}}});
  return g;
}

class GltfTest : public ::testing::Test {
protected:
  // The stream is a temporary, so it is flushed and closed at the end of its statement, before the
  // path is handed to the loader.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // The document as quad.gltf beside its buffer quad.bin.
  fs::path WriteExternal(GltfDoc g) {
    // quad.bin is written even when the document names another buffer, so a case such as
    // "../quad.bin" fails because of its path and not because the folder lacks the data.
    Write("quad.bin", g.bin);
    // A buffer entry set by the test is kept. The document is taken by value, so the entry added
    // here does not reach the caller's copy.
    if (g.doc["buffers"].empty()) g.SetBuffer("quad.bin");
    return Write("quad.gltf", g.doc.dump());
  }

  // A failed ASSERT returns from this function only, so a caller that goes on to further checks
  // still runs them.
  static void ExpectLoadedQuad(const GltfResult& result) {
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.meshes.size(), 1u);
    const Mesh& m = result.meshes[0];
    EXPECT_EQ(m.name(), "Quad");
    ASSERT_EQ(m.vertexCount(), 4);
    // x is mirrored into the engine's left-handed frame.
    EXPECT_EQ(m.vertices()[1], Vec3(-1, 0, 0));
    EXPECT_EQ(m.vertices()[2], Vec3(-1, 1, 0));
    EXPECT_EQ(m.normals()[0], Vec3(0, 0, 1));
    // v is flipped so that (0, 0) is the bottom-left of a texture.
    EXPECT_EQ(m.uv()[0], Vec2(0, 1));
    // The third corner has uv (1, 1) in the file, so 1 - v gives (1, 0).
    EXPECT_EQ(m.uv()[2], Vec2(1, 0));
    ASSERT_EQ(m.triangleCount(), 2);
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    // Mirroring x turns each triangle over, so the loader must also swap two corners. Left as 0,
    // 1, 2, the edges (-1, 0, 0) and (-1, 1, 0) have a cross product of -1 along z, against the
    // normal; with two corners swapped it is +1.
    for (std::size_t k = 0; k < t.size(); k += 3) {
      const Vec3 face = glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
      EXPECT_GT(glm::dot(face, m.normals()[t[k]]), 0.0f) << "triangle " << k / 3 << " faces away from its normal";
    }
    ASSERT_EQ(m.blendShapeCount(), 1);
    EXPECT_EQ(m.GetBlendShapeName(0), "Bulge");
    EXPECT_EQ(m.GetBlendShape(0)->deltaVertices[3], Vec3(0, 0, 1));
    // The target moves positions only, so its normal deltas stay empty instead of being filled
    // with zeros.
    EXPECT_TRUE(m.GetBlendShape(0)->deltaNormals.empty());
    EXPECT_TRUE(m.colors().empty());
  }

  engine::testing::TempDir dir_{"gltf"};
};

TEST_F(GltfTest, LoadsAJsonFileWithAnExternalBuffer) { ExpectLoadedQuad(LoadGltf(WriteExternal(QuadDoc()))); }

TEST_F(GltfTest, LoadsEmbeddedBase64Buffers) {
  GltfDoc g = QuadDoc();
  // The quad's buffer is 188 bytes, two more than a multiple of three, so the encoded text ends in
  // one '=' and the padding is tested too.
  g.SetBuffer("data:application/octet-stream;base64," + Base64(g.bin));
  // No quad.bin is written here, so the vertices can come only from the data URI.
  ExpectLoadedQuad(LoadGltf(Write("embedded.gltf", g.doc.dump())));
}

TEST_F(GltfTest, LoadsTheBinaryForm) {
  GltfDoc g = QuadDoc();
  g.SetBuffer("");
  std::string text = g.doc.dump();
  while (text.size() % 4 != 0) text += ' ';
  while (g.bin.size() % 4 != 0) g.bin.push_back(0);
  std::vector<std::uint8_t> glb;
  // Writes the lowest byte first whatever the machine's byte order: 2 becomes 2, 0, 0, 0.
  auto u32 = [&glb](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) glb.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(0x46546C67);
  u32(2);
  // The total covers the 12-byte file header, then an 8-byte header and the contents for each of
  // the two chunks. It is computed after the text is padded, since the padding counts.
  u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + g.bin.size()));
  u32(static_cast<std::uint32_t>(text.size()));
  u32(0x4E4F534A);
  glb.insert(glb.end(), text.begin(), text.end());
  u32(static_cast<std::uint32_t>(g.bin.size()));
  u32(0x004E4942);
  glb.insert(glb.end(), g.bin.begin(), g.bin.end());
  // The form is told by its first bytes, not by the extension.
  ExpectLoadedQuad(LoadGltf(Write("model.gltf", glb)));

  // The header still holds the old total while the file loses 8 bytes. The expected message reads
  // glb.size() after the cut, so the claimed size is that plus 8.
  glb.resize(glb.size() - 8);
  EXPECT_EQ(LoadGltf(Write("cut.glb", glb)).error, "cut.glb: the header claims " + std::to_string(glb.size() + 8) +
                                                       " bytes but the file holds " + std::to_string(glb.size()));
}

TEST_F(GltfTest, PercentEscapesInBufferPathsAreDecoded) {
  GltfDoc g = QuadDoc();
  // %61 is the letter a. The file on disk is quad.bin, so it is found only if the escape is
  // decoded.
  g.SetBuffer("qu%61d.bin");
  ExpectLoadedQuad(LoadGltf(WriteExternal(g)));
}

TEST_F(GltfTest, ABufferLinkedFromOutsideTheModelsFolderIsNotRead) {
  GltfDoc g = QuadDoc();
  const fs::path model = WriteExternal(g);
  // The buffer beside the model is a link to a file elsewhere.
  const fs::path elsewhere = dir_.path().parent_path() / (dir_.path().filename().string() + "-elsewhere.bin");
  fs::rename(dir_ / "quad.bin", elsewhere);
  fs::create_symlink(elsewhere, dir_ / "quad.bin");
  EXPECT_EQ(LoadGltf(model).error, "quad.gltf at /buffers/0/uri: \"quad.bin\" leads out of the model's folder");
  fs::remove(elsewhere);
  // A link that stays inside the folder is followed.
  fs::remove(dir_ / "quad.bin");
  // WriteExternal worked on a copy, so g.bin still holds the bytes the model describes, and the
  // same model file can be loaded again.
  Write("real.bin", g.bin);
  fs::create_symlink(dir_ / "real.bin", dir_ / "quad.bin");
  ExpectLoadedQuad(LoadGltf(model));
}

TEST_F(GltfTest, PrimitivesAreJoinedAndMissingNormalsComputed) {
  GltfDoc g = QuadDoc();
  // A copy of the first primitive, so both use the same position and index accessors. The colours
  // are added to bin before WriteExternal records its length.
  json second = g.doc["meshes"][0]["primitives"][0];
  second["attributes"].erase("NORMAL");
  second["attributes"].erase("TEXCOORD_0");
  second["attributes"]["COLOR_0"] =
      g.Add<std::uint8_t>({255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 51, 0, 0, 255, 51}, 5121, "VEC4", true);
  second.erase("targets");
  g.doc["meshes"][0]["primitives"].push_back(second);
  const GltfResult result = LoadGltf(WriteExternal(g));
  ASSERT_TRUE(result.ok()) << result.error;
  const Mesh& m = result.meshes[0];
  ASSERT_EQ(m.vertexCount(), 8);
  ASSERT_EQ(m.triangleCount(), 4);
  // Entry 6 is the first index of the second primitive. It is 0 in the file and becomes 4, because
  // the first primitive's four vertices come before it.
  EXPECT_EQ(m.triangles()[6], 4u);
  // Computed normals agree with the ones the first primitive gave.
  for (std::size_t i = 4; i < 8; ++i) EXPECT_NEAR(glm::distance(m.normals()[i], Vec3(0, 0, 1)), 0.0f, 1e-6f);
  EXPECT_EQ(m.uv()[5], Vec2(0, 0)) << "a primitive without uvs gets zeros";
  EXPECT_EQ(m.colors()[0], Color(1.0f)) << "a primitive without colours gets white";
  EXPECT_EQ(m.colors()[4], Color(1, 0, 0, 1));
  // Vertex 7 is the last of the second primitive. Its alpha byte 51 is normalized as 51 / 255 =
  // 0.2.
  EXPECT_NEAR(m.colors()[7].a, 0.2f, 1e-6f);
  EXPECT_EQ(m.GetBlendShape(0)->deltaVertices[5], Vec3(0.0f)) << "a primitive without targets does not move";
}

// One way to break the quad, with the message it must give. The message is a function of the
// damaged document, so byte counts can be taken from it instead of being written out.
struct MalformedCase {
  const char* name;
  std::function<void(GltfDoc&)> change;
  std::function<std::string(const GltfDoc&)> error;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

std::string Fixed(const char* text, const GltfDoc&) { return text; }
// A macro, so that the text sits inside a lambda that captures nothing and still fits the error
// member's signature.
#define FIXED(text) [](const GltfDoc& g) { return Fixed(text, g); }

// Numbers in the messages follow from the quad. Five VEC3 floats need 60 bytes but view 0 has 48.
// Cutting accessor 0 to 3 vertices makes the last index, 3 at position 5, too large. That same cut
// also leaves more normals than positions, so the case fixes the order of checks as well: indices
// are judged before the normal count.
const MalformedCase kMalformed[] = {
    {"WrongVersion", [](GltfDoc& g) { g.doc["asset"]["version"] = "1.0"; },
     FIXED("quad.gltf at /asset/version: expected a 2.x version, found \"1.0\"")},
    {"NoAsset", [](GltfDoc& g) { g.doc.erase("asset"); }, FIXED("quad.gltf: missing \"asset\"")},
    {"RequiredExtension", [](GltfDoc& g) { g.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
     FIXED("quad.gltf at /extensionsRequired/0: extension \"KHR_draco_mesh_compression\" is required but not "
           "supported")},
    {"NoMeshesMember", [](GltfDoc& g) { g.doc.erase("meshes"); }, FIXED("quad.gltf: missing \"meshes\"")},
    {"NoMeshes", [](GltfDoc& g) { g.doc["meshes"] = json::array(); },
     FIXED("quad.gltf at /meshes: the file has no meshes")},
    {"AccessorBeyondItsView", [](GltfDoc& g) { g.doc["accessors"][0]["count"] = 5; },
     FIXED("quad.gltf at /accessors/0: 5 elements at offset 0 reach beyond buffer view 0 (48 bytes)")},
    {"NegativeCount", [](GltfDoc& g) { g.doc["accessors"][0]["count"] = -1; },
     FIXED("quad.gltf at /accessors/0/count: expected an unsigned integer, found number -1")},
    {"UnknownComponentType", [](GltfDoc& g) { g.doc["accessors"][0]["componentType"] = 9999; },
     FIXED("quad.gltf at /accessors/0/componentType: unknown component type 9999")},
    {"MissingView", [](GltfDoc& g) { g.doc["accessors"][0]["bufferView"] = 99; },
     FIXED("quad.gltf at /accessors/0/bufferView: bufferViews 99 does not exist (5 in the file)")},
    {"ViewBeyondItsBuffer", [](GltfDoc& g) { g.doc["bufferViews"][0]["byteLength"] = 1000; },
     [](const GltfDoc& g) {
       return "quad.gltf at /bufferViews/0: the view (1000 bytes at 0) reaches beyond buffer 0 (" +
              std::to_string(g.bin.size()) + " bytes)";
     }},
    {"BufferShorterThanClaimed",
     [](GltfDoc& g) {
       // SetBuffer comes first because it writes byteLength itself. With an entry present,
       // WriteExternal leaves the false length of 192 for 188 bytes alone.
       g.SetBuffer("quad.bin");
       g.doc["buffers"][0]["byteLength"] = g.bin.size() + 4;
     },
     [](const GltfDoc& g) {
       return "quad.gltf at /buffers/0/byteLength: the buffer claims " + std::to_string(g.bin.size() + 4) +
              " bytes but \"quad.bin\" holds " + std::to_string(g.bin.size());
     }},
    {"MissingBufferFile", [](GltfDoc& g) { g.SetBuffer("missing.bin"); },
     FIXED("quad.gltf at /buffers/0/uri: cannot read \"missing.bin\"")},
    // A name longer than the file system takes is refused, not thrown.
    {"BufferNameTooLong", [](GltfDoc& g) { g.SetBuffer(std::string(300, 'b')); },
     [](const GltfDoc&) { return "quad.gltf at /buffers/0/uri: cannot read \"" + std::string(300, 'b') + "\""; }},
    {"PathOutsideTheFolder", [](GltfDoc& g) { g.SetBuffer("../quad.bin"); },
     FIXED("quad.gltf at /buffers/0/uri: \"../quad.bin\" reaches outside the model's folder")},
    {"AbsolutePath", [](GltfDoc& g) { g.SetBuffer("/etc/passwd"); },
     FIXED("quad.gltf at /buffers/0/uri: \"/etc/passwd\" is neither a data URI nor a relative file path")},
    {"RemoteUri", [](GltfDoc& g) { g.SetBuffer("https://example.com/quad.bin"); },
     FIXED("quad.gltf at /buffers/0/uri: \"https://example.com/quad.bin\" is neither a data URI nor a relative "
           "file path")},
    {"BrokenBase64", [](GltfDoc& g) { g.SetBuffer("data:application/octet-stream;base64,@@@@"); },
     FIXED("quad.gltf at /buffers/0/uri: the data URI is not valid base64")},
    {"DataUriWithoutBase64", [](GltfDoc& g) { g.SetBuffer("data:text/plain,hello"); },
     FIXED("quad.gltf at /buffers/0/uri: expected a base64 data URI")},
    {"NotTriangles", [](GltfDoc& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 1; },
     FIXED("quad.gltf at /meshes/0/primitives/0/mode: only triangle lists (mode 4) are supported, found 1")},
    {"Sparse", [](GltfDoc& g) { g.doc["accessors"][0]["sparse"] = json::object(); },
     FIXED("quad.gltf at /accessors/0/sparse: sparse accessors are not supported")},
    {"FlatPositions", [](GltfDoc& g) { g.doc["accessors"][0]["type"] = "VEC2"; },
     FIXED("quad.gltf at /meshes/0/primitives/0/attributes/POSITION: accessor 0 must hold VEC3 float positions")},
    {"NoPositions", [](GltfDoc& g) { g.doc["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
     FIXED("quad.gltf at /meshes/0/primitives/0/attributes: missing \"POSITION\"")},
    {"IndexOutOfRange", [](GltfDoc& g) { g.doc["accessors"][0]["count"] = 3; },
     FIXED("quad.gltf at /meshes/0/primitives/0/indices: index 3 (at 5) is out of range for 3 vertices")},
    {"PartialTriangle", [](GltfDoc& g) { g.doc["accessors"][3]["count"] = 5; },
     FIXED("quad.gltf at /meshes/0/primitives/0/indices: 5 indices do not make whole triangles")},
    {"FloatIndices", [](GltfDoc& g) { g.doc["meshes"][0]["primitives"][0]["indices"] = 2; },
     FIXED("quad.gltf at /meshes/0/primitives/0/indices: accessor 2 must hold unsigned SCALAR indices")},
    {"NormalCountMismatch", [](GltfDoc& g) { g.doc["accessors"][1]["count"] = 3; },
     FIXED("quad.gltf at /meshes/0/primitives/0/attributes/NORMAL: 3 elements where POSITION has 4")},
    {"PrimitiveNotAnObject", [](GltfDoc& g) { g.doc["meshes"][0]["primitives"][0] = 7; },
     FIXED("quad.gltf at /meshes/0/primitives/0: expected an object, found number 7")},
};

class GltfMalformedTest : public GltfTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(GltfMalformedTest, IsRefusedWithTheFilePointerAndFault) {
  GltfDoc g = QuadDoc();
  // The change is made before the file is written, and the expected error is later built from the
  // same g, so both see the same damage.
  GetParam().change(g);
  const GltfResult result = LoadGltf(WriteExternal(g));
  EXPECT_FALSE(result.ok());
  // A refused file yields no meshes at all, not the ones read before the fault.
  EXPECT_TRUE(result.meshes.empty());
  EXPECT_EQ(result.error, GetParam().error(g));
}

// The case name becomes part of the test name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, GltfMalformedTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(GltfTest, UnreadableOrNonJsonFilesAreRefused) {
  EXPECT_EQ(LoadGltf(dir_ / "nothing.gltf").error, "nothing.gltf: cannot be read");
  const GltfResult broken = LoadGltf(Write("broken.gltf", std::string("{\"asset\": ")));
  // Only the start is compared, because the rest is worded by the JSON parser. The text has 10
  // characters, so the missing value is reported at column 11.
  EXPECT_EQ(broken.error.rfind("broken.gltf: JSON syntax error at line 1, column 11: ", 0), 0u) << broken.error;
  EXPECT_EQ(LoadGltf(Write("twice.gltf", std::string(R"({"asset": {"version": "2.0", "version": "2.1"}})"))).error,
            "twice.gltf at /asset/version: duplicate key \"version\"");
  // The filler alone is as long as the limit and the JSON around it adds 13 characters, so the
  // file is just over.
  EXPECT_EQ(LoadGltf(Write("huge.gltf", "{\"asset\": \"" + std::string(kMaxJsonFileBytes, 'x') + "\"}")).error,
            "huge.gltf: the file is larger than 16777216 bytes");
  EXPECT_EQ(LoadGltf(Write("list.gltf", std::string("[1, 2]"))).error,
            "list.gltf: expected an object, found array of 2");
  // Calls the binary reader directly with no bytes at all, so it must refuse input too short to
  // hold a header.
  EXPECT_EQ(LoadGlb({}, dir_, "empty.glb").error, "empty.glb: not a binary glTF file");
}

}  // namespace
}  // namespace engine
