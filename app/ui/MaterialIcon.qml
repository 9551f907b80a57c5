import QtQuick
import Corvanta.App

// One glyph of the Material Icons font in a `size`-point square.
Item {
    id: icon
    property string glyph
    property real size: 24
    property color color: Theme.ink

    implicitWidth: size
    implicitHeight: size

    PlainText {
        anchors.centerIn: parent
        text: icon.glyph
        color: icon.color
        font.family: Theme.iconFontFamily
        font.pixelSize: icon.size
    }
}
