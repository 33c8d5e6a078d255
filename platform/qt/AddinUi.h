#pragma once
// The user interface of an add-in library inside its host: where the host installed no ports of its
// own, the library's dialogs and message boxes run in the host's event loop, each modal in its own
// loop (a user, or a test acting as one, answers it), the cursor through the window system; help
// goes to the window system's help. Where the host did (a scripted user), they go to the host's.
// Called once, when the library is first asked for its classes.
void InstallAddinUi();
