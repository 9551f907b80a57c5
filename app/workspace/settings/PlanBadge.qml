import QtQuick
import Corvanta.App

// "유료" in green for a member, else "체험" in purple.
PillShape {
    property bool paid: false

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 18
    color: paid ? Theme.paidChipFill : "#F0E9FF"

    PlainText {
        id: label
        objectName: "planBadgeText"
        anchors.centerIn: parent
        text: parent.paid ? "유료" : "체험"
        color: parent.paid ? Theme.paidChipText : "#7D35DF"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightBlack
    }
}
