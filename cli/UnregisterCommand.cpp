#include "UnregisterCommand.h"

#include "RegisterCommand.h"

int RunUnregisterCommand(TCommandContext &ctx) {
  return RunServerRegistration(ctx, true);
}
