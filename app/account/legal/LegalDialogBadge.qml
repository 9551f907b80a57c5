import QtQuick
import Corvanta.App

// A small green pill in the header of the terms view.
PillShape {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 26
    implicitHeight: label.implicitHeight + 16
    color: "#E8F5EE"

    PlainText {
        id: label
        anchors.centerIn: parent
        color: "#157347"
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightBlack
    }
}
