import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The dialogs' filled action: dark pill with white text.
Button {
    id: button
    implicitHeight: 40
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: 500

    background: Rectangle {
        radius: height / 2
        color: Theme.ink
        opacity: button.down ? 0.88 : 1
    }
    contentItem: Text {
        text: button.text
        font: button.font
        color: "#FFFFFF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
