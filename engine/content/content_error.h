#pragma once
// Where content was refused and why: the file (relative to the content
// folder), the JSON pointer of the offending value and what was expected.
// Content faults take the form of every JSON reader's (json_error.h).

#include "engine/json/json_error.h"

namespace engine {

using ContentError = JsonError;

}  // namespace engine
