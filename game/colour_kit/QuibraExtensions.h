#pragma once
// The kit's static utility class: stateless helpers on lists, texts, the
// world's random generator, scene objects, 2D geometry and textures. Every draw
// goes through engine::CurrentRandom(), so these picks interleave with every
// other draw in the program and are repeatable under a seed; the class never
// seeds the generator itself.
//
// List helpers are templates over std::vector<T>; "the default value of T" is
// T{} (null for pointers, 0 for numbers and enumerations).

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/rect.h"
#include "engine/render/bounds.h"
#include "engine/render/texture.h"

namespace engine {
class Camera;
class RectNode;
class SceneObject;
}  // namespace engine

// A rectangle with xMin and yMin accessors and a width and height, either as
// accessors or as public fields (engine::Rect has the fields).
template <class R>
concept QuibraRect = requires(const R& rect) {
  { rect.xMin() } -> std::convertible_to<float>;
  { rect.yMin() } -> std::convertible_to<float>;
}
&&(
    requires(const R& rect) {
      { rect.width() } -> std::convertible_to<float>;
      { rect.height() } -> std::convertible_to<float>;
    } ||
    requires(const R& rect) {
      { rect.width } -> std::convertible_to<float>;
      { rect.height } -> std::convertible_to<float>;
    });

template <QuibraRect R>
float QuibraRectWidth(const R& rect) {
  if constexpr (requires {
                  { rect.width() } -> std::convertible_to<float>;
                }) {
    return static_cast<float>(rect.width());
  } else {
    return static_cast<float>(rect.width);
  }
}

template <QuibraRect R>
float QuibraRectHeight(const R& rect) {
  if constexpr (requires {
                  { rect.height() } -> std::convertible_to<float>;
                }) {
    return static_cast<float>(rect.height());
  } else {
    return static_cast<float>(rect.height);
  }
}

class QuibraExtensions {
public:
  QuibraExtensions() = delete;

  // Lists

  template <class T>
  static void AddIfNotExist(std::vector<T>& list, const std::type_identity_t<T>& elem);

  // For each element of listToRemove, in order, removes the first equal element of list.
  template <class T>
  static void RemoveRange(std::vector<T>& list, const std::vector<T>& listToRemove);

  // Random picks and shuffles

  // T{} on an empty list, else the element at a uniformly drawn index.
  template <class T>
  static T Random(const std::vector<T>& list);

  // count < 0: nullopt. count >= size: a copy in present order. Otherwise count
  // elements from distinct positions, in random order.
  template <class T>
  static std::optional<std::vector<T>> Random(const std::vector<T>& list, int count);

  // Element i of n has weight n - i; probaFirst adds that much extra chance to element 0.
  template <class T>
  static T RandomPow(const std::vector<T>& list, float probaFirst = 0.0f);

  template <class T>
  static T RandomRemove(std::vector<T>& list);

  // In-place shuffle from the back; every order is equally likely.
  template <class T>
  static void Randomize(std::vector<T>& list);

  // Uniform in [min, max).
  static int NextInt(int min, int max);

  // A uniform point of the rectangle, both ends of each axis included.
  template <QuibraRect R>
  static engine::Vec2 Random(const R& rect);

  // String-list text: "[a,b]" or, with quotation marks, "[\"a\",\"b\"]". Nothing is
  // escaped; an element's text form is written as it is (absent elements as empty text).
  template <class T>
  static std::string ToJson(const std::vector<T>& list, bool withQuotationMarks = true);

  // Empties list, then reads a strictly quoted string-list text; every piece that
  // is not a quoted text is logged as an error and skipped. The text may be an
  // element of the list itself. Absent text (null) leaves the list empty.
  static void FromJson(std::vector<std::string>& list, std::string_view json);
  static void FromJson(std::vector<std::string>& list, const char* json);

  // Empties list, then reads a loosely formed string-list text: brackets trimmed
  // from both ends, quotation marks dropped, empty pieces skipped. The text may
  // be an element of the list itself. Absent text (null) leaves the list empty.
  static void Load(std::vector<std::string>& list, std::string_view json);
  static void Load(std::vector<std::string>& list, const char* json);

  // Texts

  // How many bytes of text equal c; 0 for absent text (null).
  static int Count(std::string_view text, char c);
  static int Count(const char* text, char c);
  // How many characters of the UTF-8 text equal c; 0 for a value that is no
  // character, and for absent text (null).
  static int Count(std::string_view text, char32_t c);
  static int Count(const char* text, char32_t c);

