import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The full-width action of the sign-up and password reset dialogs; while `busy` it is
// disabled and shows a white progress ring instead of its label.
PrimaryButton {
    id: button
    property bool busy: false
    property color disabledFill: "#C9CDD4"
    // The label's design size, half pixels included.
    property real labelSize: font.pixelSize

    implicitHeight: 50
    height: implicitHeight
    font.weight: Theme.weightExtraBold

    background: Rectangle {
        radius: 10
        color: button.enabled ? Theme.ink : button.disabledFill

        StateLayer { control: button; tint: Theme.textOnInk }
    }

    contentItem: Item {
        DesignSizeText {
            anchors.fill: parent
            visible: !button.busy
            text: button.text
            size: button.labelSize
            weight: button.font.weight
            color: Theme.textOnInk
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        ProgressRing {
            objectName: "buttonProgress"
            anchors.centerIn: parent
            visible: button.busy
            width: 20
            height: 20
            color: Theme.textOnInk
            strokeWidth: 2
        }
    }
}
