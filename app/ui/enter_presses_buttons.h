#pragma once

class QCoreApplication;

// Return and Enter press the button that has the keyboard focus, as Space does. Qt Quick's
// buttons answer Space alone, while people press either key on a focused button; a key the
// button does not take goes on as it came (a field's Return, a dialog's Enter).
namespace enter_presses_buttons {

// Watches the key events of every Qt Quick window of the application; once is enough.
void install(QCoreApplication *application);

} // namespace enter_presses_buttons
