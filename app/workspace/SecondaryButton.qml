import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The light outlined button, optionally with a small mark before its label.
Button {
    id: button
    // Drawn before the label, 9 apart from it; none when null.
    property Component leading: null

    readonly property color contentColor: enabled ? "#3F4651" : Theme.disabledContent

    implicitHeight: 54
    height: 54
    padding: 0
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: 900

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: button.enabled ? Theme.line : Theme.disabledContainer

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#3F4651"
            opacity: !button.enabled ? 0 : button.down ? 0.1 : button.visualFocus ? 0.1 : button.hovered ? 0.08 : 0
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: leadingLoader.active ? 9 : 0

            Loader {
                id: leadingLoader
                objectName: "leading"
                anchors.verticalCenter: parent.verticalCenter
                active: button.leading !== null
                sourceComponent: button.leading
            }

            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.contentColor
            }
        }
    }
}
