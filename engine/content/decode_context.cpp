/*
 * Gives the field codecs their name lookups and collects the fault when one fails. A lookup that
 * finds nothing suitable calls Fail, which ties the message to the file and pointer being read at
 * that moment, and returns null or a result that isn't ok.
 */
#include "engine/content/decode_context.h"

#include <fmt/format.h>

#include "engine/content/content_catalog.h"
#include "engine/content/registry.h"

namespace engine {

// Callers may go on after a fault and fail again; the first message and its pointer stay.
void DecodeContext::Fail(std::string message) {
  if (failed()) return;
  error_ = ContentError{file_, pointer_, std::move(message)};
}

void DecodeContext::Expected(std::string_view what, const nlohmann::json& value) {
  Fail(fmt::format("expected {}, found {}", what, DescribeJsonValue(value)));
}

const void* DecodeContext::Record(std::type_index type, const std::string& name) {
  // Null when the type isn't registered; the message then just says "record".
  const RecordType* wanted = registry_->FindRecordType(type);
  const std::string_view wantedName = wanted ? std::string_view(wanted->name()) : std::string_view("record");
  const RecordEntry* entry = catalog_->FindRecord(name);
  if (!entry) {
    Fail(fmt::format("no {} record named \"{}\"", wantedName, name));
    return nullptr;
  }
  // Compares the registered types by address, so only the exact type passes; a record of a derived
  // type is refused too.
  if (entry->type != wanted) {
    Fail(fmt::format("record \"{}\" is a {}, not a {}", name, entry->type->name(), wantedName));
    return nullptr;
  }
  return entry->instance.get();
}

const Template* DecodeContext::TemplateNamed(const std::string& name) {
  const Template* t = catalog_->FindTemplate(name);
  if (!t) Fail(fmt::format("no template named \"{}\"", name));
  return t;
}

const void* DecodeContext::Asset(std::type_index type, const std::string& name) {
  const AssetKind* kind = registry_->FindAssetKind(type);
  if (!kind) {
    Fail("this field's type is neither a registered record type nor an asset kind");
    return nullptr;
  }
  std::string error;
  const void* asset = catalog_->LoadAsset(*kind, name, error);
  if (!asset) Fail(error);
  return asset;
}

ObjectFound DecodeContext::Object(const ObjectRequest& request) {
  if (!objects_) {
    Fail("object references can only be used in scenes and templates");
    return {};
  }
  std::string error;
  ObjectFound found = objects_->Resolve(request, *registry_, error);
  // A resolver that gives no reason still yields a message, since failure is judged by ok and not
  // by the text.
  if (!found.ok) Fail(error.empty() ? fmt::format("no object \"{}\"", request.path) : error);
  return found;
}

}  // namespace engine