  // UTF-8 texts cased by the user's locale (LC_ALL, LC_CTYPE, then LANG; the
  // plain C locale, or one that is not installed, falls back to the
  // language-neutral C.UTF-8 rules). The first character is upper-cased and
  // the rest lower-cased; bytes that are not valid UTF-8 are kept as they are.
  static std::string FirstCharToUpper(std::string_view text);
  static std::string Capitalize(std::string_view str);
  // The same for text that may be absent (null): absent text stays absent.
  static std::optional<std::string> FirstCharToUpper(const char* text);
  static std::optional<std::string> Capitalize(const char* str);

  // Scene objects

  static void SetLocalPositionX(engine::SceneObject& object, float xValue);
  static void SetLocalPositionY(engine::SceneObject& object, float yValue);
  static void SetLocalPositionZ(engine::SceneObject& object, float zValue);
  // Replaces the y of the world position, keeping its x and z.
  static void SetPositionY(engine::SceneObject& object, float yValue);
  // Local position 0, rotation the identity, scale 1.
  static void ResetXForm(engine::SceneObject& object);

  // Deferred destruction: the children go at the end of the frame and are
  // still counted as children until then.
  static void DestroyChildren(engine::SceneObject& object, const engine::SceneObject* but = nullptr);
  static void DestroyChildren(engine::SceneObject& object, const std::vector<engine::SceneObject*>& but);
  // Every child but `but` is gone when this returns, the last child first.
  static void DestroyImmediateChildren(engine::SceneObject& object, const engine::SceneObject* but = nullptr);

  // Gives the object `layer`, then its subtrees, except direct children whose
  // layer is in exceptedLayers: they keep their layer and so do their
  // subtrees. Below the direct children the list no longer applies.
  static void SetGameLayerRecursive(engine::SceneObject& object, int layer,
                                    const std::vector<int>& exceptedLayers = {});

  // Geometry (angles in radians)

  static engine::Vec2 GetVector2(engine::Vec3 v);
  static engine::Vec2 Scale(engine::Vec2 v, float xFactor, float yFactor);
  // Counter-clockwise.
  static engine::Vec2 Rotate(engine::Vec2 v, float radians);
  // atan2(x, y): 0 straight up, pi/2 to the right, -pi/2 to the left.
  static float Angle(engine::Vec2 v);
  // Angle moved into [0, 2 pi).
  static float AnglePositif(engine::Vec2 v);
  static float DistanceSqr(engine::Vec2 a, engine::Vec2 b);
  // Grows the rectangle just enough to hold the point.
  static void Add(engine::Rect& rect, engine::Vec2 point);
  // x and y of the point as fractions of the bounds, clamped to [0, 1]; 0 on a flat axis.
  static engine::Vec2 PointToNormalized(const engine::Bounds& bounds, engine::Vec2 point);
  // The screen rectangle spanned by the element's top-left and bottom-right
  // corners. Elements of an overlay canvas are in screen pixels already;
  // others are projected by `camera`, or the main camera when it is null. An
  // empty rectangle when no camera is there to project them.
  static engine::Rect GetScreenRect(const engine::RectNode& element, const engine::Camera* camera = nullptr);

  // Textures

  // PNG for RGBA32 and ARGB32; any other format logs "texture.format = NAME",
  // then gives the raw blocks of ETC2_RGBA8 and a quality-80 JPEG otherwise.
  // Empty when the texture's data cannot be read.
  static std::vector<std::uint8_t> Encode(const engine::Texture& texture);
  // An RGBA32 or ARGB32 texture in which more than one pixel in a thousand is
  // not fully opaque.
  static bool HasAlpha(const engine::Texture& texture);
  // Renders the camera once into a res x res target of its own (through the
  // world's render backend; without one the picture stays transparent black)
  // and returns it as an RGBA32 texture without a mip chain. The camera gets
  // its previous target back and the temporary one is released.
  static engine::Texture TakeScreenshot(engine::Camera& camera, int res = 128);

  // Box blur: each output pixel averages the source pixels from blurSize below
  // to blurSize - 1 above it on both axes, cut at the edges; alpha becomes 255
  // and an empty window (blurSize <= 0) gives opaque black. Computed from a
  // summed-area table, so the cost does not grow with blurSize.
  static engine::Texture Blur(const engine::Texture& image, int blurSize = 8);
  // Also sets meanColor to the mean of the source pixels, alpha 1.
  static engine::Texture Blur(const engine::Texture& image, int blurSize, engine::Color& meanColor);
  // The same bytes as Blur by walking every window pixel; the reference Blur is checked against.
  static engine::Texture BlurDirect(const engine::Texture& image, int blurSize);

private:
  static int RandomIndex(std::size_t size);
  // The weighted index of RandomPow for a list of n >= 1 elements.
  static std::size_t RandomPowIndex(std::size_t n, float probaFirst);

