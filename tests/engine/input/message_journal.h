#pragma once
// A component that writes every pointer message its object receives, with
// the frame number, into a journal of readable lines.

#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace inputtest {

using Journal = std::vector<std::string>;

inline std::string Describe(const engine::MessageValue& value) {
  if (const auto* v = std::get_if<engine::Vec2>(&value)) return fmt::format("({}, {})", v->x, v->y);
  if (const auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return "?";
}

class MessageJournal : public engine::Component {
public:
  explicit MessageJournal(Journal& journal,
                          std::vector<std::string> names = {"OnPointerPosition", "OnPointerPress", "OnPointerRelease"})
      : journal_(&journal), names_(std::move(names)) {}

  void OnCreate() override {
    for (const auto& name : names_)
      OnMessage(name, [this, name](const engine::MessageValue& value) {
        journal_->push_back(fmt::format("{} {} {}", world().time().frameCount(), name, Describe(value)));
      });
  }

private:
  Journal* journal_;
  std::vector<std::string> names_;
};

}  // namespace inputtest
