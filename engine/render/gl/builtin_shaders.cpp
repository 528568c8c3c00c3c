/*
 * Holds the GLSL text of the built-in programs and picks among the mesh variants. MeshVariant puts
 * the same version line and defines before both shared mesh stages, so the outputs of one match
 * the inputs of the other; the coat, outline and UI sources are complete as written. MeshShader
 * chooses a variant by lighting and texture, and BuiltinShaders lists the programs. Vertex stages
 * agree on attribute locations: 0 position, 1 normal, 2 uv, 3 colour, leaving out those they do
 * not read.
 */
#include "engine/render/gl/builtin_shaders.h"

#include <array>

namespace engine::gl {
namespace {

// The mesh programs share one source each per stage; the defines after the
// version line pick the variant: LIT (and PER_VERTEX with it), TEXTURED.
//
// Untextured, the fragment's colour is linear in what is interpolated, so the
// vertex stage works it out whole (for per-pixel lighting the normal still
// has to be normalised per pixel, so only the albedo moves).
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform vec4 uColor;
#if !defined(TEXTURED) && (!defined(LIT) || defined(PER_VERTEX))
uniform vec3 uEmission;
#endif
#ifdef LIT
uniform mat3 uNormalMatrix;
#ifdef PER_VERTEX
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#else
out vec3 vNormal;
#endif
#endif
#ifdef TEXTURED
uniform vec4 uMainTexST;
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
  vec4 color = aColor * uColor;
#if defined(LIT) && defined(PER_VERTEX)
  vec3 n = normalize(uNormalMatrix * aNormal);
  color.rgb *= uLightColor * max(dot(n, uToLight), 0.0) + uAmbient;
#elif defined(LIT)
  vNormal = uNormalMatrix * aNormal;
#endif
#ifdef TEXTURED
  vUv = aUv * uMainTexST.xy + uMainTexST.zw;
#elif !defined(LIT) || defined(PER_VERTEX)
  color.rgb += uEmission;
#endif
  vColor = color;
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// Emission is added in exactly one stage. The condition guarding uEmission here is the opposite of
// the one in the vertex stage, so the two must change together, or emission is added twice or not
// at all. With a texture it has to wait for this stage, since adding it earlier would multiply it
// by the texel. Lighting and emission touch only rgb; alpha is the vertex colour's, times the
// texel's when textured.
constexpr std::string_view kMeshFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#if defined(LIT) && !defined(PER_VERTEX)
in vec3 vNormal;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#if defined(TEXTURED) || (defined(LIT) && !defined(PER_VERTEX))
uniform vec3 uEmission;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 color = texture(uMainTex, vUv) * vColor;
#else
  vec4 color = vColor;
#endif
#if defined(LIT) && !defined(PER_VERTEX)
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  color.rgb = color.rgb * (uLightColor * diffuse + uAmbient) + uEmission;
#elif defined(TEXTURED)
  color.rgb += uEmission;
#endif
  fragColor = color;
}
)";

// An animal coat, lit per pixel: the body colour with marks from a pattern
// texture masked by a zone texture; marks darken a light coat and lighten a
// dark one, more so as uBaseRatio grows. The rim glows in uFresnel.
constexpr std::string_view kCoatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor * uColor;
  vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// With uBaseRatio at 1, marks on a white coat fall to 0.15 of its colour and marks on a black one
// rise to 0.75 grey; at 0 the mark equals the base and the pattern disappears. Only the red
// channel of each texture counts, and the clamp keeps a large uShapeAlpha from pushing mix past
// the mark colour. The rim term is 0 where the surface faces the camera and 1 at its silhouette;
// squaring keeps it near the edge, so a dot product of 0.5 gives only 0.25.
constexpr std::string_view kCoatFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexShape;
uniform sampler2D uZoneShape;
uniform float uShapeAlpha;
uniform float uBaseRatio;
uniform vec3 uFresnel;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  float marks = texture(uTexShape, vUv).r * texture(uZoneShape, vUv).r * uShapeAlpha;
  float luminance = dot(base, vec3(0.299, 0.587, 0.114));
  vec3 mark = luminance > 0.35 ? base * (1.0 - 0.85 * uBaseRatio) : mix(base, vec3(1.0), 0.75 * uBaseRatio);
  vec3 albedo = mix(base, mark, clamp(marks, 0.0, 1.0));
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  float rim = pow(1.0 - max(dot(n, normalize(uCameraPosition - vWorld)), 0.0), 2.0);
  fragColor = vec4(albedo * (uLightColor * diffuse + uAmbient) + uFresnel * rim + uEmission, vColor.a);
}
)";

