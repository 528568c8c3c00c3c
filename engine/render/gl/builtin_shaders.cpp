#include "engine/render/gl/builtin_shaders.h"

namespace engine::gl {
namespace {

constexpr std::string_view kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uNormalMatrix;
uniform vec4 uMainTexST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv * uMainTexST.xy + uMainTexST.zw;
  vColor = aColor;
  gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -normalize(uLightDirection)), 0.0);
  vec3 lit = albedo.rgb * (uLightColor * diffuse + uAmbient) + uEmission;
  fragColor = vec4(lit, albedo.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
  fragColor = vec4(albedo.rgb + uEmission, albedo.a);
}
)";

constexpr std::string_view kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uNormalMatrix;
uniform float uOutlineWidth;
uniform vec2 uViewportSize;
void main() {
  vec4 clip = uProjection * uView * uModel * vec4(aPosition, 1.0);
  vec3 worldNormal = mat3(uNormalMatrix) * aNormal;
  vec2 clipNormal = (uProjection * uView * vec4(worldNormal, 0.0)).xy;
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

}  // namespace

const ShaderSource kLitShader{"Lit", kMeshVertex, kLitFragment};
const ShaderSource kUnlitShader{"Unlit", kMeshVertex, kUnlitFragment};
const ShaderSource kOutlineShader{"Outline", kOutlineVertex, kOutlineFragment};
const ShaderSource kUiShader{"Ui", kUiVertex, kUiFragment};

}  // namespace engine::gl
