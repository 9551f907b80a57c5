import QtQuick
import Corvanta.App

// The password reset dialog's main action: a little taller than the sign-up one.
DialogPrimaryButton {
    implicitHeight: 52
    labelSize: 15.5
    disabledFill: "#B9BEC7"
}
