/*
 * Runs RegisterCommand's shared server-registration path with its second argument true.
 */
#include "cli/UnregisterCommand.h"

#include "cli/RegisterCommand.h"

int RunUnregisterCommand(TCommandContext &ctx) {
  return RunServerRegistration(ctx, true);
}
