import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The light outlined button, optionally with a small mark before its label.
Button {
    id: button
    // Drawn before the label, 9 apart from it; none when null.
    property Component leading: null

    readonly property color contentColor: enabled ? Theme.secondaryInk : Theme.disabledContent

    implicitHeight: Theme.buttonHeight
    height: Theme.buttonHeight
    padding: 0
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.fontFamily
    font.pixelSize: Theme.buttonTextSize
    font.weight: Theme.weightBlack

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        border.width: 1
        border.color: button.enabled ? Theme.line : Theme.disabledContainer
        StateLayer { control: button; tint: Theme.secondaryInk }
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

            PlainText {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.contentColor
            }
        }
    }
}
