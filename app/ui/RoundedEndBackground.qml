import QtQuick
import Corvanta.App

// A filled background whose corners on one side follow the canvas's rounded corners while the
// other side stays square: the rounded rectangle reaches past the square side and is clipped.
Item {
    id: background
    property color color: Theme.surface
    property real cornerRadius: 0
    // Which side is rounded: the right one unless set.
    property bool roundLeft: false

    clip: true

    Rectangle {
        x: background.roundLeft ? 0 : -background.cornerRadius
        width: parent.width + background.cornerRadius
        height: parent.height
        radius: background.cornerRadius
        color: background.color
        antialiasing: true
    }
}
