/*
 * Makes pointer strokes that look drawn by hand, each from random choices of size, shape, tilt and
 * pace. Make picks a size and hands over to the maker for the kind. Loops, open shapes, swipes and
 * slow drags become a path of corners that Draw smooths, wobbles, times and samples into whole
 * pixels, while taps and fast lines take their points from the Bot helpers. Loop and open outlines
 * are built around the origin at about unit size and are turned, scaled and moved last. Everything
 * draws from the one `random_`, so adding or reordering a draw changes the strokes that follow it.
 */
#include "tests/game/gestures/human_strokes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace feel {

namespace {

using engine::Vec2;
constexpr float kPi = 3.14159265f;

// Points every `spacing` along the polyline (ends kept).
std::vector<Vec2> Resample(const std::vector<Vec2>& corners, float spacing) {
  // `corners` must not be empty and `spacing` must be positive, or the inner loop would not end.
  std::vector<Vec2> out{corners.front()};
  // Distance walked since the last point, carried over corners so that spacing is measured along
  // the whole path. With a spacing of 0.4 and sides of length 1, points fall at 0.4 and 0.8, the
  // carry is 0.2, and the next side's first point is 0.2 along it.
  float carry = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const Vec2 a = corners[i - 1];
    const Vec2 b = corners[i];
    const float length = glm::length(b - a);
    float at = spacing - carry;
    while (at <= length) {
      out.push_back(a + (b - a) * (at / length));
      at += spacing;
    }
    carry = length - (at - spacing);
  }
  // Adds the end unless the last step already landed on it, which avoids a doubled point.
  if (glm::length(out.back() - corners.back()) > 1e-6f) out.push_back(corners.back());
  return out;
}

// Rounds corners a little, as a hand does, leaving the ends where they are.
std::vector<Vec2> Soften(const std::vector<Vec2>& path, int radius) {
  std::vector<Vec2> out(path.size());
  const int n = static_cast<int>(path.size());
  for (int i = 0; i < n; ++i) {
    // The window shrinks towards the ends and stays even on both sides: point 0 averages only
    // itself, point 1 three points. Sums read `path` and not `out`, so smoothing does not build on
    // itself.
    const int r = std::min({radius, i, n - 1 - i});
    Vec2 sum(0.0f);
    for (int k = -r; k <= r; ++k) sum += path[static_cast<std::size_t>(i + k)];
    out[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * r + 1);
  }
  return out;
}

Vec2 Rotate(Vec2 p, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A closed outline of unit size (larger side 1) as corners, first = last.
std::vector<Vec2> LoopOutline(Kind kind, float aspect) {
  std::vector<Vec2> corners;
  // `aspect` is width over height and must be positive: 2 gives 1 by 0.5, and 0.5 gives 0.5 by 1.
  const float w = aspect >= 1.0f ? 1.0f : aspect;
  const float h = aspect >= 1.0f ? 1.0f / aspect : 1.0f;
  switch (kind) {
    case Kind::Rectangle: corners = {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}}; break;
    case Kind::Triangle: corners = {{0.0f, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}}; break;
    default:
      // An ellipse of 96 corners, close enough to round once Resample and Soften have passed over
      // it.
      for (int i = 0; i < 96; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 96.0f;
        corners.push_back({w / 2 * std::cos(a), h / 2 * std::sin(a)});
      }
      break;
  }
  corners.push_back(corners.front());
  return corners;
}

}  // namespace

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Circle: return "circle";
    case Kind::Rectangle: return "rectangle";
    case Kind::Triangle: return "triangle";
    case Kind::Check: return "check";
    case Kind::Caret: return "caret";
    case Kind::Vee: return "v";
    case Kind::LeftBracket: return "left bracket";
    case Kind::RightBracket: return "right bracket";
    case Kind::LeftBrace: return "left brace";
    case Kind::RightBrace: return "right brace";
    case Kind::QuestionMark: return "question mark";
    case Kind::Hook: return "hook";
    case Kind::Tap: return "tap";
    case Kind::FastLine: return "fast line";
    case Kind::BackAndForth: return "back and forth";
    case Kind::OutBackOut: return "out, back and out";
    case Kind::SlowDrag: return "slow drag";
  }
  return "?";
}

