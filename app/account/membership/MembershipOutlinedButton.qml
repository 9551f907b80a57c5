import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The red outlined button that manages an active membership, 38 high. Its label is the
// server's: one too long for the width the button is given ends in "…", and the whole label
// shows on hover.
Button {
    id: button

    implicitHeight: 38
    hoverEnabled: true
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
        id: label
        objectName: "membershipOutlinedLabel"
        text: DisplayText.line(button.text)
        font: button.font
        color: Theme.error
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    PlainToolTip {
        objectName: "membershipOutlinedTip"
        visible: button.hovered && label.truncated
        delay: 500
        text: button.text
    }
}
