#pragma once
// The host's side of the add-in, behind Tools ▸ "Valutrix...": it creates the add-in's object once
// per window, hands it the Application object through WordApplication and tells it to Run. The
// object is kept for the next launch and let go, by Release, before the document closes, so the
// add-in's last calls still find the document.
#include "com/ComPtr.h"
#include "com/OleObject.h"

#include <string>

namespace document {

inline constexpr const char *AddInProgId = "AmtWord.Converter";

class AddInLauncher {
public:
  explicit AddInLauncher(TComPtr<IDispatch> application, std::string progId = AddInProgId);

  // Creates the object when none is held, puts the Application object into WordApplication and
  // calls Run. A failed creation or put raises its error and Run is not called; after a failed
  // creation nothing is held, so the next launch tries again.
  void Launch();
  void Release() { FAddIn = TOleObject(); }
  bool Holds() const { return static_cast<bool>(FAddIn); }

private:
  TComPtr<IDispatch> FApplication;
  std::string FProgId;
  TOleObject FAddIn;
};

} // namespace document
