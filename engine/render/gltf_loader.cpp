/*
 * Reads the meshes of a glTF 2.x file, text or binary, into engine Mesh objects. LoadGltf picks
 * the form by the first four bytes; LoadGlb splits the container into its JSON and binary chunk;
 * both forms end in ReadDocument, which parses the JSON and runs a GltfReader over it. The reader
 * follows each mesh's primitives to accessors, from there to buffer views and buffers, and checks
 * every index, size and offset before touching bytes. A problem inside the reader is thrown as a
 * Failure carrying a JSON pointer, and ReadDocument turns it into the result's error text.
 * Geometry is mirrored in x on the way in, with the triangle winding swapped to match.
 */
#include "engine/render/gltf_loader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/file_paths.h"
#include "engine/json/checked_json.h"
#include "engine/json/json_value_text.h"
#include "engine/render/base64.h"
#include "engine/render/json_errors.h"

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Model files are assets made by tools; anything larger is a mistake.
constexpr std::uintmax_t kMaxModelFileBytes = 512u * 1024u * 1024u;

// These are the four bytes as a little-endian number: 0x67 'g', 0x6C 'l', 0x54 'T', 0x46 'F',
// lowest byte first. The chunk types below read the same way.
constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;

// glTF reuses GL's type codes. 5124, GL's signed int, is not a glTF component type and is left
// out, so ComponentSize gives 0 for it.
constexpr int kByte = 5120, kUnsignedByte = 5121, kShort = 5122, kUnsignedShort = 5123, kUnsignedInt = 5125,
              kFloat = 5126;

using json_errors::Failure;

// Bytes per component; 0 marks a code that is not known, which ReadAccessor reports.
int ComponentSize(int componentType) {
  switch (componentType) {
    case kByte:
    case kUnsignedByte: return 1;
    case kShort:
    case kUnsignedShort: return 2;
    case kUnsignedInt:
    case kFloat: return 4;
    default: return 0;
  }
}

// Values per element; 0 marks an unknown type. MAT2 and VEC4 both give 4, so a caller that cares
// about the difference has to look at the type's name, as FloatAttribute does.
int ComponentsOf(std::string_view type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4") return 4;
  if (type == "MAT2") return 4;
  if (type == "MAT3") return 9;
  if (type == "MAT4") return 16;
  return 0;
}

// Undoes %XX escapes in one pass: "a%20b" gives 2 * 16 + 0 = 32, a space. A decoded '%' is not
// decoded again, so "%2541" becomes "%41". `ok` tells a broken escape from text that is simply
// empty.
std::string PercentDecode(std::string_view text, bool& ok) {
  std::string out;
  ok = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Both digits must exist. In "a%2" the '%' is at 1 and 1 + 2 reaches the size of 3, so the
    // escape is cut short and refused.
    if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0) {
      ok = false;
      return {};
    }
    out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
    i += 2;
  }
  return out;
}

// Whole numbers of an accessor, read as 32-bit unsigned values, or floats
// with the normalisation of glTF applied.
struct AccessorData {
  int components = 0;
  std::size_t count = 0;
  // ReadAccessor fills `floats` for float or normalised data and `integers` for plain whole
  // numbers, count * components values in element order. An accessor without a buffer view fills
  // both with zeros.
  std::vector<float> floats;
  std::vector<std::uint32_t> integers;
};

// Walks one parsed document and builds its meshes. It keeps references to the JSON root and the
// binary chunk, so both must outlive it. Buffers are loaded when an accessor first needs them and
// kept for later ones.
class GltfReader {
public:
  GltfReader(std::string file, fs::path baseDir, const json& root, const std::vector<std::uint8_t>* glbBin)
      : file_(std::move(file)), baseDir_(std::move(baseDir)), root_(root), glbBin_(glbBin) {}

  std::vector<Mesh> Read() {
    CheckAsset();
    const json& meshes = Array(root_, "meshes", "", true);
    // An empty array counts as a failure, so a successful read yields at least one mesh.
    if (meshes.empty()) Fail("/meshes", "the file has no meshes");
    std::vector<Mesh> out;
    for (std::size_t i = 0; i < meshes.size(); ++i) out.push_back(ReadMesh(meshes[i], i));
    return out;
  }

  // Leaves the whole read by exception; no half-built mesh gets out. `pointer` names the place in
  // the JSON, and an empty one stands for the document's root.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    throw Failure{JsonError{file_, pointer, what}.Text()};
  }

