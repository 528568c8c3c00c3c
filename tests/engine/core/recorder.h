/*
 * Turns component lifecycle hooks into text entries such as "Menu:create", so a test can check
 * call order by comparing lists of strings. The hooks go through Note; create and update then hand
 * the component to an optional callback, which lets a test act from inside the hook. Only narrows
 * a journal down by ending.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace coretest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void OnCreate() override {
    Note("create");
    if (onCreate) onCreate(*this);
  }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    Note("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnActivated() override { Note("enable"); }
  void OnDeactivated() override { Note("disable"); }
  void OnRemoved() override { Note("destroy"); }

  std::function<void(Recorder&)> onCreate;
  std::function<void(Recorder&)> onUpdate;
  const std::string& label() const { return label_; }

private:
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  // Not owned: the journal must outlive the component, whose removal is noted too.
  Journal* journal_;
  std::string label_;
};

// Journal entries that end with the given suffix, in order.
inline Journal Only(const Journal& journal, const std::string& suffix) {
  Journal out;
  // The size check comes first because the subtraction would wrap around for an entry shorter than
  // the suffix.
  for (const auto& e : journal)
    if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
  return out;
}

}  // namespace coretest
