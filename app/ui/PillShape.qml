import QtQuick
import Corvanta.App

// A pill: a rectangle with fully rounded ends, filled, optionally outlined.
//
// Qt Quick's software renderer draws a rounded Rectangle as separate pieces: corner images,
// then edge and middle fills. Inside the scaled canvas those pieces land on fractional device
// pixels and round apart, so a pill (a half-height radius) shows 1-px seams of what lies
// below, through its middle or beside its ends. Here each end is a circle, which that
// renderer draws in one piece when its diameter is an even whole number, and the middle is a
// plain rectangle overlapping both ends, so no two pieces merely touch. The ends' diameter is
// the height rounded to that even number, centred on the item.
Item {
    id: pill
    property color color: Theme.surface
    property color borderColor: "transparent"
    property int borderWidth: 0
    // For overlays laid on the pill (StateLayer takes its parent's radius).
    readonly property real radius: height / 2

    component Solid: Item {
        id: solid
        property color color
        readonly property int diameter: 2 * Math.round(height / 2)

        Rectangle {
            y: (solid.height - height) / 2
            width: solid.diameter
            height: solid.diameter
            radius: solid.diameter / 2
            color: solid.color
        }
        Rectangle {
            x: solid.width - width
            y: (solid.height - height) / 2
            width: solid.diameter
            height: solid.diameter
            radius: solid.diameter / 2
            color: solid.color
        }
        Rectangle {
            x: solid.diameter / 2
            y: (solid.height - height) / 2
            width: Math.max(0, solid.width - solid.diameter)
            height: solid.diameter
            color: solid.color
        }
    }

    // The outline is the whole pill in its colour with the fill laid inside it.
    Solid {
        anchors.fill: parent
        visible: pill.borderWidth > 0
        color: pill.borderColor
    }
    Solid {
        anchors.fill: parent
        anchors.margins: pill.borderWidth
        color: pill.color
    }
}
