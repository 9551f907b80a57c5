import QtQuick
import Corvanta.App

// One rule of the new password: a check in a circle that turns green once the rule holds.
Row {
    id: row
    property string label
    property bool met: false

    spacing: 9

    Rectangle {
        objectName: "ruleMark"
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        radius: 9
        color: row.met ? "#15C47E" : "#E6E9EE"

        PlainText {
            anchors.centerIn: parent
            text: "\ue5ca"
            font.family: Theme.iconFontFamily
            font.pixelSize: 12
            color: row.met ? Theme.textOnInk : "#AEB4BD"
        }
    }

    PlainText {
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        color: row.met ? "#2C333D" : "#AEB4BD"
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightBold
    }
}
