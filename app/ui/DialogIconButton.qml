import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// A 32 × 32 icon button of the account dialogs (close, back), with a tooltip. The keyboard
// reaches it with Tab; a click leaves the focus where it was.
ToolButton {
    id: button
    property string glyph
    property real glyphSize: 20
    property string tip
    // Drawn mirrored (a back arrow in right-to-left text).
    property bool mirrorGlyph: false

    width: 32
    height: 32
    padding: 0
    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    background: StateLayer {
        control: button
        tint: Theme.secondaryText
        radius: width / 2
        pressOpacity: 0.12
    }
    contentItem: PlainText {
        text: button.glyph
        font.family: Theme.iconFontFamily
        font.pixelSize: button.glyphSize
        color: button.enabled ? Theme.secondaryText : Theme.disabledContent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        transform: Scale {
            origin.x: button.width / 2
            xScale: button.mirrorGlyph ? -1 : 1
        }
    }

    PlainToolTip {
        visible: button.hovered && button.tip.length > 0
        delay: 500
        text: button.tip
    }
}
