/*
 * Tests shaders, materials and the way renderers choose a material. A material keeps named values
 * and keywords on top of a shader; a getter gives the value that was set, else the shader's
 * default, else a neutral value. A renderer draws with a shared material until OwnMaterial makes a
 * private copy or AdoptMaterial hands it one, and setting a shared material again drops the copy.
 * The renderer tests follow that switch by comparing addresses and by changing one material and
 * reading another.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

TEST(Shader, BuiltInShadersAreFoundByNameAndDeclareTheirDefaults) {
  for (const char* name : {"Lit", "Unlit", "Trail", "Outline", "Particle", "UI", "Coat"}) {
    const Shader* shader = Shader::Find(name);
    ASSERT_NE(shader, nullptr) << name;
    EXPECT_EQ(shader->name(), name);
  }
  // Names are case-sensitive, and an unknown one gives null.
  EXPECT_EQ(Shader::Find("lit"), nullptr);
  // Must match the list of names above: a new built-in shader changes this count, and only the
  // listed names are looked up.
  EXPECT_EQ(Shader::All().size(), 7u);
  ASSERT_NE(Shader::Find("Outline")->FindProperty("_OutlineWidth"), nullptr);
  // A default is stored as a vector; a float property uses its x.
  EXPECT_FLOAT_EQ(Shader::Find("Coat")->FindProperty("_BaseRatio")->defaultValue.x, 0.5f);
  EXPECT_EQ(Shader::Find("Unlit")->FindProperty("_EmissionColor"), nullptr);
}

TEST(Material, UnsetPropertiesReadTheShadersDefaultsOrZero) {
  const Material m;  // "Lit"
  EXPECT_EQ(m.shader().name(), "Lit");
  EXPECT_EQ(m.color(), Color(1.0f));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
  // The declared default is black with alpha 1, while the undeclared name below gives zero in all
  // four components.
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_Nothing"), Color(0.0f));
  // The default colour is white, so reading its first component would give 1; the type mismatch
  // gives 0 instead.
  EXPECT_FLOAT_EQ(m.GetFloat("_Color"), 0.0f);  // a colour is not a float
  EXPECT_EQ(m.mainTexture(), nullptr);
  // An unset slot has scale 1 and offset 0, which leave texture coordinates unchanged.
  EXPECT_EQ(m.GetTextureScale("_ZoneShape"), Vec2(1.0f));
  EXPECT_EQ(m.GetTextureOffset("_ZoneShape"), Vec2(0.0f));
  // A property the shader declares counts as present even when it was never set on the material.
  EXPECT_TRUE(m.HasProperty("_MainTex"));
  EXPECT_FALSE(m.HasProperty("_BaseRatio"));
}

TEST(Material, NamedValuesAreKeptPerName) {
  Material m(Shader::Find("Unlit"));
  Texture zone(2, 2), shape(4, 4);
  m.SetColor("_DetailColor", {0.1f, 0.2f, 0.3f, 1.0f});
  m.SetFloat("_BaseRatio", 0.75f);
  m.SetInt("_Count", 3);
  m.SetTexture("_ZoneShape", &zone);
  m.SetTexture("_TexShape", &shape);
  m.SetTextureOffset("_ShapeTex", {0.25f, 0.5f});
  // Shorthand for the scale of the "_MainTex" slot, which is read back by name below.
  m.mainTextureScale({1.0f, 0.3f});

  EXPECT_EQ(m.GetColor("_DetailColor"), Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_FLOAT_EQ(m.GetFloat("_BaseRatio"), 0.75f);
  EXPECT_EQ(m.GetInt("_Count"), 3);
  EXPECT_EQ(m.GetTexture("_ZoneShape"), &zone);
  EXPECT_EQ(m.GetTexture("_TexShape"), &shape);
  // Setting only an offset creates the slot but gives it no texture.
  EXPECT_EQ(m.GetTexture("_ShapeTex"), nullptr);
  EXPECT_EQ(m.GetTextureOffset("_ShapeTex"), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1.0f, 0.3f));
  EXPECT_TRUE(m.HasProperty("_BaseRatio"));

  // Clearing a texture keeps its slot's placement.
  m.SetTexture("_ShapeTex", nullptr);
  EXPECT_EQ(m.GetTextureOffset("_ShapeTex"), Vec2(0.25f, 0.5f));
  // The four slots are _ZoneShape, _TexShape, _ShapeTex and _MainTex. Placement alone is enough to
  // make a slot, and clearing a texture does not remove it.
  EXPECT_EQ(m.textures().size(), 4u);
}

TEST(Material, KeywordsSwitchOnAndOff) {
  Material m;
  m.EnableKeyword("_EMISSION");
  // Enabling a keyword twice stores it once, so a single disable turns it off. The list comes back
  // sorted: _ALPHA stands first although it was enabled last.
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_ALPHA");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"_ALPHA", "_EMISSION"}));
  m.DisableKeyword("_EMISSION");
  // Disabling a keyword that is not on does nothing.
  m.DisableKeyword("_NEVER_ON");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"_ALPHA"}));
}

TEST(Material, ACopyIsIndependentAndEveryChangeRaisesTheRevision) {
  Material original;
  original.name("coat");
  original.SetFloat("_BaseRatio", 0.5f);
  Material copy = original;
  // Read after the copy is made, so only the two changes below can raise it.
  const auto before = copy.revision();
  copy.SetFloat("_BaseRatio", 1.0f);
  copy.EnableKeyword("_EMISSION");
  EXPECT_GT(copy.revision(), before);
  EXPECT_FLOAT_EQ(original.GetFloat("_BaseRatio"), 0.5f);
  EXPECT_FALSE(original.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(copy.name(), "coat");
}

class RendererMaterialTest : public ::testing::Test {
protected:
  testing::HeadlessWorld w;
};

TEST_F(RendererMaterialTest, MaterialGivesTheRendererItsOwnCopyAndLeavesTheSharedOneAlone) {
  Material custom(Shader::Find("Trail"));
  custom.name("Light");
  auto& trail = w.Create("Cursor").Attach<TrailRenderer>();
  trail.material(&custom);
  EXPECT_EQ(trail.material(), &custom);

  // The first call copies the shared material, name and shader included, and makes the renderer
  // draw with the copy.
  Material* own = trail.OwnMaterial();
  ASSERT_NE(own, &custom);
  EXPECT_EQ(trail.OwnMaterial(), own) << "later calls give the same copy";
  EXPECT_EQ(trail.material(), own) << "the copy is what is drawn";
  own->EnableKeyword("_EMISSION");
  own->mainTextureScale({1.0f, 0.3f});
  EXPECT_FALSE(custom.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(custom.mainTextureScale(), Vec2(1.0f));
  EXPECT_EQ(own->name(), "Light");

  // Setting a shared material again drops the copy.
  trail.material(&custom);
  EXPECT_EQ(trail.material(), &custom);
  // This call makes a new copy from `custom`, so the keyword set on the dropped copy is gone.
  EXPECT_FALSE(trail.OwnMaterial()->IsKeywordEnabled("_EMISSION"));
}

TEST_F(RendererMaterialTest, WithoutASharedMaterialTheCopyUsesTheRenderersOwnShader) {
  auto& o = w.Create();
  EXPECT_EQ(o.Attach<TrailRenderer>().OwnMaterial()->shader().name(), "Trail");
  EXPECT_EQ(o.Attach<LineRenderer>().OwnMaterial()->shader().name(), "Trail");
  EXPECT_EQ(o.Attach<MeshRenderer>().OwnMaterial()->shader().name(), "Lit");
  EXPECT_EQ(o.Attach<ParticleSystem>().OwnMaterial()->shader().name(), "Particle");
  // material() only reads: with nothing set it gives null and, unlike OwnMaterial, creates
  // nothing.
  EXPECT_EQ(o.Attach<MeshRenderer>().material(), nullptr);
}

TEST_F(RendererMaterialTest, OneOwnMaterialCanDressSeveralRenderers) {
  Material base;
  auto& body = w.Create("Body").Attach<MeshRenderer>();
  auto& head = w.Create("Head").Attach<MeshRenderer>();
  body.material(&base);
  // Copied from the shared material first, so that the colour change below does not reach `base`.
  auto coat = std::make_shared<Material>(*body.material());
  body.AdoptMaterial(coat);
  head.AdoptMaterial(coat);
  coat->color({1, 0, 0, 1});
  // An adopted material counts as the renderer's own, so OwnMaterial returns it without another
  // copy. Copying here would cut the link between body and head.
  EXPECT_EQ(body.OwnMaterial(), coat.get());
  EXPECT_EQ(head.material()->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(base.color(), Color(1.0f));

  // A line can share the trail's own copy safely through its handle.
  auto& trail = w.Create("Trail").Attach<TrailRenderer>();
  auto& line = w.Create("Line").Attach<LineRenderer>();
  trail.OwnMaterial()->EnableKeyword("_EMISSION");
  line.AdoptMaterial(trail.ownedMaterial());
  // The trail goes away at once, along with its hold on the material. The handle adopted by the
  // line keeps the material alive, which a plain pointer would not do.
  w.world().DestroyNow(trail.object());
  EXPECT_TRUE(line.material()->IsKeywordEnabled("_EMISSION"));
}

}  // namespace
}  // namespace engine
