import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// An outlined action under a note ("PDF 저장", "공유", "다시 생성").
Button {
    id: pill
    implicitHeight: 40
    leftPadding: 14
    rightPadding: 14
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Theme.weightBlack

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        border.width: 1
        border.color: Theme.line
        StateLayer { control: pill; tint: Theme.secondaryText }
    }
    contentItem: PlainText {
        text: pill.text
        font: pill.font
        color: Theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
