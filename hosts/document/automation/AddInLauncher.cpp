/*
 * Creates the add-in object from FProgId on the first launch, then on every launch hands it the
 * Application object and calls Run.
 */
#include "document/automation/AddInLauncher.h"

#include "com/ObjectCreation.h"

#include <utility>

namespace document {

AddInLauncher::AddInLauncher(TComPtr<IDispatch> application, std::string progId)
    : FApplication(std::move(application)), FProgId(std::move(progId)) {}

void AddInLauncher::Launch() {
  if (!FAddIn)
    FAddIn = TOleObject(CreateOleObject(FProgId));
  FAddIn.Put("WordApplication", TVariant(FApplication));
  FAddIn.Call("Run");
}

} // namespace document
