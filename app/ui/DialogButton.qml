import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A dialog's action: the filled dark pill with white text, or (filled: false) a text button
// in the scheme's primary colour.
Button {
    id: button
    property bool filled: true
    property real cornerRadius: height / 2
    // The fill of a filled button, and the text colour of a text button.
    property color fillColor: Theme.ink
    property color textColor: Theme.primary
    // Disabled, the toolkit's look: on-surface at 12 % (fill) and 38 % (content).
    readonly property color contentColor: !enabled ? Theme.disabledContent : filled ? Theme.textOnInk : textColor

    implicitHeight: Theme.dialogButtonHeight
    leftPadding: filled ? 24 : 12
    rightPadding: filled ? 24 : 12
    font.family: Theme.fontFamily
    font.pixelSize: Theme.dialogButtonTextSize
    font.weight: Theme.weightMedium

    background: Rectangle {
        radius: button.cornerRadius
        color: !button.filled ? "transparent" : button.enabled ? button.fillColor : Theme.disabledContainer
        StateLayer { control: button; tint: button.contentColor }
    }
    contentItem: PlainText {
        text: DisplayText.line(button.text)
        font: button.font
        color: button.contentColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
