import QtQuick
import Corvanta.App

// A link's status as a green pill; every status reads in the same colours.
PillShape {
    property string label

    implicitWidth: chipText.implicitWidth + 24
    implicitHeight: chipText.implicitHeight + 16
    color: "#EFF7F1"

    PlainText {
        id: chipText
        objectName: "shareStatusText"
        anchors.centerIn: parent
        text: parent.label
        color: "#3D8750"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightBlack
    }
}