bool IsLoop(Kind kind) { return kind == Kind::Circle || kind == Kind::Rectangle || kind == Kind::Triangle; }
bool IsOpen(Kind kind) { return std::find(std::begin(kOpen), std::end(kOpen), kind) != std::end(kOpen); }

// The result keeps the median's sign and spreads by ratio: a Gaussian draw of 0.45 multiplies the
// median by about 1.57, and one of -0.45 divides it by the same.
float StrokeGenerator::LogNormal(float median, float sigma) { return median * std::exp(random_.Gaussian(sigma)); }

HumanStroke StrokeGenerator::Make(Kind kind, Vec2 centre, float minSize, float maxSize) {
  // Spreads sizes evenly by ratio rather than by difference: between 100 and 400 the middle draw
  // gives 200, not 250. Both limits must be above zero.
  const float size = minSize * std::pow(maxSize / minSize, random_.Uniform(0.0f, 1.0f));
  if (IsLoop(kind)) return MakeLoop(kind, centre, size);
  if (kind == Kind::Tap) return MakeTap(centre);
  if (kind == Kind::FastLine) return MakeFastLine(centre, size);
  if (kind == Kind::BackAndForth || kind == Kind::OutBackOut) return MakeSwipe(kind, centre, size);
  if (kind == Kind::SlowDrag) return MakeSlowDrag(centre, size);
  return MakeOpen(kind, centre, size);
}

// Builds a closed ring, then either runs the end past the start so that the lines cross, or bends
// it to stop a gap away. Both changes happen at unit size, so their numbers are fractions of the
// drawn size.
HumanStroke StrokeGenerator::MakeLoop(Kind kind, Vec2 centre, float size) {
  HumanStroke out;
  out.kind = kind;
  out.size = size;
  const bool circle = kind == Kind::Circle;
  float aspect = circle ? std::clamp(LogNormal(1.1f, 0.06f), 1.0f, 1.3f) : random_.Uniform(1.0f, 1.7f);
  if (random_.Chance(0.5f)) aspect = 1.0f / aspect;  // tall as often as wide

  // The outline from a random point of it, either way round.
  std::vector<Vec2> ring = Resample(LoopOutline(kind, aspect), 0.004f);
  // The closing copy of the first point is dropped before rotating, or it would end up as a
  // doubled point in the middle; the ring is closed again at its new start below.
  ring.pop_back();
  std::rotate(
      ring.begin(),
      ring.begin() + static_cast<std::ptrdiff_t>(random_.Uniform(0.0f, 0.999f) * static_cast<float>(ring.size())),
      ring.end());
  if (random_.Chance(0.5f)) std::reverse(ring.begin(), ring.end());
  // Taken before the ring is closed again, so it counts distinct points and serves as the modulus
  // below.
  const std::size_t n = ring.size();
  ring.push_back(ring.front());

  out.crossing = random_.Chance(0.15f);
  std::vector<Vec2> path;
  if (out.crossing) {
    // Past the start by 4-15% of the way round, the end cutting across the
    // start's line from outside to inside.
    const std::size_t extra = static_cast<std::size_t>(random_.Uniform(0.04f, 0.15f) * static_cast<float>(n));
    path = ring;
    // Starts at 1 because the closing point already repeats ring[0].
    for (std::size_t i = 1; i <= extra; ++i) path.push_back(ring[i % n]);
    const float across = random_.Uniform(0.015f, 0.05f);
    // Out a little before the start, back across its line, in by the end.
    const std::size_t from = n - extra;
    // The bend starts as many points before the closing point as the path runs on after it, so u
    // is 0.5 there.
    for (std::size_t i = from; i < path.size(); ++i) {
      const float u = static_cast<float>(i - from) / static_cast<float>(path.size() - 1 - from);
      // The outline is centred on the origin, so the normalized position points outwards. The sine
      // peaks at u = 1/3, passes zero at 2/3 and reaches -1 at the end, which takes the path out,
      // back over the line and in by `across`.
      path[i] += glm::normalize(path[i]) * across * std::sin(1.5f * kPi * u);
    }
  } else {
    // Short of the start: the last third bends so the end lands a gap away,
    // mostly behind the start, a little inside or outside.
    const float median = circle ? 0.14f : 0.09f;
    const float sigma = circle ? 0.595f : 0.56f;
    const float gap = std::min(LogNormal(median, sigma), 0.6f);
    // The direction in which the stroke sets off. Minus this is the side the end arrives from, so
    // an angle of 0 leaves the end short of the start, and larger angles move it sideways.
    const Vec2 tangent = glm::normalize(ring[1] - ring[0]);
    const Vec2 normal(-tangent.y, tangent.x);
    const float angle = random_.Gaussian(0.6f);
    const Vec2 offset = gap * (-tangent * std::cos(angle) + normal * std::sin(angle));
    path = ring;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(path.size() - 1);
      // Zero for the first 67% of the path, then rising to 1. The smoothstep below is flat at both
      // ends, so the bend sets in without a kink; at u = 0.835 half of the offset is applied.
      const float w = std::clamp((u - 0.67f) / 0.33f, 0.0f, 1.0f);
      path[i] += offset * (w * w * (3.0f - 2.0f * w));
    }
  }
  const float tilt = random_.Gaussian(0.25f);
  // Turned about the origin before scaling and moving; in any other order the tilt would swing the
  // shape away from `centre`.
  for (Vec2& p : path) p = centre + Rotate(p, tilt) * size;
  const double median = circle ? 0.7 : 1.4;
  const double duration = std::clamp(static_cast<double>(LogNormal(static_cast<float>(median), 0.45f)), 0.4, 2.9);
  out.stroke = Draw(path, duration, size);
  // Measured on the finished samples, after smoothing, wobble and rounding, so it differs a little
  // from the gap asked for. It is a fraction of the size.
  out.endGap = glm::length(out.stroke.points.back().position - out.stroke.points.front().position) / size;
  return out;
}

