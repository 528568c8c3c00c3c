#pragma once
// Sets a program's uniforms from a material: its colour, main texture with
// scale and offset, and the emission its keywords switch on.

#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/material.h"

namespace engine::gl {

enum class ProgramKind { Lit, Unlit };

// "Lit" draws lit; every other built-in shader ("Unlit", "Trail",
// "Particle", "UI", and "Outline" on a mesh of its own) unlit.
ProgramKind ProgramFor(const Shader& shader);

// The program must be in use. Binds the main texture to unit 0 (white when
// the material has none).
void BindMaterial(const ShaderProgram& program, const Material& material, TextureCache& textures);

// What an object without a material is drawn with: the Lit defaults.
const Material& DefaultMaterial();

}  // namespace engine::gl
