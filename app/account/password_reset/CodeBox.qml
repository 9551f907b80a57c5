import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One box of the six-digit code. What is typed or pasted goes to the state, which spreads
// the digits over the boxes and moves the focus; Backspace in an empty box steps back.
TextField {
    id: box
    required property int index
    required property PasswordResetDialogState dialogState

    implicitHeight: 54
    padding: 0
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    inputMethodHints: Qt.ImhDigitsOnly
    validator: OneLineValidator {}
    font.family: Theme.fontFamily
    font.pixelSize: 20
    font.weight: Theme.weightBlack
    color: Theme.heading
    selectionColor: Theme.primary
    selectedTextColor: Theme.textOnInk
    text: dialogState.codeDigits[index]

    background: Rectangle {
        radius: 10
        color: Theme.fieldFill
        border.width: box.activeFocus ? 1.4 : 1
        border.color: box.activeFocus ? Theme.ink : Theme.line
    }

    onTextEdited: dialogState.onCodeChanged(index, text)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Backspace && dialogState.backspaceInBox(index))
            event.accepted = true
    }
}