HumanStroke StrokeGenerator::MakeOpen(Kind kind, Vec2 centre, float size) {
  HumanStroke out;
  out.kind = kind;
  out.size = size;
  // Only the check, the caret and the v use this as their width; the other outlines ignore it.
  const float aspect = random_.Uniform(0.6f, 1.1f);
  std::vector<Vec2> path = Resample(OpenOutline(kind, aspect), 0.004f);
  const float turn = random_.Gaussian(0.2f);
  for (Vec2& p : path) p = centre + Rotate(p, turn) * size;
  const double duration = std::clamp(static_cast<double>(LogNormal(0.8f, 0.45f)), 0.3, 2.5);
  out.stroke = Draw(path, duration, size);
  out.endGap = glm::length(out.stroke.points.back().position - out.stroke.points.front().position) / size;
  return out;
}

HumanStroke StrokeGenerator::MakeTap(Vec2 centre) {
  HumanStroke out;
  out.kind = Kind::Tap;
  Bot::TapShape shape;
  shape.at = centre;
  shape.hold = random_.Uniform(0.05f, 0.2f);
  // Most fingers stay put; one in ten rolls a few pixels.
  const float roll = random_.Chance(0.1f) ? 3.0f : 0.8f;
  shape.drift = Vec2(random_.Gaussian(roll), random_.Gaussian(roll));
  out.stroke = Bot::TapStroke(shape);
  return out;
}

HumanStroke StrokeGenerator::MakeFastLine(Vec2 centre, float size) {
  HumanStroke out;
  out.kind = Kind::FastLine;
  // The line is half as long again as the size asked for: a size of 200 gives 300 pixels, 150 to
  // each side of the centre.
  out.size = size * 1.5f;
  const float angle = random_.Uniform(0.0f, 2.0f * kPi);
  const Vec2 half = 0.5f * out.size * Vec2(std::cos(angle), std::sin(angle));
  Bot::CutShape shape;
  shape.from = centre - half;
  shape.to = centre + half;
  shape.duration = random_.Uniform(0.08f, 0.25f);
  shape.bow = random_.Gaussian(0.05f);
  out.stroke = Bot::CutStroke(shape);
  out.endGap = 1.0f;
  return out;
}

