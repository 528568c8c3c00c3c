/*
 * Runs a content-bound call through one program-wide resolver, which turns it into an action to
 * invoke.
 */
#include "engine/ui/action_list.h"

#include "engine/core/log.h"

namespace engine {

namespace {

ActionResolver& Resolver() {
  static ActionResolver resolver;
  return resolver;
}

}  // namespace

void SetActionResolver(ActionResolver resolver) { Resolver() = std::move(resolver); }

void RunPersistentCall(const PersistentCall& call, SceneObject* context, const MessageValue& eventValue) {
  BoundAction action;
  // With no resolver set, the action stays empty and the call ends in the warning below.
  if (Resolver()) action = Resolver()(call, context);
  if (!action) {
    Log::Warning("Unresolved action " + call.component + "." + call.method + " on \"" + call.target + "\"");
    return;
  }
  // An argument set in content wins; monostate means none was given, so the event's value is
  // passed.
  const bool bound = !std::holds_alternative<std::monostate>(call.argument);
  action(bound ? call.argument : eventValue);
}

}  // namespace engine
