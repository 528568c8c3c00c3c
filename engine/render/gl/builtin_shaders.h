#pragma once
// GLSL ES 3.00 sources of the programs the backend draws with. Material
// shaders (engine/render/shader.h) map onto the mesh programs: "Lit" onto a
// lit one, "Coat" onto its own, the others onto an unlit one
// (material_binding.h); Outline draws Outline components and Ui the canvases.
//
// The mesh programs come in variants of one source, chosen per draw: lit per
// pixel, lit per vertex (for a mesh of flat faces, whose triangles each have
// one normal at all three corners: the light is then the same across each
// face, so lighting the corners gives the picture lighting every pixel
// would) and unlit, each with and without the
// main texture (a material without one skips the fetch of white).
//
// What is the same for a whole draw is worked out on the CPU:
//   every mesh program  uModelViewProjection (mat4), uColor (vec4, multiplied
//                       into the vertex colour), uEmission (rgb added last);
//                       textured: uMainTex (sampler2D), uMainTexST (scale xy,
//                       offset zw).
//   lit                 + uNormalMatrix (mat3, the cofactor matrix of the
//                       model's upper 3 x 3), uToLight (unit vector, world
//                       space, towards the light), uLightColor, uAmbient.
//   Outline  the mesh pushed out along its normals by uOutlineWidth pixels in
//            clip space (uViewportSize in pixels), in uColor; uModelViewProjection
//            (the very matrix the mesh was drawn with, so the mask meets its
//            depth exactly), uViewProjection, uNormalMatrix (mat3).
//   Coat     lit per pixel like "lit" plus uModel (mat4), uCameraPosition,
//            uTexShape and uZoneShape (sampler2D, units 1 and 2), uShapeAlpha,
//            uBaseRatio and uFresnel (rgb).
//   Ui       screen pixels to clip space through uProjection; texture * vertex colour.

#include <span>

#include "engine/render/gl/shader_program.h"

namespace engine::gl {

enum class MeshLighting { PerPixel, PerVertex, Unlit };

extern const ShaderSource kLitShader;
extern const ShaderSource kUnlitShader;
extern const ShaderSource kCoatShader;
extern const ShaderSource kOutlineShader;
extern const ShaderSource kUiShader;
extern const ShaderSource kUiSolidShader;

// The mesh program's source for a lighting and whether a texture is read.
const ShaderSource& MeshShader(MeshLighting lighting, bool textured);

// Every built-in program, each once, in a fixed order.
std::span<const ShaderSource* const> BuiltinShaders();

}  // namespace engine::gl
