#include "engine/render/gl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine::gl {

// A quad's material, when it has one, tints it and gives the picture of a
// quad without its own.
const Texture* TextureOf(const UiQuad& quad) {
  if (quad.texture || !quad.material) return quad.texture;
  return quad.material->mainTexture();
}

Color ColorOf(const UiQuad& quad) { return quad.material ? quad.color * quad.material->color() : quad.color; }

namespace {

// Compared as a whole to decide whether two quads can share a batch; when off, the rectangle stays
// zero so all such values are equal.
struct Scissor {
  bool on = false;
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Scissor&, const Scissor&) = default;
};

// The pixels of a rectangle (or of its overlap with `limit`), rounded out.
Scissor ScissorOf(const UiQuad& quad, const Rect* limit) {
  if (!quad.clipped && !limit) return {};
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  if (quad.clipped) {
    x0 = quad.clipRect.xMin();
    y0 = quad.clipRect.yMin();
    x1 = quad.clipRect.xMax();
    y1 = quad.clipRect.yMax();
  }
  if (limit) {
    x0 = std::max(x0, limit->xMin());
    y0 = std::max(y0, limit->yMin());
    x1 = std::min(x1, limit->xMax());
    y1 = std::min(y1, limit->yMax());
  }
  Scissor s;
  s.on = true;
  // The low edge rounds down and the high edge up, so partly covered pixels are kept: 10.4 to 20.2
  // gives x 10 and width 11.
  s.x = static_cast<int>(std::floor(x0));
  s.y = static_cast<int>(std::floor(y0));
  // Rectangles that do not overlap give a negative size, which glScissor rejects; zero draws
  // nothing instead.
  s.w = std::max(0, static_cast<int>(std::ceil(x1)) - s.x);
  s.h = std::max(0, static_cast<int>(std::ceil(y1)) - s.y);
  return s;
}

Vec3 Point3(const UiQuad& quad, bool world, Vec2 uv) {
  if (!world) return Vec3(QuadPoint(quad.corners, uv), 0.0f);
  const auto& c = quad.worldCorners;
  // Bilinear over bottom left, top left, top right, bottom right.
  const Vec3 bottom = glm::mix(c[0], c[3], uv.x);
  const Vec3 top = glm::mix(c[1], c[2], uv.x);
  // A uv of (1, 0) picks bottom at its right end, which is c[3].
  return glm::mix(bottom, top, uv.y);
}

// A quad without a picture is its colour at every pixel, blended only where
// something shows through it; a picture is sampled (white for a texture that
// has nothing to upload) and blended.
UiPass::Fill FillOf(const UiQuad& quad) {
  if (TextureOf(quad)) return UiPass::Fill::Pictured;
  return ColorOf(quad).a >= 1.0f ? UiPass::Fill::Opaque : UiPass::Fill::SeeThrough;
}

// Blended at an alpha of 0, every pixel under it keeps its colour and alpha:
// such a quad (a panel that only takes the pointer, say) costs a fill and
// shows nothing.
bool IsInvisible(const UiQuad& quad) { return ColorOf(quad).a <= 0.0f; }

Vec2 TextureUv(const UiQuad& quad, Vec2 local) {
  // Maps 0..1 across the quad into its uvRect: with x 0.25 and width 0.5, a local x of 1 gives
  // 0.75.
  return {quad.uvRect.x + local.x * quad.uvRect.width, quad.uvRect.y + local.y * quad.uvRect.height};
}

