#pragma once
// The credits label: a rich-text Text on the same object whose links, by id,
// stand for the three contacts. Tapping a link opens a new mail to that
// contact in the system's mail program; a tap beside the links does nothing.
//
// Link ids: "IDTalvo", "IDVendri", "IDQuessa".

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace Menu {

class EmailController : public engine::Component, public engine::ClickHandler {
public:
  // The contacts' mail addresses, set in content.
  std::string EmailTalvo;
  std::string EmailVendri;
  std::string EmailQuessa;

  template <class V>
  void Fields(V& v) {
    v("EmailTalvo", EmailTalvo);
    v("EmailVendri", EmailVendri);
    v("EmailQuessa", EmailQuessa);
  }

  // Refuses a label without a Text, and an address that is not a plain mail
  // address (one "@", nothing that a mail link would read as more than the
  // address: no spaces, "?", "&", "#", "/", "%" or control characters).
  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnPointerClick(const engine::PointerEvent& eventData) override;
};

}  // namespace Menu