HumanStroke StrokeGenerator::MakeSwipe(Kind kind, Vec2 centre, float size) {
  HumanStroke out;
  out.kind = kind;
  out.size = size;
  const float angle = random_.Uniform(0.0f, 2.0f * kPi);
  const Vec2 along(std::cos(angle), std::sin(angle));
  const Vec2 across(-along.y, along.x);
  // The way back runs up to 8% of the length beside the way out.
  const float beside = random_.Gaussian(0.04f) * size;
  // How far the way back goes: 1 ends level with the start, 0.9 stops 10% short of it and 1.05
  // overshoots by 5%.
  const float reach = random_.Uniform(0.9f, 1.05f);
  std::vector<Vec2> corners = {centre - along * (0.5f * size), centre + along * (0.5f * size),
                               centre - along * ((reach - 0.5f) * size) + across * beside};
  // The third leg drifts as far again to the same side, so the legs fan out instead of lying on
  // one another.
  if (kind == Kind::OutBackOut) corners.push_back(centre + along * (0.5f * size) + across * (2.0f * beside));
  const auto legs = static_cast<double>(corners.size() - 1);
  // Time is given per leg, so two legs take 0.3 to 0.8 and three take 0.45 to 1.2.
  const double duration = legs * random_.Uniform(0.15f, 0.4f);
  out.stroke = Draw(corners, duration, size);
  out.endGap = glm::length(out.stroke.points.back().position - out.stroke.points.front().position) / size;
  return out;
}

HumanStroke StrokeGenerator::MakeSlowDrag(Vec2 centre, float size) {
  HumanStroke out;
  out.kind = Kind::SlowDrag;
  out.size = size * 1.5f;
  const float angle = random_.Uniform(0.0f, 2.0f * kPi);
  const Vec2 half = 0.5f * out.size * Vec2(std::cos(angle), std::sin(angle));
  // A hand that moves on purpose: 300-750 pixels a second on average.
  const double duration = out.size / random_.Uniform(300.0f, 750.0f);
  // Passes the lengthened size, so that point spacing and wobble fit the line really drawn.
  out.stroke = Draw({centre - half, centre + half}, duration, out.size);
  out.endGap = 1.0f;
  return out;
}

