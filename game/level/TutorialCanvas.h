#pragma once
// Shows one page of the tutorial panel. It sits on the last child of the
// object holding the pages, so its parent's children are the pages, page 1
// first.

#include "engine/core/component.h"

class TutorialCanvas : public engine::Component {
public:
  template <class V>
  void Fields(V&) {}
  template <class V>
  void Methods(V& v) {
    v("SetTutorial", &TutorialCanvas::SetTutorial);
  }

  // Shows page `number` (1 is the first); 0 shows nothing. A page that does
  // not exist is logged as an error.
  void SetTutorial(int number);
};
