/*
 * Turns a folder of JSON files into a filled catalog, in passes that build on one another. Files
 * are listed and parsed first, then records and templates are entered without their contents, and
 * only after that are record fields, template trees and scenes read. That order lets a reference
 * find its target before the target has been read. The helpers return false with the fault in the
 * ContentError they share, and the load stops there; what was entered before stays in the catalog.
 */
#include "engine/content/content_loader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/content/content_catalog.h"
#include "engine/content/content_checks.h"
#include "engine/content/decode_context.h"
#include "engine/content/object_description_reader.h"
#include "engine/content/registry.h"
#include "engine/core/file_paths.h"
#include "engine/json/checked_json.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One file on its way through the passes. The document stays null until ParseAll fills it, and
// name is the key of the catalog entry made from it.
struct ContentFile {
  std::string name;  // "enemies/blob"
  std::string file;  // "records/enemies/blob.json"
  fs::path path;
  json document;
};

// The .json files under root/folder, sorted by name so loading (and the
// first fault reported) is the same on every machine.
bool ListFiles(const fs::path& root, const std::string& folder, bool recursive, std::vector<ContentFile>& out,
               ContentError& error) {
  const fs::path base = root / folder;
  std::error_code ec;
  // A folder that isn't there counts as an empty one, so content without templates, say, still
  // loads.
  if (!fs::exists(base, ec)) return true;
  if (!fs::is_directory(base, ec)) {
    error = {folder, "", "expected a folder"};
    return false;
  }
  std::string outside;
  const fs::path realRoot = RealPath(root);
  // The extension is compared exactly, so "blob.JSON" is passed over. Dropping the last 5
  // characters turns "enemies/blob.json" into the name "enemies/blob".
  auto add = [&](const fs::directory_entry& entry) {
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc) || entry.path().extension() != ".json") return;
    const std::string relative = entry.path().lexically_relative(base).generic_string();
    // A link inside the folder may lead anywhere; nothing of such a file is read.
    if (!RealPathInside(entry.path(), realRoot)) {
      if (outside.empty()) outside = folder + "/" + relative;
      return;
    }
    out.push_back({relative.substr(0, relative.size() - 5), folder + "/" + relative, entry.path(), {}});
  };
  // The error-code forms don't throw. A failed step also ends the walk, so ec has to be looked at
  // afterwards to tell a complete list from one cut short.
  if (recursive) {
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) add(*it);
  } else {
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) add(*it);
  }
  if (ec) {
    error = {folder, "", "the folder couldn't be listed"};
    return false;
  }
  if (!outside.empty()) {
    error = {outside, "", "the file leads out of the content folder (a link to somewhere else), so it is not read"};
    return false;
  }
  std::sort(out.begin(), out.end(), [](const ContentFile& a, const ContentFile& b) { return a.name < b.name; });
  return true;
}

// Runs over whole lists before the catalog is touched, so a syntax fault in any file leaves the
// catalog as it was.
bool ParseAll(std::vector<ContentFile>& files, ContentError& error) {
  for (ContentFile& f : files) {
    auto document = ReadCheckedJson(f.path, f.file, error);
    if (!document) return false;
    f.document = std::move(*document);
  }
  return true;
}

// A record file: {"type": "EnemyStats", "fields": {...}}.
bool CreateRecord(const ContentFile& f, const Registry& registry, ContentCatalog& catalog, ContentError& error) {
  const json& j = f.document;
  if (!j.is_object()) {
    error = {f.file, "",
             fmt::format("expected record {{\"type\": ..., \"fields\": {{...}}}}, found {}", DescribeJsonValue(j))};
    return false;
  }
  // Unknown keys are looked for before missing ones, so a misspelt "typ" is reported as such and
  // not as a missing "type".
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "type" && it.key() != "fields") {
      error = {f.file, PointerStep("", it.key()),
               fmt::format("unknown key \"{}\" of a record (keys: type, fields)", it.key())};
      return false;
    }
  auto type = j.find("type");
  if (type == j.end()) {
    error = {f.file, "", "missing required key \"type\""};
    return false;
  }
  if (!type->is_string()) {
    error = {f.file, "/type", fmt::format("expected record type name, found {}", DescribeJsonValue(*type))};
    return false;
  }
  const RecordType* recordType = registry.FindRecordType(type->get_ref<const std::string&>());
  if (!recordType) {
    error = {f.file, "/type", fmt::format("unknown record type \"{}\"", type->get_ref<const std::string&>())};
    return false;
  }
  // Leaving "fields" out is allowed: the record then keeps the values Create() gave it. When
  // present it must be an object, which ApplyRecordFields relies on.
  if (auto fields = j.find("fields"); fields != j.end() && !fields->is_object()) {
    error = {f.file, "/fields", fmt::format("expected object of fields, found {}", DescribeJsonValue(*fields))};
    return false;
  }
  catalog.records()[f.name] = RecordEntry{f.name, f.file, recordType, recordType->Create()};
  return true;
}

