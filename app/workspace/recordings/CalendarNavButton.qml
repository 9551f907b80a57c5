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
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Theme.line

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.secondaryText
            opacity: button.down ? 0.1 : button.hovered ? 0.06 : 0
        }
    }
    contentItem: MaterialIcon {
        glyph: button.glyph
        size: 20
        color: Theme.secondaryText
    }
}
