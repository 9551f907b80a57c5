import QtQuick
import Corvanta.App

// A small pill with a label: green when highlighted, else grey.
PillShape {
    property string label
    property bool highlighted: false

    implicitWidth: text.implicitWidth + 22
    implicitHeight: text.implicitHeight + 14
    color: highlighted ? Theme.paidChipFill : "#EEF1F4"

    PlainText {
        id: text
        objectName: "settingsChipText"
        anchors.centerIn: parent
        // The sign-in chip names the auth server's provider as it is.
        text: DisplayText.line(parent.label)
        color: parent.highlighted ? Theme.paidChipText : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightBlack
    }
}
