#pragma once
// GLSL ES 3.00 sources of the programs the backend draws with. Material
// shaders (engine/render/shader.h) map onto them: "Lit" onto Lit, the
// others onto Unlit (material_binding.h); Outline draws Outline components
// and Ui the canvases.
//
// Uniforms shared by all: uModel, uView, uProjection (mat4), uColor (vec4),
// uMainTex (sampler2D) with uMainTexST (scale xy, offset zw).
//   Lit      + uNormalMatrix (mat4, inverse transpose of uModel), uLightDirection
//              (the way the light travels, world space), uLightColor, uAmbient,
//              uEmission (rgb added after lighting).
//   Unlit    texture * colour * vertex colour, plus uEmission.
//   Outline  the mesh pushed out along its normals by uOutlineWidth pixels in
//              clip space (uViewportSize in pixels), in uColor.
//   Ui       screen pixels to clip space through uProjection; texture * vertex colour.

#include <string_view>

namespace engine::gl {

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

extern const ShaderSource kLitShader;
extern const ShaderSource kUnlitShader;
extern const ShaderSource kOutlineShader;
extern const ShaderSource kUiShader;

}  // namespace engine::gl
