/*
 * Fills a registry with the engine's types, so that content can refer to them by name. Asset kinds
 * go in first, each tying a C++ type to a name, a folder, a loader and the extensions it accepts;
 * component types and the one record type follow, needing only a name. The audio system is passed
 * along solely for the clip loader.
 */
#include "engine/assets/engine_types.h"

#include "engine/assets/asset_loaders.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "engine/input/pointer_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/camera_fit.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/back_action.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_catcher.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/font.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/wide_placement.h"

namespace engine {

namespace {

// The folder tells apart kinds that share an extension: a .json under "materials" goes to
// LoadMaterialAsset, one under "animators" to LoadAnimatorControllerAsset. An extension listed
// here must be one its loader can read, and a new format needs both the entry and the loader's
// support.
void RegisterAssets(Registry& registry, AudioSystem& audio) {
  // AudioClipLoader is called here and the function it returns is registered, holding a reference
  // to `audio`; the other kinds pass their loaders directly.
  registry.Asset<AudioClip>("AudioClip", "audio", AudioClipLoader(audio), {".wav", ".ogg"});
  registry.Asset<Texture>("Texture", "textures", LoadTextureAsset, {".png", ".jpg", ".jpeg"});
  registry.Asset<Material>("Material", "materials", LoadMaterialAsset, {".json"});
  // LoadMeshAsset chooses by extension: ".primitive" is read as a shape name, and anything else
  // goes to the glTF reader.
  registry.Asset<Mesh>("Mesh", "models", LoadMeshAsset, {".gltf", ".glb", ".primitive"});
  registry.Asset<AnimatorController>("AnimatorController", "animators", LoadAnimatorControllerAsset, {".json"});
  registry.Asset<Font>("Font", "fonts", LoadFontAsset, {".ttf", ".otf"});
}

// The quoted name is what content uses, and the template argument is the class behind it. Renaming
// a class leaves content working as long as the string stays the same, while changing the string
// breaks content that uses the old one.
void RegisterEngineComponents(Registry& registry) {
  registry.Component<Camera>("Camera");
  registry.Component<CameraFit>("CameraFit");
  registry.Component<MeshRenderer>("MeshRenderer");
  registry.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Component<TrailRenderer>("TrailRenderer");
  registry.Component<LineRenderer>("LineRenderer");
  registry.Component<Outline>("Outline");
  registry.Component<ParticleSystem>("ParticleSystem");
  registry.Component<Animator>("Animator");
  registry.Component<SphereCollider>("SphereCollider");
  registry.Component<BoxCollider>("BoxCollider");
  registry.Component<CapsuleCollider>("CapsuleCollider");
  registry.Component<Rigidbody>("Rigidbody");
  registry.Component<AudioSource>("AudioSource");
  registry.Component<PointerInput>("PointerInput");
  // Sprite is registered as a record, unlike its neighbours, which are all components.
  registry.Record<Sprite>("Sprite");
  registry.Component<Canvas>("Canvas");
  registry.Component<RectNode>("RectNode");
  registry.Component<Image>("Image");
  registry.Component<Text>("Text");
  registry.Component<Button>("Button");
  registry.Component<BackAction>("BackAction");
  registry.Component<ClickCatcher>("ClickCatcher");
  registry.Component<Slider>("Slider");
  registry.Component<ScrollView>("ScrollView");
  registry.Component<GridLayout>("GridLayout");
  registry.Component<ClipRect>("ClipRect");
  registry.Component<SafeArea>("SafeArea");
  registry.Component<WidePlacement>("WidePlacement");
}

}  // namespace

void RegisterEngineTypes(Registry& registry, AudioSystem& audio) {
  RegisterAssets(registry, audio);
  RegisterEngineComponents(registry);
}

}  // namespace engine
