import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The small dark button that opens a note's enlarged view.
ToolButton {
    id: button
    objectName: "noteEnlargeButton"
    implicitWidth: 34
    implicitHeight: 31
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: "크게 보기"

    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.ink
        StateLayer { control: button; tint: Theme.textOnInk }
    }
    contentItem: MaterialIcon {
        id: chevron
        glyph: "\ue5cc"
        size: 24
        color: Theme.textOnInk
        // Points the other way in right-to-left layouts.
        transform: Scale { origin.x: chevron.width / 2; xScale: button.mirrored ? -1 : 1 }
    }
}
