import QtQuick
import Corvanta.App

// The Apple logo glyph in front of the "Apple" label.
Text {
    text: "\uEA80"
    color: Theme.ink
    font.family: Theme.iconFontFamily
    font.pixelSize: 21
}