// The push is constant in pixels at every distance: a width of 4 in a viewport 800 wide moves a
// vertex whose normal points right by 4 * 2 / 800 = 0.01 device units, which is 4 pixels. The
// normal is transformed with w = 0 so that the camera's position plays no part. One pointing along
// the viewing axis has no direction on screen, so its vertex stays put rather than dividing by
// zero.
constexpr std::string_view kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelViewProjection;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uOutlineWidth;
uniform vec2 uViewportSize;
void main() {
  vec4 clip = uModelViewProjection * vec4(aPosition, 1.0);
  vec3 worldNormal = uNormalMatrix * aNormal;
  vec2 clipNormal = (uViewProjection * vec4(worldNormal, 0.0)).xy;
  float len = length(clipNormal);
  if (len > 1e-6) {
    // Pixels to normalised device units is 2 / size; times w undoes the divide.
    clip.xy += clipNormal / len * uOutlineWidth * 2.0 / uViewportSize * clip.w;
  }
  gl_Position = clip;
}
)";

constexpr std::string_view kOutlineFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor;
}
)";

constexpr std::string_view kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uMainTex, vUv) * vColor;
}
)";

// A quad without a picture: its colour as it is (the picture's white times
// the colour, without sampling it). Drawn without blending when opaque: over
// anything, an alpha of 1 gives the colour itself.
constexpr std::string_view kUiSolidFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// GLSL ES 3.00 wants the version directive before anything else, so the shared mesh sources carry
// none and the defines follow it here. Each define must end with its own newline, or the next one
// would become part of its text.
ShaderSource MeshVariant(std::string_view name, std::string_view defines) {
  const std::string head = "#version 300 es\n" + std::string(defines);
  return {name, head + std::string(kMeshVertex), head + std::string(kMeshFragment)};
}

const ShaderSource kLitUntexturedShader = MeshVariant("Lit untextured", "#define LIT\n");
const ShaderSource kLitPerVertexShader =
    MeshVariant("Lit per vertex", "#define LIT\n#define PER_VERTEX\n#define TEXTURED\n");
const ShaderSource kLitPerVertexUntexturedShader =
    MeshVariant("Lit per vertex untextured", "#define LIT\n#define PER_VERTEX\n");
// Without defines, the vertex stage finishes the colour, emission included, and the fragment stage
// just passes it on.
const ShaderSource kUnlitUntexturedShader = MeshVariant("Unlit untextured", "");

}  // namespace

const ShaderSource kLitShader = MeshVariant("Lit", "#define LIT\n#define TEXTURED\n");
const ShaderSource kUnlitShader = MeshVariant("Unlit", "#define TEXTURED\n");
const ShaderSource kCoatShader{"Coat", std::string(kCoatVertex), std::string(kCoatFragment)};
const ShaderSource kOutlineShader{"Outline", std::string(kOutlineVertex), std::string(kOutlineFragment)};
const ShaderSource kUiShader{"Ui", std::string(kUiVertex), std::string(kUiFragment)};
// Shares the UI vertex stage although its fragment stage reads no uv; GLSL ES allows a vertex
// output that goes unread.
const ShaderSource kUiSolidShader{"Ui solid", std::string(kUiVertex), std::string(kUiSolidFragment)};

const ShaderSource& MeshShader(MeshLighting lighting, bool textured) {
  switch (lighting) {
    case MeshLighting::PerPixel: return textured ? kLitShader : kLitUntexturedShader;
    case MeshLighting::PerVertex: return textured ? kLitPerVertexShader : kLitPerVertexUntexturedShader;
    case MeshLighting::Unlit: break;
  }
  // Reached by Unlit through the break, and by a value outside the enumerators, so every path
  // returns a program.
  return textured ? kUnlitShader : kUnlitUntexturedShader;
}

std::span<const ShaderSource* const> BuiltinShaders() {
  // The size is written by hand: an entry more than 10 fails to compile, while a size raised
  // without an entry leaves a null pointer at the end. Being static, the array outlives the span
  // handed out.
  static const std::array<const ShaderSource*, 10> all = {&kLitShader,          &kLitUntexturedShader,
                                                          &kLitPerVertexShader, &kLitPerVertexUntexturedShader,
                                                          &kUnlitShader,        &kUnlitUntexturedShader,
                                                          &kOutlineShader,      &kUiShader,
                                                          &kUiSolidShader,      &kCoatShader};
  return all;
}

}  // namespace engine::gl
