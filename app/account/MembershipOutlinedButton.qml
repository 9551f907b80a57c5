import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The red outlined button that manages an active membership, 38 high.
Button {
    id: button

    implicitHeight: 38
    leftPadding: 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 0
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Theme.weightBlack

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        border.width: 1
        border.color: Theme.manageBorder
        StateLayer { control: button; tint: Theme.error }
    }
    contentItem: PlainText {
        text: button.text
        font: button.font
        color: Theme.error
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
