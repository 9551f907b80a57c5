import QtQuick
import Corvanta.App

// The sign-in form's message dialog: the shared one with the form's corner radius, line height
// and text button.
MessageDialog {
    objectName: "loginMessageDialog"
    cornerRadius: Theme.radiusCard
    messageLineHeight: 1.55
    textButton: true
}
