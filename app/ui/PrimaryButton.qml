import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The dark filled action button. Disabled (enabled: false) stands for "no action".
Button {
    id: button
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
        color: button.enabled ? Theme.ink : Theme.disabledContainer
        StateLayer { control: button; tint: Theme.textOnInk }
    }

    contentItem: PlainText {
        text: button.text
        font: button.font
        color: button.enabled ? Theme.textOnInk : Theme.disabledContent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
