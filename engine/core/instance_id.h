#pragma once
// A number no other object of the run has had: a copy or an assignment gets a
// new one, so a cache keyed by it never mistakes a new object for an old one
// that lived at the same address.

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
    static std::uint64_t next = 0;  // main thread only, as the whole engine
    return ++next;
  }
  std::uint64_t value_;
};

}  // namespace engine
