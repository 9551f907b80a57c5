import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A dialog's action: the filled dark pill with white text, or (filled: false) a text button
// in the scheme's primary colour.
Button {
    id: button
    property bool filled: true
    property real cornerRadius: height / 2
    readonly property color contentColor: filled ? Theme.textOnInk : Theme.primary

    implicitHeight: Theme.dialogButtonHeight
    leftPadding: filled ? 24 : 12
    rightPadding: filled ? 24 : 12
    font.family: Theme.fontFamily
    font.pixelSize: Theme.dialogButtonTextSize
    font.weight: Theme.weightMedium

    background: Rectangle {
        radius: button.cornerRadius
        color: button.filled ? Theme.ink : "transparent"
        StateLayer { control: button; tint: button.contentColor }
    }
    contentItem: Text {
        text: button.text
        font: button.font
        color: button.contentColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