  template <class T>
  static void AppendText(std::string& out, const T& value);
  static void AppendObjectName(std::string& out, const engine::SceneObject& object);
};

template <class T>
void QuibraExtensions::AddIfNotExist(std::vector<T>& list, const std::type_identity_t<T>& elem) {
  if (std::find(list.begin(), list.end(), elem) == list.end()) {
    list.push_back(elem);
  }
}

template <class T>
void QuibraExtensions::RemoveRange(std::vector<T>& list, const std::vector<T>& listToRemove) {
  // Removing a list from itself would walk a list being erased; every occurrence
  // matches at least itself, so the result is an empty list.
  if (&list == &listToRemove) {
    list.clear();
    return;
  }
  for (const T& elem : listToRemove) {
    auto found = std::find(list.begin(), list.end(), elem);
    if (found != list.end()) {
      list.erase(found);
    }
  }
}

template <class T>
T QuibraExtensions::Random(const std::vector<T>& list) {
  if (list.empty()) {
    return T{};
  }
  return list[static_cast<std::size_t>(RandomIndex(list.size()))];
}

template <class T>
std::optional<std::vector<T>> QuibraExtensions::Random(const std::vector<T>& list, int count) {
  if (count < 0) {
    return std::nullopt;
  }
  const auto wanted = static_cast<std::size_t>(count);
  if (wanted >= list.size()) {
    return list;
  }
  std::vector<T> copy = list;
  auto& rng = engine::CurrentRandom();
  const int size = static_cast<int>(copy.size());
  for (int i = 0; i < count; ++i) {
    const int j = rng.Range(i, size);
    if (j != i) {
      using std::swap;
      swap(copy[static_cast<std::size_t>(i)], copy[static_cast<std::size_t>(j)]);
    }
  }
  copy.resize(wanted);
  return copy;
}

template <class T>
T QuibraExtensions::RandomPow(const std::vector<T>& list, float probaFirst) {
  if (list.empty()) {
    return T{};
  }
  return list[RandomPowIndex(list.size(), probaFirst)];
}

template <class T>
T QuibraExtensions::RandomRemove(std::vector<T>& list) {
  if (list.empty()) {
    return T{};
  }
  const auto index = static_cast<std::ptrdiff_t>(RandomIndex(list.size()));
  T removed = std::move(list[static_cast<std::size_t>(index)]);
  list.erase(list.begin() + index);
  return removed;
}

template <class T>
void QuibraExtensions::Randomize(std::vector<T>& list) {
  auto& rng = engine::CurrentRandom();
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = rng.Range(0, n);
    --n;
    using std::swap;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

template <QuibraRect R>
engine::Vec2 QuibraExtensions::Random(const R& rect) {
  auto& rng = engine::CurrentRandom();
  const float xMin = static_cast<float>(rect.xMin());
  const float yMin = static_cast<float>(rect.yMin());
  const float x = rng.Range(xMin, xMin + QuibraRectWidth(rect));
  const float y = rng.Range(yMin, yMin + QuibraRectHeight(rect));
  return {x, y};
}

template <class T>
std::string QuibraExtensions::ToJson(const std::vector<T>& list, bool withQuotationMarks) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (withQuotationMarks) {
      out += i == 0 ? "\"" : "\",\"";
    } else if (i > 0) {
      out += ',';
    }
    AppendText(out, list[i]);
  }
  if (withQuotationMarks && !list.empty()) {
    out += '"';
  }
  out += ']';
  return out;
}

// The text form of one element: texts as they are, numbers in their shortest
// form, absent values (null pointers, empty optionals) as empty text, what a
// pointer points to as that value, a scene object as its name, and any other
// type through its own ToString or one found next to it.
template <class T>
void QuibraExtensions::AppendText(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, char>) {
    out += value;
  } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    if (value != nullptr) {
      out += value;
    }
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    out += fmt::format("{}", value);
  } else if constexpr (std::is_pointer_v<T>) {
    if (value != nullptr) {
      AppendText(out, *value);
    }
  } else if constexpr (requires {
                         value.has_value();
                         *value;
                       }) {
    if (value.has_value()) {
      AppendText(out, *value);
    }
  } else if constexpr (std::is_same_v<std::remove_cv_t<T>, engine::SceneObject>) {
    AppendObjectName(out, value);
  } else if constexpr (requires {
                         { value.ToString() } -> std::convertible_to<std::string>;
                       }) {
    out += value.ToString();
  } else {
    out += ToString(value);
  }
}
