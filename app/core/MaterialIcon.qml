import QtQuick
import Corvanta.App

// One glyph of the Material Icons font, `size` points square.
Text {
    property string glyph
    property real size: 24

    text: glyph
    width: size
    height: size
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
