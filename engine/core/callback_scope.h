#pragma once
// Counts user callbacks in progress, so the world frees memory only when none
// of them can still be running code of a destroyed object.

namespace engine {

class CallbackScope {
public:
  explicit CallbackScope(int& depth) : depth_(depth) { ++depth_; }
  ~CallbackScope() { --depth_; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

private:
  int& depth_;
};

}  // namespace engine
