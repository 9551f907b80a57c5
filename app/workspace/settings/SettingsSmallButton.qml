import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The settings page's outlined button, 38 high; greyed while disabled.
Button {
    id: button

    implicitHeight: 38
    leftPadding: 15
    rightPadding: 15
    topPadding: 0
    bottomPadding: 0
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Theme.weightBlack

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        border.width: 1
        border.color: button.enabled ? Theme.line : "#E7EAF0"
        StateLayer { control: button; tint: Theme.heading }
    }
    contentItem: PlainText {
        text: button.text
        font: button.font
        color: button.enabled ? Theme.heading : Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
