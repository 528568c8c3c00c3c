/*
 * Validation makes sure that each address can stand in a mail link as it is, because the click
 * path appends it to "mailto:" without escaping. A click is resolved in steps: pointer position to
 * link index, index to link id, id to address, which then goes to the world's URL opener.
 */
#include "game/menus/EmailController.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/text.h"

namespace Menu {

namespace {

bool IsPlainMailAddress(std::string_view address) {
  const auto at = address.find('@');
  // Text is required on both sides of a single "@": "a@b" passes, while "a@", "@b", "a@b@c" and an
  // empty address fail. No dot is asked for in the domain.
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string_view::npos)
    return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // as unsigned values they are accepted.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == '?' || c == '&' || c == '#' || c == '/' || c == '%';
  });
}

}  // namespace

bool EmailController::Validate(const engine::SceneObject& object, std::string& error) {
  const EmailController* credits = object.Find<EmailController>();
  if (!credits) return true;
  if (!object.Find<engine::Text>()) {
    error = "the credits label needs a Text on its own object";
    return false;
  }
  const std::pair<const char*, const std::string*> addresses[] = {{"EmailTalvo", &credits->EmailTalvo},
                                                                  {"EmailVendri", &credits->EmailVendri},
                                                                  {"EmailQuessa", &credits->EmailQuessa}};
  for (const auto& [field, address] : addresses) {
    if (!IsPlainMailAddress(*address)) {
      error = std::string(field) + " \"" + *address + "\" is not a plain mail address such as name@example.org";
      return false;
    }
  }
  return true;
}

void EmailController::OnPointerClick(const engine::PointerEvent& eventData) {
  const engine::Text* label = object().Find<engine::Text>();
  if (!label) return;
  const int link = label->FindIntersectingLink(eventData.position);
  // A negative index means that the click hit no link.
  if (link < 0) return;
  const std::string id = label->GetLinkID(link);
  const std::pair<std::string_view, const std::string*> contacts[] = {
      {"IDTalvo", &EmailTalvo}, {"IDVendri", &EmailVendri}, {"IDQuessa", &EmailQuessa}};
  for (const auto& [linkId, address] : contacts) {
    if (id != linkId) continue;
    if (auto* urls = world().Service<engine::UrlOpener>())
      urls->Open("mailto:" + *address);
    else
      engine::Log::Warning("EmailController: no URL opener, the mail link is not opened");
    return;
  }
}

}  // namespace Menu