private:
  const json& Object(const json& parent, std::string_view key, const std::string& pointer) const {
    // at() throws nlohmann's own exception for a missing key, so callers test with contains()
    // first to give a clearer message.
    const json& value = parent.at(std::string(key));
    if (!value.is_object()) Fail(PointerStep(pointer, key), "expected an object, found " + DescribeJsonValue(value));
    return value;
  }

  // An empty array when the member is missing and not required.
  const json& Array(const json& parent, std::string_view key, const std::string& pointer, bool required) const {
    // Static because the function returns a reference: a local empty array would be gone by the
    // time the caller looked at it.
    static const json kEmpty = json::array();
    auto it = parent.find(std::string(key));
    if (it == parent.end()) {
      if (required) Fail(pointer, fmt::format("missing \"{}\"", key));
      return kEmpty;
    }
    if (!it->is_array()) Fail(PointerStep(pointer, key), "expected an array, found " + DescribeJsonValue(*it));
    return *it;
  }

  // With `required` set the result holds a value, since a missing member fails first; callers
  // dereference it directly on that ground. The same goes for String.
  std::optional<std::uint64_t> Unsigned(const json& parent, std::string_view key, const std::string& pointer,
                                        bool required) const {
    auto it = parent.find(std::string(key));
    if (it == parent.end()) {
      if (required) Fail(pointer, fmt::format("missing \"{}\"", key));
      return std::nullopt;
    }
    // Accepts a number stored as signed as long as it is not negative. A number written with a
    // fraction, such as 3.0, is a float to the parser and is refused.
    if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<std::int64_t>() >= 0))
      Fail(PointerStep(pointer, key), "expected an unsigned integer, found " + DescribeJsonValue(*it));
    return it->get<std::uint64_t>();
  }

  std::optional<std::string> String(const json& parent, std::string_view key, const std::string& pointer,
                                    bool required) const {
    auto it = parent.find(std::string(key));
    if (it == parent.end()) {
      if (required) Fail(pointer, fmt::format("missing \"{}\"", key));
      return std::nullopt;
    }
    if (!it->is_string()) Fail(PointerStep(pointer, key), "expected a string, found " + DescribeJsonValue(*it));
    return it->get<std::string>();
  }

  // An element of a top-level array by index, failing at `pointer` when the
  // index names nothing.
  const json& Element(std::string_view array, std::uint64_t index, const std::string& pointer) const {
    // A missing top-level array acts as an empty one, so an index into it is reported as not
    // existing, with 0 in the file.
    const json& list = Array(root_, array, "", false);
    if (index >= list.size())
      Fail(pointer, fmt::format("{} {} does not exist ({} in the file)", array, index, list.size()));
    const json& value = list[static_cast<std::size_t>(index)];
    if (!value.is_object())
      Fail(PointerStep(PointerStep("", array), static_cast<std::size_t>(index)),
           "expected an object, found " + DescribeJsonValue(value));
    return value;
  }

  void CheckAsset() const {
    if (!root_.contains("asset")) Fail("", "missing \"asset\"");
    const json& asset = Object(root_, "asset", "");
    const std::string version = *String(asset, "version", "/asset", true);
    // Tests for the prefix "2.": "2.0" and "2.1" pass, "1.0" and "20" do not.
    if (version.rfind("2.", 0) != 0)
      Fail("/asset/version", fmt::format("expected a 2.x version, found \"{}\"", version));
    const json& required = Array(root_, "extensionsRequired", "", false);
    // No extension is implemented here, so one required entry is enough to refuse the file. A list
    // of extensions merely used is not looked at.
    if (!required.empty()) {
      const std::string name = required[0].is_string() ? required[0].get<std::string>() : required[0].dump();
      Fail("/extensionsRequired/0", fmt::format("extension \"{}\" is required but not supported", name));
    }
  }

  // Returns the bytes of a buffer, cut to its declared byteLength. They come from the binary
  // chunk, a base64 data URI or a file beside the model. The reference stays valid while other
  // buffers are added, because a std::map does not move its elements.
  const std::vector<std::uint8_t>& Buffer(std::uint64_t index, const std::string& pointer) {
    if (auto it = buffers_.find(index); it != buffers_.end()) return it->second;
    const json& buffer = Element("buffers", index, pointer);
    const std::string at = PointerStep("/buffers", static_cast<std::size_t>(index));
    const std::uint64_t byteLength = *Unsigned(buffer, "byteLength", at, true);
    std::vector<std::uint8_t> data;
    const auto uri = String(buffer, "uri", at, false);
    if (!uri) {
      // A buffer without a URI means the binary chunk, and glTF allows that for the first buffer
      // only.
      if (!glbBin_ || index != 0) Fail(at, "missing \"uri\"");
      data = *glbBin_;
    } else if (uri->rfind("data:", 0) == 0) {
      const std::size_t comma = uri->find(',');
      // Looks for ";base64" before the comma, in the header, so that the same letters in the
      // payload do not count.
      if (comma == std::string::npos || uri->substr(0, comma).find(";base64") == std::string::npos)
        Fail(PointerStep(at, "uri"), "expected a base64 data URI");
      auto decoded = DecodeBase64(std::string_view(*uri).substr(comma + 1));
      if (!decoded) Fail(PointerStep(at, "uri"), "the data URI is not valid base64");
      data = std::move(*decoded);
    } else {
      data = ReadExternal(*uri, byteLength, PointerStep(at, "uri"));
    }
    if (data.size() < byteLength)
      Fail(PointerStep(at, "byteLength"),
           fmt::format("the buffer claims {} bytes but holds {}", byteLength, data.size()));
    // Drops what lies beyond the declared length, such as the padding of a binary chunk: a 5-byte
    // buffer in an 8-byte chunk is cut to 5. The view checks in ReadAccessor then measure against
    // the declared size.
    data.resize(static_cast<std::size_t>(byteLength));
    return buffers_.emplace(index, std::move(data)).first->second;
  }

  // Reads the first `byteLength` bytes of a file named relative to the model's folder. The name is
  // decoded before it is checked, so an escaped "%2E%2E" is judged as the ".." it stands for.
  std::vector<std::uint8_t> ReadExternal(const std::string& uri, std::uint64_t byteLength, const std::string& at) {
    bool ok = false;
    const std::string decoded = PercentDecode(uri, ok);
    if (!ok) Fail(at, "the URI has a broken percent escape");
    const fs::path relative(decoded);
    // A colon would start a URL scheme or a Windows drive, and a rooted path would make operator/
    // below discard baseDir_.
    if (decoded.empty() || decoded.find(':') != std::string::npos || relative.is_absolute() || relative.has_root_path())
      Fail(at, fmt::format("\"{}\" is neither a data URI nor a relative file path", uri));
    for (const auto& part : relative)
      if (part == "..") Fail(at, fmt::format("\"{}\" reaches outside the model's folder", uri));
    const fs::path path = baseDir_ / relative;
    // A link beside the model may lead anywhere; nothing of such a file is read.
    // A name the file system refuses (too long, say) is a file that cannot be read.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // A missing file passes this line and is reported by file_size below, with the same message.
    if (ec && ec != std::errc::no_such_file_or_directory) Fail(at, fmt::format("cannot read \"{}\"", decoded));
    // A model opened by its bare file name has an empty parent path, hence "." for the current
    // folder.
    if (fs::exists(status) && !RealPathInside(path, RealPath(baseDir_.empty() ? fs::path(".") : baseDir_)))
      Fail(at, fmt::format("\"{}\" leads out of the model's folder", uri));
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) Fail(at, fmt::format("cannot read \"{}\"", decoded));
    // Compared before the vector is made, so a false byteLength cannot ask for more memory than
    // the file's real size. The error belongs to the sibling member: cutting the last step off
    // "/buffers/0/uri" leaves "/buffers/0", to which "byteLength" is added.
    if (size < byteLength)
      Fail(PointerStep(at.substr(0, at.rfind('/')), "byteLength"),
           fmt::format("the buffer claims {} bytes but \"{}\" holds {}", byteLength, decoded, size));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(byteLength));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
      Fail(at, fmt::format("cannot read \"{}\"", decoded));
    return data;
  }

  // Resolves accessor, view and buffer, checks that the last element lies inside the view, and
  // unpacks the components one by one. It also records the component type, normalised flag and
  // type name in accessorKinds_, which callers consult to decide whether the data suits them.
  AccessorData ReadAccessor(std::uint64_t index, const std::string& pointer) {
    const json& accessor = Element("accessors", index, pointer);
    const std::string at = PointerStep("/accessors", static_cast<std::size_t>(index));
    if (accessor.contains("sparse")) Fail(PointerStep(at, "sparse"), "sparse accessors are not supported");

    const std::uint64_t componentType = *Unsigned(accessor, "componentType", at, true);
    // Clamped before the cast to int, since a huge value could otherwise wrap to a valid code:
    // 4294967296 + 5126 would become 5126, a float.
    const int componentSize = ComponentSize(static_cast<int>(std::min<std::uint64_t>(componentType, 99999)));
    if (componentSize == 0)
      Fail(PointerStep(at, "componentType"), fmt::format("unknown component type {}", componentType));
    const std::string type = *String(accessor, "type", at, true);
    const int components = ComponentsOf(type);
    if (components == 0) Fail(PointerStep(at, "type"), fmt::format("unknown accessor type \"{}\"", type));
    const std::uint64_t count = *Unsigned(accessor, "count", at, true);
    // With at least one element, `count - 1` in the range check below cannot wrap around.
    if (count == 0) Fail(PointerStep(at, "count"), "expected at least one element");
    bool normalized = false;
    if (auto it = accessor.find("normalized"); it != accessor.end()) {
      if (!it->is_boolean())
        Fail(PointerStep(at, "normalized"), "expected true or false, found " + DescribeJsonValue(*it));
      normalized = it->get<bool>();
    }

    AccessorData out;
    out.components = components;
    out.count = static_cast<std::size_t>(count);
    const std::uint64_t elementSize =
        static_cast<std::uint64_t>(components) * static_cast<std::uint64_t>(componentSize);
    const std::uint64_t values = count * static_cast<std::uint64_t>(components);

    const auto viewIndex = Unsigned(accessor, "bufferView", at, false);
    if (!viewIndex) {
      // No data: every value is zero. Its size is still bounded by a claim
      // in the file, so refuse absurd counts instead of allocating them.
      if (values > (std::uint64_t{1} << 24)) Fail(PointerStep(at, "count"), "too many elements without a buffer view");
      // Both vectors are filled because it is not known here whether the caller wants indices or
      // attributes.
      out.floats.assign(static_cast<std::size_t>(values), 0.0f);
      out.integers.assign(static_cast<std::size_t>(values), 0u);
      accessorKinds_[index] = {static_cast<int>(componentType), normalized, type};
      return out;
    }

    const json& view = Element("bufferViews", *viewIndex, PointerStep(at, "bufferView"));
    const std::string viewAt = PointerStep("/bufferViews", static_cast<std::size_t>(*viewIndex));
    const std::uint64_t bufferIndex = *Unsigned(view, "buffer", viewAt, true);
    const std::uint64_t viewOffset = Unsigned(view, "byteOffset", viewAt, false).value_or(0);
    const std::uint64_t viewLength = *Unsigned(view, "byteLength", viewAt, true);
    // Without a stride the elements are packed: 12 bytes apart for a VEC3 of floats.
    const std::uint64_t stride = Unsigned(view, "byteStride", viewAt, false).value_or(elementSize);
    // A stride below the element size would make elements overlap. 252 is glTF's upper limit, and
    // the overflow reasoning further down relies on it.
    if (stride < elementSize || stride > 252)
      Fail(PointerStep(viewAt, "byteStride"),
           fmt::format("a stride of {} does not fit elements of {} bytes", stride, elementSize));
    const std::vector<std::uint8_t>& buffer = Buffer(bufferIndex, PointerStep(viewAt, "buffer"));
    // Written as a subtraction after the first test, because viewOffset + viewLength could
    // overflow for large values in the file.
    if (viewOffset > buffer.size() || viewLength > buffer.size() - viewOffset)
      Fail(viewAt, fmt::format("the view ({} bytes at {}) reaches beyond buffer {} ({} bytes)", viewLength, viewOffset,
                               bufferIndex, buffer.size()));
    const std::uint64_t offset = Unsigned(accessor, "byteOffset", at, false).value_or(0);
    // count fits in 2^64 / 252 before it can overflow the product below.
    if (count > std::numeric_limits<std::uint64_t>::max() / 256 || offset > viewLength ||
        stride * (count - 1) + elementSize > viewLength - offset)
      Fail(at, fmt::format("{} elements at offset {} reach beyond buffer view {} ({} bytes)", count, offset, *viewIndex,
                           viewLength));

    const std::uint8_t* base = buffer.data() + viewOffset + offset;
    const bool isFloat = componentType == kFloat;
    if (isFloat || normalized)
      out.floats.resize(static_cast<std::size_t>(values));
    else
      out.integers.resize(static_cast<std::size_t>(values));
    for (std::size_t e = 0; e < out.count; ++e) {
      const std::uint8_t* element = base + e * stride;
      for (int c = 0; c < components; ++c) {
        const std::uint8_t* p = element + c * componentSize;
        const std::size_t slot = e * static_cast<std::size_t>(components) + static_cast<std::size_t>(c);
        if (isFloat) {
          float f = 0.0f;
          // Copied with memcpy since nothing here guarantees that the offset and stride keep the
          // value aligned.
          std::memcpy(&f, p, 4);
          out.floats[slot] = f;
          continue;
        }
        std::int64_t v = 0;
        // The largest value of the component type, which normalisation maps to 1: an unsigned byte
        // of 51 becomes 51 / 255 = 0.2.
        float unit = 1.0f;
        switch (componentType) {
          case kByte:
            v = static_cast<std::int8_t>(p[0]);
            unit = 127.0f;
            break;
          case kUnsignedByte:
            v = p[0];
            unit = 255.0f;
            break;
          case kShort: {
            std::int16_t s = 0;
            std::memcpy(&s, p, 2);
            v = s;
            unit = 32767.0f;
            break;
          }
          case kUnsignedShort: {
            std::uint16_t s = 0;
            std::memcpy(&s, p, 2);
            v = s;
            unit = 65535.0f;
            break;
          }
          // What is left is an unsigned int: unknown codes were refused above and floats have
          // already gone on to the next component.
          default: {
            std::uint32_t s = 0;
            std::memcpy(&s, p, 4);
            v = s;
            unit = 4294967295.0f;
            break;
          }
        }
        if (normalized)
          out.floats[slot] = std::max(static_cast<float>(v) / unit, -1.0f);
        else
          out.integers[slot] = static_cast<std::uint32_t>(std::max<std::int64_t>(v, 0));
      }
    }
    if (!isFloat && !normalized) {
      // Whole numbers stay integers for indices; nothing else reads them.
      out.floats.clear();
    }
    accessorKinds_[index] = {static_cast<int>(componentType), normalized, type};
    return out;
  }

  // What an accessor declared about itself, kept apart from its values because AccessorData no
  // longer shows it.
  struct AccessorKind {
    int componentType = 0;
    bool normalized = false;
    std::string type;
  };

  // Reads a float attribute of one of the given shapes; normalised integers
  // are accepted only where `allowNormalized`.
  AccessorData FloatAttribute(std::uint64_t index, const std::string& pointer, std::initializer_list<int> shapes,
                              bool allowNormalized, std::string_view expected) {
    // Has to come first: it creates the accessorKinds_ entry read on the next line. Past the
    // checks below, `floats` holds every value, since plain integers are turned away.
    AccessorData data = ReadAccessor(index, pointer);
    const AccessorKind& kind = accessorKinds_[index];
    // The component count alone would let a MAT2 pass for a VEC4 colour, hence the look at the
    // type's name.
    const bool shapeOk =
        std::find(shapes.begin(), shapes.end(), data.components) != shapes.end() && kind.type.rfind("MAT", 0) != 0;
    const bool typeOk =
        kind.componentType == kFloat || (allowNormalized && kind.normalized &&
                                         (kind.componentType == kUnsignedByte || kind.componentType == kUnsignedShort));
    if (!shapeOk || !typeOk) Fail(pointer, fmt::format("accessor {} must hold {}", index, expected));
    return data;
  }

  // Expects three components per element. Negating x changes the handedness of the coordinates:
  // (1, 2, 3) becomes (-1, 2, 3). Positions, normals and morph offsets all go through here, so
  // they stay consistent with each other.
  std::vector<Vec3> Vec3s(const AccessorData& data) const {
    std::vector<Vec3> out(data.count);
    for (std::size_t i = 0; i < data.count; ++i)
      out[i] = {-data.floats[i * 3], data.floats[i * 3 + 1], data.floats[i * 3 + 2]};
    return out;
  }

  // Joins all primitives of a glTF mesh into one Mesh with a single vertex and triangle list. Each
  // primitive is read into its own lists and checked, then appended. Every per-vertex list grows
  // by the same n for each primitive, with filler where an attribute is absent, so that one index
  // fits them all.
  Mesh ReadMesh(const json& mesh, std::size_t meshIndex) {
    const std::string at = PointerStep("/meshes", meshIndex);
    if (!mesh.is_object()) Fail(at, "expected an object, found " + DescribeJsonValue(mesh));
    const json& primitives = Array(mesh, "primitives", at, true);
    if (primitives.empty()) Fail(PointerStep(at, "primitives"), "expected at least one primitive");

    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colours;
    std::vector<std::uint32_t> triangles;
    bool anyUv = false, anyColour = false;
    // Unset until a primitive with morph targets turns up; from then on every other primitive must
    // have the same number or none.
    std::optional<std::size_t> targetCount;
    std::vector<std::vector<Vec3>> targetPositions, targetNormals;
    std::vector<bool> targetHasNormals;

    for (std::size_t p = 0; p < primitives.size(); ++p) {
      const std::string pat = PointerStep(PointerStep(at, "primitives"), p);
      const json& primitive = primitives[p];
      if (!primitive.is_object()) Fail(pat, "expected an object, found " + DescribeJsonValue(primitive));
      const std::uint64_t mode = Unsigned(primitive, "mode", pat, false).value_or(4);
      if (mode != 4)
        Fail(PointerStep(pat, "mode"), fmt::format("only triangle lists (mode 4) are supported, found {}", mode));
      if (!primitive.contains("attributes")) Fail(pat, "missing \"attributes\"");
      const json& attributes = Object(primitive, "attributes", pat);
      const std::string aat = PointerStep(pat, "attributes");

      const auto positionIndex = Unsigned(attributes, "POSITION", aat, true);
      const AccessorData position =
          FloatAttribute(*positionIndex, PointerStep(aat, "POSITION"), {3}, false, "VEC3 float positions");
      const std::size_t n = position.count;
      // The number of vertices from earlier primitives, and so the offset for this one's indices.
      // It is taken before anything is appended.
      const std::size_t first = positions.size();
      // Indices are 32-bit, so the joined vertex count has to fit as well.
      if (first + n > std::numeric_limits<std::uint32_t>::max()) Fail(pat, "too many vertices");
      auto sameCount = [&](const AccessorData& data, const std::string& where) {
        if (data.count != n) Fail(where, fmt::format("{} elements where POSITION has {}", data.count, n));
      };

      std::vector<Vec3> primitivePositions = Vec3s(position);
      std::vector<std::uint32_t> local;
      if (const auto indices = Unsigned(primitive, "indices", pat, false)) {
        const std::string iat = PointerStep(pat, "indices");
        AccessorData data = ReadAccessor(*indices, iat);
        const AccessorKind& kind = accessorKinds_[*indices];
        // Signed, float and normalised data are refused, so from here on the values are in
        // `integers`.
        if (data.components != 1 || kind.normalized ||
            (kind.componentType != kUnsignedByte && kind.componentType != kUnsignedShort &&
             kind.componentType != kUnsignedInt))
          Fail(iat, fmt::format("accessor {} must hold unsigned SCALAR indices", *indices));
        local = std::move(data.integers);
      } else {
        // Without indices the vertices are taken in order, three to a triangle.
        local.resize(n);
        for (std::size_t i = 0; i < n; ++i) local[i] = static_cast<std::uint32_t>(i);
      }
      if (local.size() % 3 != 0)
        Fail(primitive.contains("indices") ? PointerStep(pat, "indices") : PointerStep(aat, "POSITION"),
             fmt::format("{} indices do not make whole triangles", local.size()));
      for (std::size_t i = 0; i < local.size(); ++i)
        if (local[i] >= n)
          Fail(PointerStep(pat, "indices"),
               fmt::format("index {} (at {}) is out of range for {} vertices", local[i], i, n));
      // Mirroring x turns the winding around; swapping restores the front.
      for (std::size_t t = 0; t < local.size(); t += 3) std::swap(local[t + 1], local[t + 2]);

      std::vector<Vec3> primitiveNormals;
      if (const auto index = Unsigned(attributes, "NORMAL", aat, false)) {
        const AccessorData data = FloatAttribute(*index, PointerStep(aat, "NORMAL"), {3}, false, "VEC3 float normals");
        sameCount(data, PointerStep(aat, "NORMAL"));
        primitiveNormals = Vec3s(data);
        for (Vec3& normal : primitiveNormals) {
          const float length = glm::length(normal);
          // Rescales to unit length; a normal of nearly zero length has no direction and would
          // divide by about 0, so it points up instead.
          normal = length > 1e-12f ? normal / length : kUp;
        }
      } else {
        // Normals come from the mirrored positions and the swapped triangles, so they need no
        // further flip. A scratch mesh limits the calculation to this primitive.
        Mesh scratch;
        scratch.vertices(primitivePositions);
        scratch.triangles(local);
        scratch.RecalculateNormals();
        primitiveNormals = scratch.normals();
      }

      std::vector<Vec2> primitiveUv;
      if (const auto index = Unsigned(attributes, "TEXCOORD_0", aat, false)) {
        const AccessorData data =
            FloatAttribute(*index, PointerStep(aat, "TEXCOORD_0"), {2}, true, "VEC2 float or normalised unsigned uvs");
        sameCount(data, PointerStep(aat, "TEXCOORD_0"));
        // glTF puts v = 0 at the top of the picture; v is turned over here so that 0 is the
        // bottom, and 0.25 becomes 0.75.
        for (std::size_t i = 0; i < n; ++i) primitiveUv.push_back({data.floats[i * 2], 1.0f - data.floats[i * 2 + 1]});
        anyUv = true;
      }

      std::vector<Color> primitiveColours;
      if (const auto index = Unsigned(attributes, "COLOR_0", aat, false)) {
        const AccessorData data = FloatAttribute(*index, PointerStep(aat, "COLOR_0"), {3, 4}, true,
                                                 "VEC3 or VEC4 float or normalised unsigned colours");
        sameCount(data, PointerStep(aat, "COLOR_0"));
        const std::size_t k = static_cast<std::size_t>(data.components);
        // Three-component colours get an alpha of 1. `k` is the step between elements, 3 or 4.
        for (std::size_t i = 0; i < n; ++i)
          primitiveColours.push_back({data.floats[i * k], data.floats[i * k + 1], data.floats[i * k + 2],
                                      k == 4 ? data.floats[i * k + 3] : 1.0f});
        anyColour = true;
      }

      const json& targets = Array(primitive, "targets", pat, false);
      if (targetCount && *targetCount != targets.size() && !targets.empty())
        Fail(PointerStep(pat, "targets"),
             fmt::format("{} morph targets where an earlier primitive has {}", targets.size(), *targetCount));
      if (!targets.empty() && !targetCount) {
        targetCount = targets.size();
        // Earlier primitives had no targets, so their `first` vertices get zero offsets and stay
        // put when the shape is applied.
        targetPositions.assign(targets.size(), std::vector<Vec3>(first, Vec3(0.0f)));
        targetNormals.assign(targets.size(), std::vector<Vec3>(first, Vec3(0.0f)));
        targetHasNormals.assign(targets.size(), false);
      }
      // Runs over the mesh's targets, not this primitive's: a primitive without targets still adds
      // n zero offsets to each, keeping the lists as long as `positions`.
      for (std::size_t t = 0; t < targetPositions.size(); ++t) {
        std::vector<Vec3> dp(n, Vec3(0.0f)), dn(n, Vec3(0.0f));
        if (t < targets.size()) {
          const std::string tat = PointerStep(PointerStep(pat, "targets"), t);
          const json& target = targets[t];
          if (!target.is_object()) Fail(tat, "expected an object, found " + DescribeJsonValue(target));
          if (const auto index = Unsigned(target, "POSITION", tat, false)) {
            const AccessorData data =
                FloatAttribute(*index, PointerStep(tat, "POSITION"), {3}, false, "VEC3 float position offsets");
            sameCount(data, PointerStep(tat, "POSITION"));
            dp = Vec3s(data);
          }
          if (const auto index = Unsigned(target, "NORMAL", tat, false)) {
            const AccessorData data =
                FloatAttribute(*index, PointerStep(tat, "NORMAL"), {3}, false, "VEC3 float normal offsets");
            sameCount(data, PointerStep(tat, "NORMAL"));
            dn = Vec3s(data);
            // One primitive with normal offsets is enough to keep the target's normals; the others
            // contribute zeros.
            targetHasNormals[t] = true;
          }
        }
        targetPositions[t].insert(targetPositions[t].end(), dp.begin(), dp.end());
        targetNormals[t].insert(targetNormals[t].end(), dn.begin(), dn.end());
      }

      // After a first primitive of 4 vertices, index 2 of the second becomes 4 + 2 = 6.
      for (std::uint32_t index : local) triangles.push_back(static_cast<std::uint32_t>(first) + index);
      positions.insert(positions.end(), primitivePositions.begin(), primitivePositions.end());
      normals.insert(normals.end(), primitiveNormals.begin(), primitiveNormals.end());
      // Fills up a primitive without uvs; one that has them already holds n. Colours are filled
      // with white in the same way.
      primitiveUv.resize(n, Vec2(0.0f));
      uvs.insert(uvs.end(), primitiveUv.begin(), primitiveUv.end());
      primitiveColours.resize(n, Color(1.0f));
      colours.insert(colours.end(), primitiveColours.begin(), primitiveColours.end());
    }

    Mesh out;
    const auto name = String(mesh, "name", at, false);
    out.name(name ? *name : fmt::format("mesh{}", meshIndex));
    out.vertices(std::move(positions));
    out.normals(std::move(normals));
    // Set only if a primitive really had them; otherwise the list is nothing but filler and the
    // mesh goes without.
    if (anyUv) out.uv(std::move(uvs));
    if (anyColour) out.colors(std::move(colours));
    out.triangles(std::move(triangles));

    // glTF has no field of its own for target names; exporters commonly put them in the mesh's
    // extras. A missing list is fine, but an entry that is not a string fails.
    std::vector<std::string> targetNames;
    if (auto extras = mesh.find("extras"); extras != mesh.end() && extras->is_object())
      if (auto names = extras->find("targetNames"); names != extras->end() && names->is_array())
        for (std::size_t i = 0; i < names->size(); ++i) {
          if (!(*names)[i].is_string())
            Fail(PointerStep(PointerStep(PointerStep(at, "extras"), "targetNames"), i),
                 "expected a string, found " + DescribeJsonValue((*names)[i]));
          targetNames.push_back((*names)[i].get<std::string>());
        }
    for (std::size_t t = 0; t < targetPositions.size(); ++t) {
      // Targets beyond the list are named by position, "target2" for the third. Names beyond the
      // targets are ignored.
      std::string shapeName = t < targetNames.size() ? targetNames[t] : fmt::format("target{}", t);
      // Looks among the shapes added so far, so the second of two equal names fails. A generated
      // name can collide with a listed one as well.
      if (shapeName.empty() || out.GetBlendShapeIndex(shapeName) >= 0)
        Fail(PointerStep(PointerStep(at, "extras"), "targetNames"),
             fmt::format("target name \"{}\" is empty or repeated", shapeName));
      out.AddBlendShape(std::move(shapeName), std::move(targetPositions[t]),
                        targetHasNormals[t] ? std::move(targetNormals[t]) : std::vector<Vec3>{});
    }
    return out;
  }

  std::string file_;
  fs::path baseDir_;
  // A reference to the document ReadDocument parsed, which stays alive there until the reader is
  // done.
  const json& root_;
  const std::vector<std::uint8_t>* glbBin_;
  std::map<std::uint64_t, std::vector<std::uint8_t>> buffers_;
  std::map<std::uint64_t, AccessorKind> accessorKinds_;
};

