#pragma once
// A template: an object tree from content/templates, made into instances at
// run time (Create) or as part of scenes and other templates. Shared and
// read-only, owned by its content database.

#include <string>

#include "engine/content/object_description.h"

namespace engine {

class ContentDatabase;

class Template {
public:
  Template(std::string name, std::string file, const ContentDatabase& database)
      : name_(std::move(name)), file_(std::move(file)), database_(&database) {}
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& name() const { return name_; }  // "enemies/blob"
  const std::string& file() const { return file_; }  // "templates/enemies/blob.json"
  const ContentDatabase& database() const { return *database_; }

  const ObjectDescription& root() const { return root_; }
  ObjectDescription& root() { return root_; }

private:
  std::string name_;
  std::string file_;
  const ContentDatabase* database_;
  ObjectDescription root_;
};

}  // namespace engine
