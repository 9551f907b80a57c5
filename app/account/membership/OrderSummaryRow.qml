import QtQuick
import QtQuick.Layouts
import Corvanta.App

// One line of the order summary: a 90-wide label and its value on the right.
RowLayout {
    property string label
    property string value

    spacing: 0

    PlainText {
        Layout.preferredWidth: 90
        Layout.minimumWidth: 90
        Layout.maximumWidth: 90
        Layout.alignment: Qt.AlignTop
        text: parent.label
        color: Theme.membershipLabel
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Theme.weightExtraBold
    }
    PlainText {
        objectName: "orderValue"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: parent.value
        color: Theme.surface
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Theme.weightBlack
        wrapMode: Text.Wrap
    }
}