// Shared end of both loaders. On return either `meshes` is filled or `error` is set; `glbBin` is
// null for a text file.
GltfResult ReadDocument(std::string_view text, const fs::path& baseDir, std::string_view fileLabel,
                        const std::vector<std::uint8_t>* glbBin) {
  GltfResult result;
  JsonError fault;
  std::optional<json> parsed = ParseCheckedJson(text, std::string(fileLabel), fault);
  if (!parsed) {
    result.error = fault.Text();
    return result;
  }
  const json& root = *parsed;
  if (!root.is_object()) {
    result.error = JsonError{std::string(fileLabel), "", "expected an object, found " + DescribeJsonValue(root)}.Text();
    return result;
  }
  try {
    GltfReader reader(std::string(fileLabel), baseDir, root, glbBin);
    result.meshes = reader.Read();
  } catch (const Failure& failure) {
    result.error = failure.message;
    result.meshes.clear();
  } catch (const json::exception& e) {
    result.error = JsonError{std::string(fileLabel), "", fmt::format("unreadable value ({})", e.what())}.Text();
    result.meshes.clear();
  }
  return result;
}

// The caller makes sure that four bytes exist at `at`. They may be unaligned, hence memcpy, and
// are taken in the host's byte order, which matches the file on a little-endian machine.
std::uint32_t ReadU32(std::span<const std::byte> data, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, data.data() + at, 4);
  return v;
}

}  // namespace