bool ApplyRecordFields(const ContentFile& f, const Registry& registry, ContentCatalog& catalog, ContentError& error) {
  auto fields = f.document.find("fields");
  if (fields == f.document.end()) return true;
  // CreateRecord must have run for this file, because the entry's type and instance are used here
  // without a check.
  RecordEntry& entry = catalog.records()[f.name];
  DecodeContext ctx(registry, catalog, f.file);
  // The context starts at the document's root, while the values handed over lie under "fields";
  // without this step the reported pointers would lack that part.
  ctx.pointer("/fields");
  entry.type->ApplyFields(entry.instance.get(), *fields, ctx);
  if (ctx.failed()) error = ctx.error();
  return !ctx.failed();
}

}  // namespace

bool LoadContentFolder(ContentCatalog& catalog, const Registry& registry, const ContentDatabase& owner,
                       ContentError& error) {
  std::error_code ec;
  if (!fs::is_directory(catalog.root(), ec)) {
    error = {"", "", fmt::format("content folder \"{}\" doesn't exist", catalog.root().string())};
    return false;
  }
  if (const auto problems = registry.Problems(); !problems.empty()) {
    error = {"", "", "type registration: " + problems.front()};
    return false;
  }

  // Names are relative to each of the three folders, so a record and a template may share one.
  // Scenes are taken from the top level of their folder only.
  std::vector<ContentFile> records, templates, scenes;
  if (!ListFiles(catalog.root(), "records", true, records, error) ||
      !ListFiles(catalog.root(), "templates", true, templates, error) ||
      !ListFiles(catalog.root(), "scenes", false, scenes, error))
    return false;
  if (!ParseAll(records, error) || !ParseAll(templates, error) || !ParseAll(scenes, error)) return false;

  // Every record and template exists (empty) before any field is read, so
  // references between them may point any way.
  for (const ContentFile& f : records)
    if (!CreateRecord(f, registry, catalog, error)) return false;
  for (const ContentFile& f : templates)
    catalog.templates()[f.name] = std::make_unique<Template>(f.name, f.file, owner);

  for (const ContentFile& f : records)
    if (!ApplyRecordFields(f, registry, catalog, error)) return false;

  for (const ContentFile& f : templates) {
    DecodeContext ctx(registry, catalog, f.file);
    ReadObjectDescription(f.document, catalog.templates()[f.name]->root(), ctx);
    if (ctx.failed()) {
      error = ctx.error();
      return false;
    }
  }
  // Needs the trees of all templates, so it can't move into the loop above; the document checks
  // follow once nesting has passed.
  if (!CheckTemplateNesting(catalog, error)) return false;
  for (const auto& [name, t] : catalog.templates())
    if (!CheckTemplateDocument(*t, registry, catalog, error)) return false;

  for (const ContentFile& f : scenes) {
    // Built in a local and moved into the catalog after its check, so a refused scene is never
    // entered.
    SceneDescription desc;
    desc.name = f.name;
    desc.file = f.file;
    DecodeContext ctx(registry, catalog, f.file);
    ReadSceneDescription(f.document, desc, ctx);
    if (ctx.failed()) {
      error = ctx.error();
      return false;
    }
    if (!CheckSceneDocument(desc, registry, catalog, error)) return false;
    catalog.scenes()[f.name] = std::move(desc);
  }
  return true;
}

}  // namespace engine
