import QtQuick
import Corvanta.App

// The recording's status word in a green pill.
PillShape {
    id: badge
    property string label

    implicitWidth: text.implicitWidth + 20
    implicitHeight: 32
    color: "#EAF4EE"

    PlainText {
        id: text
        objectName: "detailBadgeText"
        anchors.centerIn: parent
        text: DisplayText.line(badge.label)
        color: "#267142"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightBlack
    }
}
