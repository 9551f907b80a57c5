import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvanta.App

// The single-line input field: a pasted line break is dropped. `submitted` is Return pressed
// in the field.
TextField {
    id: field
    property string hint
    property bool obscureText: false
    // Kind of text expected: "text" or "email".
    property string keyboardType: "text"
    // What Return stands for ("next", "done"); informational on a desktop keyboard.
    property string textInputAction: ""

    signal submitted(string text)

    implicitHeight: 56
    height: 56
    leftPadding: 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    horizontalAlignment: TextInput.AlignLeft

    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Theme.weightBold
    color: Theme.fieldText
    selectionColor: Theme.primary
    selectedTextColor: Theme.textOnInk

    placeholderText: hint
    placeholderTextColor: Theme.mutedText

    validator: OneLineValidator {}
    echoMode: obscureText ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    passwordMaskDelay: 0
    inputMethodHints: Qt.ImhNoAutoUppercase
                      | (keyboardType === "email" ? Qt.ImhEmailCharactersOnly : Qt.ImhNone)
                      | (obscureText ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : Qt.ImhNone)

    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.subtleSurface
        border.width: 1
        border.color: field.activeFocus ? Theme.ink : Theme.line
    }

    onAccepted: {
        // "next" moves on to the following field, as on a touch keyboard, past the buttons
        // Tab stops at on the way (an eye toggle).
        if (textInputAction === "next") {
            let next = nextItemInFocusChain(true)
            while (next && next !== field && !(next instanceof T.TextField))
                next = next.nextItemInFocusChain(true)
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason)
        }
        field.submitted(field.text)
    }
}