void AppendQuad(const UiQuad& quad, bool world, Geometry& out) {
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  if (quad.radialFill && quad.fillAmount < 1.0f) {
    const std::vector<UiVertex> fan = RadialFillFan(quad);
    if (fan.size() < 3) return;
    for (const UiVertex& f : fan) {
      Vertex v;
      // The fan's points lie on the quad; find where, to place them in the
      // world as well. Its uv is the texture's; undo the uv rect for that.
      const Vec2 local{quad.uvRect.width != 0.0f ? (f.uv.x - quad.uvRect.x) / quad.uvRect.width : 0.5f,
                       quad.uvRect.height != 0.0f ? (f.uv.y - quad.uvRect.y) / quad.uvRect.height : 0.5f};
      v.position = world ? Point3(quad, true, local) : Vec3(f.position, 0.0f);
      v.uv = f.uv;
      v.color = ColorOf(quad);
      out.vertices.push_back(v);
    }
    for (std::uint32_t k = 1; k + 1 < fan.size(); ++k)
      out.indices.insert(out.indices.end(), {base, base + k, base + k + 1});
    return;
  }
  static constexpr Vec2 kCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
  for (int k = 0; k < 4; ++k) {
    Vertex v;
    v.position =
        world ? quad.worldCorners[static_cast<std::size_t>(k)] : Vec3(quad.corners[static_cast<std::size_t>(k)], 0.0f);
    v.uv = TextureUv(quad, kCorners[k]);
    v.color = ColorOf(quad);
    out.vertices.push_back(v);
  }
  out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void UiPass::DrawOverlay(std::span<const UiQuad> quads, int width, int height) {
  // One unit is one pixel, with the origin at the bottom left and y going up.
  const Mat4 projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  glDisable(GL_DEPTH_TEST);
  Draw(quads, projection, false, nullptr);
}

void UiPass::Prepare(int width, int height) {
  // A label's picture (one level, any size), a content picture with a mip
  // chain of each kind of size.
  Texture label(3, 1, TextureFormat::RGBA32, false);
  Texture oddMipmapped(3, 3, TextureFormat::RGBA32, true);
  Texture evenMipmapped(2, 2, TextureFormat::RGBA32, true);
  Texture* pictures[] = {&label, &oddMipmapped, &evenMipmapped};
  std::vector<UiQuad> quads;
  auto add = [&](Color color, const Texture* texture) {
    UiQuad quad;
    quad.corners = {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(1.0f, 0.0f)};
    quad.screenRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    quad.color = color;
    quad.texture = texture;
    quads.push_back(quad);
  };
  add(Color(0.0f, 0.0f, 0.0f, 1.0f), nullptr);
  add(Color(0.0f, 0.0f, 0.0f, 0.5f), nullptr);
  for (Texture* picture : pictures) {
    picture->Upload();
    add(Color(0.0f, 0.0f, 0.0f, 0.5f), picture);
  }
  const auto drawn = quadsDrawn_;
  const auto calls = drawCalls_;
  DrawOverlay(quads, width, height);
  // Not the game's quads.
  quadsDrawn_ = drawn;
  drawCalls_ = calls;
  // The pictures go with this call; their GPU copies, unused from now on,
  // are dropped with the cache's other idle entries.
}

void UiPass::DrawWorld(std::span<const UiQuad> quads, const Mat4& viewProjection, const Rect& viewport) {
  // Seen through the camera's depth buffer, but flat: nothing behind it is hidden by it.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // The viewport is passed as a limit, so every world quad is scissored to this camera's area.
  Draw(quads, viewProjection, true, &viewport);
  glDepthMask(GL_TRUE);
}

void UiPass::Draw(std::span<const UiQuad> quads, const Mat4& projection, bool world, const Rect* limit) {
  if (quads.empty()) return;
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  solid_.Use();
  solid_.Set("uProjection", projection);
  shader_.Use();
  shader_.Set("uProjection", projection);
  shader_.Set("uMainTex", 0);

  const Texture* texture = nullptr;
  Fill fill = Fill::Opaque;
  Scissor scissor;
  bool first = true;
  auto apply = [&](const Scissor& s) {
    if (s.on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(s.x, s.y, s.w, s.h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
  for (const UiQuad& quad : quads) {
    if (quad.worldSpace != world || IsInvisible(quad)) continue;
    const Scissor s = ScissorOf(quad, limit);
    const Texture* quadTexture = TextureOf(quad);
    const Fill quadFill = FillOf(quad);
    if (first || quadTexture != texture || quadFill != fill || !(s == scissor)) {
      if (!first) Flush(texture, fill);
      texture = quadTexture;
      fill = quadFill;
      scissor = s;
      apply(scissor);
      first = false;
    }
    AppendQuad(quad, world, batch_);
    ++quadsDrawn_;
  }
  if (!first) Flush(texture, fill);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

void UiPass::Flush(const Texture* texture, Fill fill) {
  if (batch_.indices.empty()) return;
  if (fill == Fill::Opaque)
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  if (fill == Fill::Pictured) {
    shader_.Use();
    textures_.Get(texture).Bind(0);
  } else {
    solid_.Use();
  }
  mesh_.Upload(batch_.vertices, batch_.indices, true);
  mesh_.Draw();
  ++drawCalls_;
  batch_.Clear();
}

}  // namespace engine::gl
