#pragma once
// Shows a dialog modally and gives its modal result. Dialogs close themselves with done(mrOk),
// done(mrCancel), ...; a dialog rejected by Esc or its close box gives mrCancel.
//
// A test installs a hook (the scripted user) that receives each dialog fully created and shown,
// fills in its controls and chooses the result, with no event loop. Without a hook on a platform
// that has no screen the program stops at once with a message naming the dialog instead of
// waiting for a user who will never come.
#include "ui/UiPorts.h"

class QDialog;

class IModalHook {
public:
  virtual ~IModalHook() = default;
  virtual TModalResult RunModal(QDialog &dialog) = 0;
};

// Installs hook (nullptr: none) and returns the one it replaces.
IModalHook *SetModalHook(IModalHook *hook);

TModalResult ShowModal(QDialog &dialog);

// Runs the dialog's own event loop; refuses (fatally) on a platform without a screen.
int ExecDialog(QDialog &dialog);
