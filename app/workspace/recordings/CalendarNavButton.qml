import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The calendar's previous / next month button.
AbstractButton {
    id: button
    property string glyph

    implicitWidth: 34
    implicitHeight: 34
    padding: 0
    hoverEnabled: true

    background: Rectangle {
        radius: Theme.radiusControl
        color: "transparent"
        border.width: 1
        border.color: Theme.line

        StateLayer {
            control: button
            tint: Theme.secondaryText
            hoverOpacity: 0.06
        }
    }
    contentItem: MaterialIcon {
        glyph: button.glyph
        size: 20
        color: Theme.secondaryText
    }
}
