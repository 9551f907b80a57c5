import QtQuick
import Corvanta.App

// The sign-in form's message dialog: the shared one with the form's corner radius, line height
// and text button; it goes once closed.
MessageDialog {
    objectName: "loginMessageDialog"
    cornerRadius: 10
    messageLineHeight: 1.55
    textButton: true
    destroyOnClose: true
}
