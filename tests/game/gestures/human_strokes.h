#pragma once
// Strokes drawn the way people draw them, for measuring how the gesture
// recognisers read them. The statistics follow what was measured on strokes
// drawn by people: loops close with a gap between their ends (median 14% of
// their size for circles, 9% for rectangles and triangles; 90th percentiles
// 30% and 18.5%), about 15% of them cross themselves; circles are about 1.1:1
// wide, rectangles and triangles up to 1.7:1; a circle takes 0.4-2.9 s
// (median 0.7 s), a rectangle a median of 1.4 s; open strokes keep their ends
// 60-110% of their size apart, and braces and hooks double back on
// themselves in cusps. Question marks keep their ends 58-88% of their size
// apart (median 70%) and sweep 259-325 degrees about the mean of their
// points (median 298); braces 88-100% apart, sweeping 248-580 degrees
// (median 400), their middle cusp drawn now as a sharp turn, now as a tiny
// loop. Swipes run 100-600 pixels there and back (or there, back and there
// again) in 0.15-0.4 s a leg, the way back a little beside the way out.
// Hands wobble, slow down in corners, start and stop at rest, and a mouse or
// finger reports its position once a frame with a little jitter.

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/bot/BotRandom.h"
#include "game/bot/Stroke.h"

namespace feel {

enum class Kind {
  // Loops: meant as circles.
  Circle,
  Rectangle,
  Triangle,
  // Open strokes: meant as nothing (a cut at most).
  Check,
  Caret,
  Vee,
  LeftBracket,
  RightBracket,
  LeftBrace,
  RightBrace,
  QuestionMark,
  Hook,
  // Meant as taps and as cuts.
  Tap,
  FastLine,
  // Swipes: there and back (ending near the start), and there, back and
  // there again; meant as cuts at most, never as circles.
  BackAndForth,
  OutBackOut,
  // A deliberate, slow straight drag: meant as nothing.
  SlowDrag,
};

std::string_view KindName(Kind kind);
bool IsLoop(Kind kind);
bool IsOpen(Kind kind);

inline constexpr Kind kLoops[] = {Kind::Circle, Kind::Rectangle, Kind::Triangle};
inline constexpr Kind kSwipes[] = {Kind::BackAndForth, Kind::OutBackOut};
inline constexpr Kind kOpen[] = {Kind::Check,       Kind::Caret,        Kind::Vee,
                                 Kind::LeftBracket, Kind::RightBracket, Kind::LeftBrace,
                                 Kind::RightBrace,  Kind::QuestionMark, Kind::Hook};

struct HumanStroke {
  Bot::Stroke stroke;  // screen pixels, origin bottom-left
  Kind kind = Kind::Circle;
  float size = 0.0f;  // pixels: the larger side of the shape drawn
  // Distance between the ends over the size (loops and open strokes).
  float endGap = 0.0f;
  bool crossing = false;  // a loop drawn past its start
};

class StrokeGenerator {
public:
  explicit StrokeGenerator(std::uint64_t seed) : random_(seed) {}

  // A stroke of `kind` centred on `centre`; `minSize` and `maxSize` bound
  // its size (drawn log-uniformly between them).
  HumanStroke Make(Kind kind, engine::Vec2 centre, float minSize = 100.0f, float maxSize = 320.0f);

private:
  HumanStroke MakeLoop(Kind kind, engine::Vec2 centre, float size);
  HumanStroke MakeOpen(Kind kind, engine::Vec2 centre, float size);
  HumanStroke MakeTap(engine::Vec2 centre);
  HumanStroke MakeFastLine(engine::Vec2 centre, float size);
  HumanStroke MakeSwipe(Kind kind, engine::Vec2 centre, float size);
  HumanStroke MakeSlowDrag(engine::Vec2 centre, float size);
  std::vector<engine::Vec2> OpenOutline(Kind kind, float aspect);
  // Times a dense path the way a hand draws it and samples it once a frame.
  Bot::Stroke Draw(const std::vector<engine::Vec2>& path, double duration, float size);
  float LogNormal(float median, float sigma);

  Bot::BotRandom random_;
};

}  // namespace feel
