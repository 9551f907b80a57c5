import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A text action of a dialog: by default the quiet one under a dialog's main button (resend a
// mail or a code).
Button {
    id: button
    property color tint: Theme.dialogTextButton

    implicitHeight: 40
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.TabFocus
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Theme.weightExtraBold

    background: Rectangle {
        radius: height / 2
        color: "transparent"
        StateLayer { control: button; tint: button.tint }
    }
    contentItem: PlainText {
        text: button.text
        font: button.font
        color: button.enabled ? button.tint : Theme.disabledContent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
