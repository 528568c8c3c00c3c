#pragma once
// A description of the fields a type lists in its Fields(visitor): the one
// list that also drives loading, so an inspector or a check sees what the
// loader accepts.

#include <string>
#include <vector>

namespace engine {

class Registry;

struct FieldInfo {
  std::string name;
  std::string type;  // "float", "list of EnemyStats record name", ...
};

// Carried through a description; collects faults of the declarations
// themselves (a pointer to an unregistered type, a field listed twice).
struct DescribeContext {
  explicit DescribeContext(const Registry& r) : registry(r) {}
  const Registry& registry;
  // Records live outside any scene, so they cannot hold object references.
  bool objectReferencesAllowed = true;
  std::string where;  // "Enemy.outline", for problems
  // Nested values being described; a type that holds itself stops here.
  int depth = 0;
  std::vector<std::string> problems;
};

}  // namespace engine