GltfResult LoadGltfText(std::string_view text, const fs::path& baseDir, std::string_view fileLabel) {
  return ReadDocument(text, baseDir, fileLabel, nullptr);
}

GltfResult LoadGlb(std::span<const std::byte> data, const fs::path& baseDir, std::string_view fileLabel) {
  GltfResult result;
  auto fail = [&](std::string what) {
    result.error = fmt::format("{}: {}", fileLabel, what);
    return result;
  };
  // 20 bytes are the 12-byte header and the 8-byte header of the first chunk. The size is tested
  // first so that the reads after it stay inside the data.
  if (data.size() < 20 || ReadU32(data, 0) != kGlbMagic) return fail("not a binary glTF file");
  if (ReadU32(data, 4) != 2) return fail(fmt::format("binary glTF version {} is not supported", ReadU32(data, 4)));
  const std::size_t length = ReadU32(data, 8);
  // A length below the real size is accepted; bytes after it are ignored.
  if (length > data.size() || length < 20)
    return fail(fmt::format("the header claims {} bytes but the file holds {}", length, data.size()));
  std::string_view jsonText;
  std::optional<std::vector<std::uint8_t>> bin;
  // Chunks start right after the header. Each is a length, a type and that many bytes, so a first
  // chunk of 100 bytes puts the next at 12 + 8 + 100 = 120.
  std::size_t at = 12;
  bool first = true;
  while (at + 8 <= length) {
    const std::size_t chunkLength = ReadU32(data, at);
    const std::uint32_t type = ReadU32(data, at + 4);
    // `at + 8 <= length` holds here, so the subtraction cannot wrap.
    if (chunkLength > length - at - 8) return fail(fmt::format("the chunk at byte {} reaches beyond the file", at));
    const std::byte* body = data.data() + at + 8;
    if (first && type != kChunkJson) return fail("the first chunk is not JSON");
    if (first)
      jsonText = std::string_view(reinterpret_cast<const char*>(body), chunkLength);
    else if (type == kChunkBin && !bin) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(body);
      bin.emplace(bytes, bytes + chunkLength);
    }
    first = false;
    at += 8 + chunkLength;
  }
  if (first) return fail("the file has no JSON chunk");
  // jsonText is a view into `data` and the pointer leads to the local `bin`; both live until
  // ReadDocument returns.
  return ReadDocument(jsonText, baseDir, fileLabel, bin ? &*bin : nullptr);
}

GltfResult LoadGltf(const fs::path& path) {
  // Errors name the file without its folder.
  const std::string label = path.filename().string();
  GltfResult result;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    result.error = fmt::format("{}: cannot be read", label);
    return result;
  }
  // Tested before the vector is allocated, as the whole file is read into memory at once.
  if (size > kMaxModelFileBytes) {
    result.error = fmt::format("{}: {} bytes is larger than a model may be", label, size);
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    result.error = fmt::format("{}: cannot be read", label);
    return result;
  }
  const fs::path baseDir = path.parent_path();
  // The content decides, not the extension: a binary file named .gltf still loads. Files shorter
  // than four bytes go to the text loader, whose parser reports them.
  if (bytes.size() >= 4 && ReadU32(bytes, 0) == kGlbMagic) return LoadGlb(bytes, baseDir, label);
  return LoadGltfText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), baseDir, label);
}

}  // namespace engine
