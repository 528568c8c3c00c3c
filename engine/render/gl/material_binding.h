#pragma once
// Picks a material's mesh program and sets its uniforms from the material:
// its colour, main texture with scale and offset, and the emission its
// keywords switch on.

#include "engine/render/gl/builtin_shaders.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/material.h"

namespace engine::gl {

// "Lit" draws lit (per vertex on a mesh of flat faces, `flat`); every other
// built-in shader ("Unlit", "Trail", "Particle", "UI",
// and "Outline" on a mesh of its own) unlit.
MeshLighting LightingFor(const Material& material, bool flat);

// Whether the material reads a main texture; one without draws as if white.
bool IsTextured(const Material& material);

// The program must be in use and be the material's variant. Binds the main
// texture to unit 0 when the program reads one.
void BindMaterial(const ShaderProgram& program, const Material& material, TextureCache& textures);

// Whether the material draws with the coat program.
bool IsCoat(const Material& material);
// The coat program's own textures (units 1 and 2, white when unset) and values.
void BindCoat(const ShaderProgram& program, const Material& material, TextureCache& textures);

// What an object without a material is drawn with: the Lit defaults.
const Material& DefaultMaterial();

}  // namespace engine::gl
