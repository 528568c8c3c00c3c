#pragma once
// Every scene object and component owns a lifetime token; weak handles watch it.
// The token is dropped the moment its owner is destroyed, so handles read empty
// even while the memory itself is still waiting to be freed.

#include <memory>

namespace engine {

struct LifetimeToken {};

class HasLifetime {
public:
  HasLifetime() : token_(std::make_shared<LifetimeToken>()) {}
  HasLifetime(const HasLifetime&) = delete;
  HasLifetime& operator=(const HasLifetime&) = delete;

  std::weak_ptr<LifetimeToken> lifetime() const { return token_; }
  bool alive() const { return token_ != nullptr; }

protected:
  void EndLifetime() { token_.reset(); }

private:
  std::shared_ptr<LifetimeToken> token_;
};

}  // namespace engine