// Smooths the corners, adds a sideways wobble, gives each path point a time and then reads the
// path off at a fixed interval. It needs a path of some length and a positive size and duration,
// because it divides by the number of steps and by the total time.
Bot::Stroke StrokeGenerator::Draw(const std::vector<Vec2>& corners, double duration, float size) {
  // A spacing of 0.4% of the size gives about 250 points per size length, so averaging seven
  // neighbours rounds corners over about 2.4% of the size, whatever the scale.
  std::vector<Vec2> path = Soften(Resample(corners, size * 0.004f), 3);
  const std::size_t n = path.size();

  // Wobble: a slow sideways drift of 1-2.5% of the size.
  const float amplitude = random_.Uniform(0.01f, 0.025f) * size;
  // Cycles over the whole stroke: a slow swing and a faster, weaker one. Their weights of 0.7 and
  // 0.3 add up to 1, so the path moves aside by no more than `amplitude`.
  const float f1 = random_.Uniform(1.0f, 3.0f);
  const float f2 = random_.Uniform(3.0f, 7.0f);
  const float p1 = random_.Uniform(0.0f, 2.0f * kPi);
  const float p2 = random_.Uniform(0.0f, 2.0f * kPi);
  std::vector<Vec2> wobbled(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Direction from the point before to the point after, clamped to one side at the ends.
    const Vec2 d = path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
    const float len = glm::length(d);
    // Where the neighbours coincide, as can happen at the tip of a full reversal, there is no
    // direction, so the point is left in place instead of dividing by zero.
    const Vec2 normal = len > 1e-6f ? Vec2(-d.y, d.x) / len : Vec2(0.0f);
    const float u = static_cast<float>(i) / static_cast<float>(n - 1);
    wobbled[i] = path[i] +
                 normal * amplitude * (0.7f * std::sin(2 * kPi * f1 * u + p1) + 0.3f * std::sin(2 * kPi * f2 * u + p2));
  }

  // Pace: slower where the path bends (speed ~ curvature^-1/3), at rest at
  // both ends.
  std::vector<double> t(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) {
    const Vec2 a = wobbled[i] - wobbled[i - 1];
    // Zero at the last point, which has no next one; the length check below then leaves its bend
    // at 0.
    const Vec2 b = wobbled[std::min(i + 1, n - 1)] - wobbled[i];
    const float la = glm::length(a);
    const float lb = glm::length(b);
    float bend = 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN and spoil every later
    // time.
    if (la > 1e-6f && lb > 1e-6f) bend = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
    // Multiplied by the size so that it has no unit: the same shape slows down alike whether drawn
    // small or large.
    const double curvature = bend / std::max(la, 1e-6f) * size;
    const double u = static_cast<double>(i) / static_cast<double>(n - 1);
    // Runs from 0.25 at the ends to 1 in the middle. It must stay above zero, since the step's
    // time is divided by the speed.
    const double envelope = 0.25 + 0.75 * std::sin(kPi * u);
    // Adding 2 keeps the speed finite on straight parts: there the factor is about 0.79, while a
    // curvature of 62 gives 1/4.
    const double speed = envelope / std::cbrt(curvature + 2.0);
    t[i] = t[i - 1] + la / speed;
  }
  // Up to here times are only relative; this stretches them so that the last one equals
  // `duration`.
  for (double& x : t) x *= duration / t.back();

  Bot::Stroke stroke;
  // The sample times only rise, so the search goes on from the last place. It stops at n - 2,
  // which keeps k + 1 inside the path.
  std::size_t k = 0;
  // Rounded up, with each time capped at `duration`, so the last sample falls on the end of the
  // stroke. There are at least two samples.
  const int frames = std::max(1, static_cast<int>(std::ceil(duration / Bot::kStrokeSampleInterval)));
  for (int f = 0; f <= frames; ++f) {
    const double at = std::min(duration, f * Bot::kStrokeSampleInterval);
    while (k + 1 < n - 1 && t[k + 1] < at) ++k;
    const double span = t[k + 1] - t[k];
    // Two path points with the same time leave no span to divide by; the sample then takes the
    // later point.
    const float s = span > 0 ? static_cast<float>((at - t[k]) / span) : 1.0f;
    Vec2 p = wobbled[k] + (wobbled[k + 1] - wobbled[k]) * std::clamp(s, 0.0f, 1.0f);
    // Devices report whole pixels, with a little tremor.
    p += Vec2(random_.Gaussian(0.4f), random_.Gaussian(0.4f));
    // Rounding comes after the tremor, as the whole pixel is what a device would report.
    stroke.points.push_back({at, Vec2(std::round(p.x), std::round(p.y))});
  }
  return stroke;
}

