import QtQuick
import Corvanta.App

// A filled background rounded only at some corners: a corner is rounded when both of its sides
// are; the rounded rectangle reaches past the square sides and is clipped there.
Item {
    id: background
    property color color: Theme.surface
    property real radius: 0
    property bool roundedTop: true
    property bool roundedBottom: true
    property bool roundedLeft: true
    property bool roundedRight: true

    clip: true

    Rectangle {
        x: background.roundedLeft ? 0 : -background.radius
        y: background.roundedTop ? 0 : -background.radius
        width: parent.width - x + (background.roundedRight ? 0 : background.radius)
        height: parent.height - y + (background.roundedBottom ? 0 : background.radius)
        radius: background.radius
        color: background.color
        antialiasing: true
    }
}
