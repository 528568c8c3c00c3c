/*
 * Draws trails, lines, particles and outlines through the renderer and reads the picture back at
 * points projected by the camera. Each test builds its scene in the world w_, calls Frame(), then
 * samples pixels, so a change to a component is seen only after another Frame(). Blue is the clear
 * colour wherever a test expects nothing drawn. The frame's statistics are compared as well, to
 * show that the effect was counted. The outline tests share a fixture with one red sphere and
 * sample at pixel offsets from its centre.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace engine::gl {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::RenderTest;

const Rgba8 kYellow{255, 255, 0, 255};
const Rgba8 kWhite{255, 255, 255, 255};

// Moves its object a fixed step each frame, as a scripted pointer would.
class Mover : public Component {
public:
  // Added whole at each update with no frame time in it, so the distance covered depends on the
  // number of frames alone.
  Vec3 step{0.0f};
  void OnUpdate() override { node().Translate(step); }
};

TEST_F(RenderTest, TrailFollowsTheMovedObjectInItsStartColourAtTheHead) {
  Camera& camera = MakeCamera();
  SceneObject& cursor = w_.Create("Cursor");
  cursor.node().position(Vec3(-1.5f, -0.5f, 4.0f));
  auto& trail = cursor.Attach<TrailRenderer>();
  trail.startWidth = trail.endWidth = 0.3f;
  // A step of (0.1, 0.03) is about 0.104 long, more than this spacing, so each move is enough for
  // a new point.
  trail.minVertexDistance = 0.05f;
  trail.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  trail.endColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  auto& mover = cursor.Attach<Mover>();
  mover.step = Vec3(0.1f, 0.03f, 0.0f);
  Frame(30);

  // Stops the test here if the trail is too short, since the lines below index its points and
  // normalise the span between its ends.
  ASSERT_GT(trail.positionCount(), 10);
  // Points run from oldest to newest, so the last is the head and index 0 the tail.
  const Vec3 head = trail.GetPosition(trail.positionCount() - 1);
  const Vec3 tail = trail.GetPosition(0);
  const Vec3 dir = glm::normalize(head - tail);
  // Sampling 0.1 inside each end keeps the pixel on the ribbon. The colour has begun to blend
  // towards the other end there, hence the wide tolerance.
  EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(head - dir * 0.1f)), kRed, 24);
  EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(tail + dir * 0.1f)), kGreen, 24);
  // Off the path, the clear colour.
  EXPECT_EQ(PixelAt(camera.WorldToScreen((head + tail) * 0.5f + Vec3(0.0f, 0.6f, 0.0f))), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().trails, 1);

  trail.Clear();
  // Mover still runs in the next frame, so without this the trail could start again after Clear().
  trail.emitting = false;
  Frame();
  EXPECT_EQ(CountNear(kRed, 60), 0);
}

TEST_F(RenderTest, TrailMaterialColourAndTextureMultiplyTheVertexColours) {
  Camera& camera = MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
  Texture half(1, 1, TextureFormat::RGBA32, false);
  // The texel is white, a factor of one, so the product rests on the other two colours: (1, 1, 0)
  // times (0, 1, 1) is (0, 1, 0).
  half.SetPixel(0, 0, Rgba8{255, 255, 255, 255});
  half.Upload();
  Material& material = MakeMaterial("Trail", Color(0.0f, 1.0f, 1.0f, 1.0f));
  material.mainTexture(&half);
  SceneObject& object = w_.Create("Trail");
  object.node().position(Vec3(-1.0f, 0.0f, 4.0f));
  auto& trail = object.Attach<TrailRenderer>();
  trail.material(&material);
  trail.startColor = trail.endColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
  trail.AddPositions(std::vector<Vec3>{{-1.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 4.0f}});
  // The two points above are the whole path; with emission off the frame adds none at the object's
  // own position.
  trail.emitting = false;
  Frame();
  // Yellow times cyan.
  EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(Vec3(0.0f, 0.0f, 4.0f))), kGreen, 3);
}

TEST_F(RenderTest, LineDrawsItsSegmentsAndClosesOnlyWhenLooped) {
  Camera& camera = MakeCamera();
  SceneObject& object = w_.Create("Line");
  auto& line = object.Attach<LineRenderer>();
  line.startWidth = line.endWidth = 0.1f;
  line.startColor = line.endColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
  line.positionCount(3);
  const Vec3 a(-1.0f, -1.0f, 5.0f), b(1.0f, -1.0f, 5.0f), c(0.0f, 1.0f, 5.0f);
  line.SetPositions(std::vector<Vec3>{a, b, c});
  // Reads the latest frame at the moment of the call, so the same helper serves before and after
  // the loop is closed.
  const auto at = [&](Vec3 p) { return PixelAt(camera.WorldToScreen(p)); };

  Frame();
  EXPECT_COLOR_NEAR(at((a + b) * 0.5f), kYellow, 3);
  EXPECT_COLOR_NEAR(at((b + c) * 0.5f), kYellow, 3);
  EXPECT_EQ(at((c + a) * 0.5f), kBlue);
  // The middle of the triangle stays clear, since the line draws sides and fills nothing, looped
  // or not.
  EXPECT_EQ(at((a + b + c) / 3.0f), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().lines, 1);

  line.loop = true;
  Frame();
  EXPECT_COLOR_NEAR(at((c + a) * 0.5f), kYellow, 3);
  EXPECT_EQ(at((a + b + c) / 3.0f), kBlue);
}

TEST_F(RenderTest, ParticlesAreCameraFacingSquaresInTheirColour) {
  Camera& camera = MakeCamera();
  camera.node().eulerDegrees(Vec3(0.0f, 30.0f, 0.0f));
  // Placed along the turned camera's own axis, so the particle stays in the middle of the view.
  const Vec3 where = camera.node().position() + camera.forward() * 5.0f;
  SceneObject& object = w_.Create("Sparks");
  object.node().position(where);
  auto& particles = object.Attach<ParticleSystem>();
  // With no automatic start, no speed and no shape, the single particle comes from Emit(1) and
  // stays at the object's position.
  particles.main.playOnAwake = false;
  particles.main.startSpeed = FloatRange(0.0f);
  particles.main.startSize = FloatRange(1.0f);
  particles.main.startColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  particles.main.simulationSpace = ParticleSimulationSpace::World;
  particles.shape.enabled = false;
  particles.Emit(1);
  Frame();
  ASSERT_EQ(particles.particleCount(), 1);
  const Vec3 centre = camera.WorldToScreen(particles.WorldPosition(particles.particles()[0]));
  // The sample at (8, 8) lies 11.3 pixels from the centre, which a disc of radius 10 would miss
  // and a square's corner covers. The one at 14 is past the edge.
  EXPECT_COLOR_NEAR(PixelAt(centre), kGreen, 3);
  // A square one unit across at five units: about 10 pixels each way.
  EXPECT_COLOR_NEAR(PixelAt(centre + Vec3(8.0f, 8.0f, 0.0f)), kGreen, 3);
  EXPECT_EQ(PixelAt(centre + Vec3(14.0f, 0.0f, 0.0f)), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().particles, 1);
}

class OutlineTest : public RenderTest {
protected:
  void SetUp() override {
    // GoogleTest calls only the overriding SetUp, so the base's has to be called here, before its
    // helpers are used.
    RenderTest::SetUp();
    camera_ = &MakeCamera();
    MeshRenderer& sphere =
        MakeShape(PrimitiveType::Sphere, Vec3(0.0f, 0.0f, 5.0f), &MakeMaterial("Unlit", Color(1.0f, 0.0f, 0.0f, 1.0f)));
    outline_ = &sphere.object().Attach<Outline>();
    outline_->OutlineColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
    outline_->OutlineWidth = 8.0f;
    // Worked out once, which holds as long as no test moves the camera or the sphere.
    centre_ = camera_->WorldToScreen(Vec3(0.0f, 0.0f, 5.0f));
  }
  Rgba8 At(float dx, float dy = 0.0f) const { return PixelAt(centre_ + Vec3(dx, dy, 0.0f)); }

  Camera* camera_ = nullptr;
  Outline* outline_ = nullptr;
  Vec3 centre_{0.0f};
};

TEST_F(OutlineTest, RimInTheOutlineColourShowsAroundTheMeshWhileEnabled) {
  outline_->enabled(false);
  Frame();
  // The sphere is about 10.5 pixels in radius here.
  EXPECT_EQ(At(-14.0f), kBlue);
  EXPECT_EQ(At(0.0f, 14.0f), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().outlines, 0);

  outline_->enabled(true);
  Frame();
  // The samples at 14 pixels, and (10, -10) at about 14.1, fall just outside the sphere's 10.5 and
  // so in the rim; 25 is beyond it.
  EXPECT_EQ(At(-14.0f), kYellow);
  EXPECT_EQ(At(0.0f, 14.0f), kYellow);
  EXPECT_EQ(At(10.0f, -10.0f), kYellow);
  EXPECT_EQ(At(0.0f), kRed);
  EXPECT_EQ(At(-25.0f), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().outlines, 1);

  // A negative width must show no rim, even though the outline is still enabled.
  outline_->OutlineWidth = -3.0f;
  Frame();
  EXPECT_EQ(At(-14.0f), kBlue);
}

// The wall is 3 wide and centred on x = 1.5, so its left edge is at x = 0 and splits the view down
// the middle. Offsets of +14 and +5 land on the wall, -14 and -5 look past it.
TEST_F(OutlineTest, ModesShowTheRimAndTheHiddenPartsAsTheySay) {
  // A white wall in front of the sphere's right half.
  MakeShape(PrimitiveType::Quad, Vec3(1.5f, 0.0f, 3.0f), &MakeMaterial("Unlit", Color(1.0f)), Vec3(3.0f));
  struct Case {
    Outline::Mode mode;
    Rgba8 openRim;     // left of the sphere, nothing in front
    Rgba8 hiddenRim;   // right of the sphere, behind the wall
    Rgba8 hiddenBody;  // the sphere itself, behind the wall
  };
  // The visible and hidden modes split the rim between the open and the covered side. The
  // silhouette modes colour the covered body through the wall, and SilhouetteOnly draws no rim on
  // either side.
  const Case cases[] = {
      {Outline::Mode::OutlineAll, kYellow, kYellow, kWhite},
      {Outline::Mode::OutlineVisible, kYellow, kWhite, kWhite},
      {Outline::Mode::OutlineHidden, kBlue, kYellow, kWhite},
      {Outline::Mode::OutlineAndSilhouette, kYellow, kYellow, kYellow},
      {Outline::Mode::SilhouetteOnly, kBlue, kWhite, kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.mode)));
    outline_->OutlineMode = c.mode;
    Frame();
    EXPECT_EQ(At(-14.0f), c.openRim);
    EXPECT_EQ(At(14.0f), c.hiddenRim);
    EXPECT_EQ(At(5.0f), c.hiddenBody);
    // The uncovered part of the sphere keeps its own colour in every mode, so a silhouette may
    // fill only what the wall hides.
    EXPECT_EQ(At(-5.0f), kRed);
  }
}

}  // namespace
}  // namespace engine::gl
