#pragma once
// The user interface of an add-in library inside its host. The library keeps its own copy of the
// user-interface ports: it shows its dialogs and message boxes in the host's event loop, each
// modal in its own loop (a user, or a test acting as one, answers it), the cursor through the
// window system; help goes to the window system's help. Called once, when the library is first
// asked for its classes.
void InstallAddinUi();