// Open strokes of unit size as corners, in the order they are drawn.
std::vector<Vec2> StrokeGenerator::OpenOutline(Kind kind, float aspect) {
  const float w = aspect;
  std::vector<Vec2> arc;
  // Appends steps + 1 points with both ends included. With y up, the arc runs anticlockwise when
  // `to` is above `from` and clockwise otherwise.
  auto addArc = [&](Vec2 centre, float radius, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
      const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
      arc.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
  };
  switch (kind) {
    case Kind::Check: return {{-0.45f * w, 0.05f}, {-0.12f * w, -0.45f}, {0.45f * w, 0.5f}};
    case Kind::Caret: return {{-0.5f * w, -0.45f}, {0.0f, 0.5f}, {0.5f * w, -0.45f}};
    case Kind::Vee: return {{-0.5f * w, 0.5f}, {0.0f, -0.45f}, {0.5f * w, 0.5f}};
    case Kind::LeftBracket: return {{0.3f, 0.5f}, {-0.2f, 0.5f}, {-0.2f, -0.5f}, {0.3f, -0.5f}};
    case Kind::RightBracket: return {{-0.3f, 0.5f}, {0.2f, 0.5f}, {0.2f, -0.5f}, {-0.3f, -0.5f}};
    case Kind::LeftBrace:
    // Both braces are traced as a left brace and the right one is mirrored at the end, so both are
    // drawn from top to bottom.
    case Kind::RightBrace: {
      // Down the top half, out to the point and back (the cusp: a sharp turn
      // or, half the time, a tiny loop), then down the bottom half; either
      // end may curl past its quarter turn or stop short of it.
      const float top = random_.Uniform(0.3f, 1.0f) * kPi * 0.5f;
      const float bottom = random_.Uniform(0.3f, 1.0f) * kPi * 0.5f;
      const float topCurl = random_.Chance(0.6f) ? random_.Uniform(0.3f, 1.9f) * kPi : 0.0f;
      const float bottomCurl = random_.Chance(0.6f) ? random_.Uniform(0.3f, 1.9f) * kPi : 0.0f;
      const float tip = random_.Uniform(0.15f, 0.3f);
      if (topCurl > 0.0f) addArc({0.28f, 0.47f}, 0.06f, kPi - topCurl, kPi, 8);
      // Ends on the spine at x = 0.05, y = 0.35. A full quarter turn starts at (0.2, 0.5); a
      // smaller `top` starts lower on the same arc.
      addArc({0.2f, 0.35f}, 0.15f, kPi - top, kPi, 8);
      // Where the stroke turns out to the point, about the spine.
      const float inX = random_.Uniform(0.08f, 0.2f);
      // Squaring favours small values: a draw of 0.5 gives 0.02 instead of 0.04, so the turns
      // towards and away from the point mostly lie close together.
      const float inY = 0.08f * std::pow(random_.Uniform(0.0f, 1.0f), 2.0f);
      arc.push_back({inX, inY});
      if (random_.Chance(0.5f)) {
        const float r = random_.Uniform(0.01f, 0.04f);
        // One full turn of a small circle whose leftmost point lies at x = -tip, so the loop
        // reaches as far out as the plain cusp does.
        addArc({-tip + r, 0.0f}, r, kPi * 0.6f, kPi * 2.6f, 10);
      } else {
        arc.push_back({-tip, random_.Uniform(-0.02f, 0.02f)});
      }
      arc.push_back({inX + random_.Uniform(-0.04f, 0.04f), -inY});
      addArc({0.2f, -0.35f}, 0.15f, kPi, kPi + bottom, 8);
      if (bottomCurl > 0.0f) addArc({0.28f, -0.47f}, 0.06f, kPi, kPi + bottomCurl, 8);
      if (kind == Kind::RightBrace)
        for (Vec2& p : arc) p.x = -p.x;
      return arc;
    }
    case Kind::QuestionMark: {
      // The hook from the left round over the top and down the right, back
      // in under the middle, then the stem straight down.
      const float from = random_.Uniform(0.85f, 1.15f) * kPi;
      const float to = -random_.Uniform(0.45f, 0.72f) * kPi;
      const float radius = 0.28f * random_.Uniform(0.85f, 1.15f);
      // The angle falls from about pi through pi/2 to below zero, which leads from the left over
      // the top and down the right. At -pi/2 it would be at the bottom of the bowl.
      addArc({0.0f, 0.22f}, radius, from, to, 24);
      const float stem = random_.Uniform(0.3f, 0.55f);
      const Vec2 end = arc.back();
      // Both stem points share one x, pulled to 30% of the arc's end, so the stem is vertical and
      // stands close under the middle.
      arc.push_back({end.x * 0.3f, end.y - stem * 0.4f});
      arc.push_back({end.x * 0.3f, end.y - stem});
      return arc;
    }
    case Kind::Hook:
      // Down, a sharp turn back up along itself, then away to the right.
      return {{-0.15f, 0.5f}, {-0.15f, -0.5f}, {-0.13f, -0.36f}, {0.35f, 0.0f}};
    default: return {{-0.5f, 0.0f}, {0.5f, 0.0f}};
  }
}

}  // namespace feel
