#pragma once
// The shaders a material can name. They are built in: a backend knows how
// to draw each one, and content names them by text. Each declares the
// properties it reads and their defaults, which a material reports until it
// sets its own value.
//
//   "Lit"       diffuse lighting: _Color, _MainTex, _EmissionColor (with the
//               keyword "_EMISSION"), _Glossiness, _Metallic
//   "Unlit"     flat colour: _Color, _MainTex
//   "Trail"     trails and lines, unlit, vertex colour times _Color and
//               _MainTex; "_EMISSION" adds _EmissionColor
//   "Outline"   the outline hull: _OutlineColor, _OutlineWidth
//   "Particle"  particles, unlit, vertex colour times _Color and _MainTex
//   "UI"        screen overlays, unlit: _Color, _MainTex
//   "Coat"      a lit animal coat: _Color with a pattern texture (_TexShape,
//               white where the marks are) masked by a zone texture
//               (_ZoneShape, white where they may show) at _ShapeAlpha;
//               _BaseRatio sets how far the marks stand out from the colour,
//               and _FresnelColor glows at the rim; _DetailColor is kept
//               for the coat's details

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class ShaderPropertyType { Colour, Float, Texture };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  // Colours use all four; floats use x. Textures default to none.
  Vec4 defaultValue{0.0f};
};

class Shader {
public:
  // nullptr when no built-in shader has the name.
  static const Shader* Find(std::string_view name);
  static std::span<const Shader* const> All();

  const std::string& name() const { return name_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  // nullptr when the shader does not declare it.
  const ShaderProperty* FindProperty(std::string_view name) const;

  Shader(std::string name, std::vector<ShaderProperty> properties)
      : name_(std::move(name)), properties_(std::move(properties)) {}

private:
  std::string name_;
  std::vector<ShaderProperty> properties_;
};

}  // namespace engine
