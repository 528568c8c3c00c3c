#pragma once
// A number no other object of the run has had: a copy or an assignment gets a
// new one, so a cache keyed by it never mistakes a new object for an old one
// that lived at the same address.

#include <atomic>
#include <cstdint>

namespace engine {

class InstanceId {
public:
  InstanceId() : value_(Next()) {}
  InstanceId(const InstanceId&) : value_(Next()) {}
  InstanceId& operator=(const InstanceId&) {
    value_ = Next();
    return *this;
  }

  std::uint64_t value() const { return value_; }

private:
  static std::uint64_t Next() {
    // Content is read on a thread of its own at start (app/runner.cpp).
    static std::atomic<std::uint64_t> next = 0;
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  std::uint64_t value_;
};

}  // namespace engine
