#pragma once

class QCoreApplication;

// Keeps the keyboard focus where people see it. An item that takes the focus with Tab or
// Backtab scrolls into view in every Flickable around it (a dialog's column, the settings page,
// a list), so that its focus mark shows and Tab goes on to a list's next rows; a click or a
// view's own focus leaves the scroll as it is. A focused item that is hidden (a dialog's step
// that ends) hands the focus to the scope around it, so that Tab goes on from there instead of
// from an item nobody sees.
namespace keyboard_focus {

// Watches the focus of every Qt Quick item of the application; once is enough.
void install(QCoreApplication *application);

} // namespace keyboard_focus
