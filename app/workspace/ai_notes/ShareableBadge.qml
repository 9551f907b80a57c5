import QtQuick
import Corvanta.App

// The green "공유 가능" pill beside a note's title.
PillShape {
    implicitWidth: label.implicitWidth + 22
    implicitHeight: 31
    color: "#EAF6EF"

    PlainText {
        id: label
        anchors.centerIn: parent
        text: "공유 가능"
        color: "#167248"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightBlack
    }
}
