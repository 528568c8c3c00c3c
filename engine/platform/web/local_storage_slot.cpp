/*
 * Keeps text under a key in the browser's localStorage, behind the ValueSlot interface. Calls pass
 * C strings to two JavaScript functions, which turn exceptions into text and answer with a
 * malloc'd string that Take copies and frees. Reading tells absent, failed and found apart by the
 * answer's first character; writing takes an empty answer as success.
 */
#include "engine/platform/web/local_storage_slot.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// Each returns a malloc'd UTF-8 string the caller frees: the value, or the
// error's name prefixed with '!' ('\0' alone for an absent value).
// The page's own script: the C++ formatter would rewrite its operators.
// clang-format off
EM_JS(char*, web_storage_get, (const char* key), {
  var result;
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    // The "=" keeps a stored empty string ("=") apart from an absent key (""), and a stored "!x"
    // ("=!x") apart from an error.
    result = value === null ? "" : "=" + value;
  } catch (e) {
    result = "!" + (e && e.name ? e.name : String(e));
  }
  var size = lengthBytesUTF8(result) + 1;
  var out = _malloc(size);
  stringToUTF8(result, out, size);
  return out;
});

EM_JS(char*, web_storage_set, (const char* key, const char* value), {
  var result = "";
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
  } catch (e) {
    result = e && e.name ? e.name : String(e);
  }
  var size = lengthBytesUTF8(result) + 1;
  var out = _malloc(size);
  stringToUTF8(result, out, size);
  return out;
});
// clang-format on

std::string Take(char* text) {
  std::string out(text);
  std::free(text);
  return out;
}

class LocalStorageSlot final : public ValueSlot {
public:
  explicit LocalStorageSlot(std::string key) : key_(std::move(key)) {}

  // An absent key is a success with `text` reset; on failure `text` stays as it was.
  bool Read(std::optional<std::string>& text, std::string& error) override {
    const std::string got = Take(web_storage_get(key_.c_str()));
    if (got.empty()) {
      text.reset();
      return true;
    }
    if (got[0] == '!') {
      error = got.substr(1);
      return false;
    }
    text = got.substr(1);
    return true;
  }

  bool Write(const std::string& text, std::string& error) override { return Set(key_, text, error); }

  // Each call replaces the copy set aside before it.
  bool SetAside(const std::string& text, std::string& error) override { return Set(key_ + ".damaged", text, error); }

  std::string name() const override { return "the page's storage (\"" + key_ + "\")"; }

private:
  static bool Set(const std::string& key, const std::string& text, std::string& error) {
    // Text must hold no null byte: c_str() would end there and the rest would not be stored.
    error = Take(web_storage_set(key.c_str(), text.c_str()));
    return error.empty();
  }

  std::string key_;
};

}  // namespace

std::unique_ptr<ValueSlot> MakeLocalStorageSlot(std::string key) {
  return std::make_unique<LocalStorageSlot>(std::move(key));
}

}  // namespace engine
