/*
 * Builds a Material from JSON text or from a file on disk. Both entry points parse first, then
 * pass the root value to one shared step, which starts from a default material and lets a Reader
 * fill it key by key. The first problem ends the reading: its place and message go into the
 * caller's error string, and the caller gets null rather than a half-filled material.
 */
#include "engine/render/material_file.h"

#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json/checked_json.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

using nlohmann::json;

// `out` must have room for `max` floats. A shorter array leaves the remaining entries as they
// were, so callers preset their defaults there; a false result may come after some entries were
// already written.
bool ReadNumbers(const json& j, float* out, std::size_t min, std::size_t max) {
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Holds a view and two references, so it must not outlive the arguments it was built from.
class Reader {
public:
  Reader(std::string_view label, const MaterialTextureResolver& textures, std::string& error)
      : label_(label), textures_(textures), error_(error) {}

  // The false result lets a caller report and leave in one statement.
  bool Fail(std::string_view pointer, std::string_view what) {
    error_ = JsonError{std::string(label_), std::string(pointer), std::string(what)}.Text();
    return false;
  }

  bool Read(const json& root, Material& material) {
    if (!root.is_object()) return Fail("", "expected an object");
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = PointerStep("", key);
      const json& value = it.value();
      if (key == "shader") {
        if (!value.is_string()) return Fail(at, "expected a shader name");
        const Shader* shader = Shader::Find(value.get<std::string>());
        if (!shader) return Fail(at, fmt::format("no shader \"{}\"", value.get<std::string>()));
        // nlohmann::json visits object keys in name order, so colours, floats and keywords are
        // already set here. That works because changing the shader keeps them.
        material.shader(shader);
      } else if (key == "colors") {
        if (!value.is_object()) return Fail(at, "expected an object of colours");
        for (auto c = value.begin(); c != value.end(); ++c) {
          // Alpha is preset to 1, so [1, 0.5, 0] becomes the opaque (1, 0.5, 0, 1).
          float rgba[4] = {0, 0, 0, 1};
          if (!ReadNumbers(c.value(), rgba, 3, 4))
            return Fail(PointerStep(at, c.key()), "expected [r, g, b] or [r, g, b, a]");
          material.SetColor(c.key(), Color(rgba[0], rgba[1], rgba[2], rgba[3]));
        }
      } else if (key == "floats") {
        if (!value.is_object()) return Fail(at, "expected an object of numbers");
        for (auto f = value.begin(); f != value.end(); ++f) {
          if (!f.value().is_number()) return Fail(PointerStep(at, f.key()), "expected a number");
          material.SetFloat(f.key(), f.value().get<float>());
        }
      } else if (key == "textures") {
        if (!value.is_object()) return Fail(at, "expected an object of textures");
        for (auto t = value.begin(); t != value.end(); ++t)
          if (!ReadTexture(PointerStep(at, t.key()), t.key(), t.value(), material)) return false;
      } else if (key == "keywords") {
        if (!value.is_array()) return Fail(at, "expected a list of keywords");
        for (const json& k : value) {
          // The error points at the whole list, not at the entry that is not a string.
          if (!k.is_string()) return Fail(at, "expected a list of keywords");
          material.EnableKeyword(k.get<std::string>());
        }
      } else {
        return Fail(at, fmt::format("unknown key \"{}\" (keys: shader, colors, floats, textures, keywords)", key));
      }
    }
    return true;
  }

private:
  // Sets only what the object names, so a slot given just a scale keeps the default offset and no
  // texture.
  bool ReadTexture(const std::string& at, const std::string& slot, const json& j, Material& material) {
    if (!j.is_object()) return Fail(at, "expected {\"texture\": name, \"scale\": [x, y], \"offset\": [x, y]}");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "texture") {
        // A null texture is accepted and skipped; the material is new, so the slot has no picture
        // to clear.
        if (it.value().is_null()) continue;
        if (!it.value().is_string()) return Fail(PointerStep(at, "texture"), "expected a texture name");
        std::string why;
        // An empty resolver finds nothing, so a file that names a texture is then refused. The
        // resolver's own reason is preferred over the general message.
        const Texture* texture = textures_ ? textures_(it.value().get<std::string>(), why) : nullptr;
        if (!texture) return Fail(PointerStep(at, "texture"), why.empty() ? "no such texture" : why);
        material.SetTexture(slot, texture);
      } else if (key == "scale" || key == "offset") {
        float xy[2] = {0, 0};
        if (!ReadNumbers(it.value(), xy, 2, 2)) return Fail(PointerStep(at, key), "expected [x, y]");
        if (key == "scale")
          material.SetTextureScale(slot, Vec2(xy[0], xy[1]));
        else
          material.SetTextureOffset(slot, Vec2(xy[0], xy[1]));
      } else {
        return Fail(PointerStep(at, key), fmt::format("unknown key \"{}\" (keys: texture, scale, offset)", key));
      }
    }
    return true;
  }

  std::string_view label_;
  const MaterialTextureResolver& textures_;
  std::string& error_;
};

// On failure the unique_ptr frees whatever was filled in so far.
std::unique_ptr<Material> ReadMaterial(const json& root, std::string_view fileLabel,
                                       const MaterialTextureResolver& textures, std::string& error) {
  auto material = std::make_unique<Material>();
  if (!Reader(fileLabel, textures, error).Read(root, *material)) return nullptr;
  return material;
}

}  // namespace

// `error` is written only on failure, so test the returned pointer, not the string.
std::unique_ptr<Material> ParseMaterial(std::string_view text, std::string_view fileLabel,
                                        const MaterialTextureResolver& textures, std::string& error) {
  JsonError fault;
  std::optional<json> root = ParseCheckedJson(text, std::string(fileLabel), fault);
  if (!root) {
    error = fault.Text();
    return nullptr;
  }
  return ReadMaterial(*root, fileLabel, textures, error);
}

std::unique_ptr<Material> LoadMaterialFile(const std::filesystem::path& path, const MaterialTextureResolver& textures,
                                           std::string& error) {
  JsonError fault;
  std::optional<json> root = ReadCheckedJson(path, path.filename().string(), fault);
  if (!root) {
    error = fault.Text();
    return nullptr;
  }
  // The temporary label string lives until this statement ends, which covers the Reader's view of
  // it.
  auto material = ReadMaterial(*root, path.filename().string(), textures, error);
  // The name comes from the file name without its extension: stripes.json gives "stripes".
  // ParseMaterial sets no name.
  if (material) material->name(path.stem().string());
  return material;
}

}  // namespace engine
