import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The dark filled button of the membership views, 38 high.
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
        color: Theme.ink
        StateLayer { control: button; tint: Theme.textOnInk }
    }
    contentItem: PlainText {
        text: button.text
        font: button.font
        color: Theme.textOnInk
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
