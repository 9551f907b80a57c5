import QtQuick

// The password reset dialog's main action: a little taller than the sign-up one.
DialogPrimaryButton {
    implicitHeight: 52
    font.pixelSize: 16
    disabledFill: "#B9BEC7"
}
