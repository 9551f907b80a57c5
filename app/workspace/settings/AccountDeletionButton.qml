import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// "삭제 요청": the small red outlined button of the account section.
Button {
    id: button

    implicitHeight: 30
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    text: "삭제 요청"
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Theme.weightBlack

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        border.width: 1
        border.color: "#F0D2D2"
        StateLayer { control: button; tint: "#B02A2A" }
    }
    contentItem: PlainText {
        text: button.text
        font: button.font
        color: button.enabled ? "#B02A2A" : Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
