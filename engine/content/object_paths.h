#pragma once
// Object paths inside a scene or template ("Canvas/TimeBar"), walked the same
// way over the trees read from content (for checks) and over real objects
// (when building), so both agree on what a path names and say the same when
// it names nothing.
//
// In a scene the first part names a root object. In a template "." is the
// template's root and the parts name children from it. Among siblings of one
// name the first counts; names with '/' or ':' cannot be reached.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine::content_detail {

struct PathScope {
  // A scene when false: paths start at `roots`.
  bool fromRoot = false;
  // "this scene", "this template", "this instance of \"ui/button\"".
  std::string where;
  // An override target may be empty, naming the instance root itself.
  bool emptyIsRoot = false;
};

// `childrenOf(node)` gives a node's children in order, `nameOf(node)` its name.
template <class Node, class ChildrenOf, class NameOf>
const Node* WalkObjectPath(std::string_view path, const PathScope& scope, const Node* root,
                           const std::vector<const Node*>& sceneRoots, ChildrenOf childrenOf, NameOf nameOf,
                           std::string& error) {
  if (path.empty()) {
    if (scope.emptyIsRoot && root) return root;
    error = "empty object path";
    return nullptr;
  }
  if (path == ".") {
    if (scope.fromRoot && root) return root;
    error = fmt::format("\".\" names a template's root; paths in {} start with a root object's name", scope.where);
    return nullptr;
  }
  const Node* current = nullptr;
  std::string_view walked;
  std::size_t at = 0;
  while (true) {
    const std::size_t slash = path.find('/', at);
    const std::string_view part =
        path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part.empty()) {
      error = fmt::format("malformed object path \"{}\"", path);
      return nullptr;
    }
    const Node* next = nullptr;
    if (!current && !scope.fromRoot) {
      for (const Node* r : sceneRoots)
        if (nameOf(r) == part) {
          next = r;
          break;
        }
      if (!next) {
        error = fmt::format("no object \"{}\" in {}: no root object \"{}\"", path, scope.where, part);
        return nullptr;
      }
    } else {
      const Node* parent = current ? current : root;
      for (const Node* c : childrenOf(parent))
        if (nameOf(c) == part) {
          next = c;
          break;
        }
      if (!next) {
        if (current) {
          error = fmt::format("no object \"{}\" in {}: \"{}\" has no child \"{}\"", path, scope.where, walked, part);
        } else {
          error = fmt::format("no object \"{}\" in {}: the root has no child \"{}\"", path, scope.where, part);
        }
        return nullptr;
      }
    }
    current = next;
    if (slash == std::string_view::npos) return current;
    walked = path.substr(0, slash);
    at = slash + 1;
  }
}

}  // namespace engine::content_detail
