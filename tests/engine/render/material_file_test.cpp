/*
 * Tests reading a material from JSON text: one test reads a value under each top-level key back
 * through the material's getters, the other feeds in bad texts and compares the errors.
 * ParseMaterial finds textures through a callback, so a stand-alone texture object is enough. A
 * failure returns null and fills the error with the file name, the place in the JSON and the
 * reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/material_file.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace {

// The tests compare its address, so the material has to hold the pointer the callback returned.
engine::Texture g_stripes(2, 2);

// On an unknown name the callback returns null and writes the reason; the parser puts the file
// name and place in front of it, as the "nope" case shows.
const engine::Texture* Textures(std::string_view name, std::string& error) {
  if (name == "trail/stripes") return &g_stripes;
  error = "no texture \"" + std::string(name) + "\" in textures/";
  return nullptr;
}

TEST(MaterialFile, ReadsShaderColoursFloatsTexturesAndKeywords) {
  std::string error;
  auto m = engine::ParseMaterial(R"({"shader": "Unlit", "colors": {"_Color": [1, 0.5, 0]},
      "floats": {"_Glossiness": 0.25},
      "textures": {"_MainTex": {"texture": "trail/stripes", "scale": [4, 1], "offset": [0.5, 0]}},
      "keywords": ["_EMISSION"]})",
                                 "skin.json", Textures, error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(&m->shader(), engine::Shader::Find("Unlit"));
  // The file gives three components, so alpha is filled in as 1.
  EXPECT_EQ(m->color(), engine::Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(m->mainTexture(), &g_stripes);
  EXPECT_EQ(m->mainTextureScale(), engine::Vec2(4, 1));
  EXPECT_EQ(m->mainTextureOffset(), engine::Vec2(0.5f, 0));
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
}

TEST(MaterialFile, RefusesBadFilesWithWhereAndWhat) {
  // Places are written as JSON Pointers, where a slash inside a key becomes ~1: the key a/b is
  // shown as a~1b. An error at the root names no place.
  const std::pair<const char*, const char*> cases[] = {
      {"[1]", "skin.json: expected an object"},
      {R"({"colors": {"_Color": [1, 0, 0], "_Color": [0, 1, 0]}})",
       "skin.json at /colors/_Color: duplicate key \"_Color\""},
      {R"({"floats": {"a/b": "x"}})", "skin.json at /floats/a~1b: expected a number"},
      {R"({"shader": "Glass"})", "skin.json at /shader: no shader \"Glass\""},
      {R"({"colour": {}})",
       "skin.json at /colour: unknown key \"colour\" (keys: shader, colors, floats, textures, keywords)"},
      {R"({"colors": {"_Color": [1, 2]}})", "skin.json at /colors/_Color: expected [r, g, b] or [r, g, b, a]"},
      {R"({"floats": {"_Glossiness": "high"}})", "skin.json at /floats/_Glossiness: expected a number"},
      {R"({"textures": {"_MainTex": {"texture": "nope"}}})",
       "skin.json at /textures/_MainTex/texture: no texture \"nope\" in textures/"},
      {R"({"textures": {"_MainTex": {"tiling": [1, 1]}}})",
       "skin.json at /textures/_MainTex/tiling: unknown key \"tiling\" (keys: texture, scale, offset)"},
      {R"({"keywords": [1]})", "skin.json at /keywords: expected a list of keywords"},
  };
  for (const auto& [json, message] : cases) {
    std::string error;
    EXPECT_EQ(engine::ParseMaterial(json, "skin.json", Textures, error), nullptr) << json;
    EXPECT_EQ(error, message);
  }
  std::string error;
  EXPECT_EQ(engine::ParseMaterial("{", "skin.json", Textures, error), nullptr);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the syntax message open.
  EXPECT_EQ(error.rfind("skin.json: JSON syntax error at line 1, column 2: ", 0), 0u) << error;
}

}  // namespace
