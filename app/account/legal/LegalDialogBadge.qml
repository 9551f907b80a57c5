import QtQuick
import Corvanta.App

// A small green pill in the header of the terms view.
PillShape {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 26
    implicitHeight: label.implicitHeight + 16
    color: Theme.paidChipFill

    PlainText {
        id: label
        anchors.centerIn: parent
        color: Theme.paidChipText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightBlack
    }
}
