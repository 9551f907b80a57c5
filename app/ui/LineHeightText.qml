import QtQuick
import Corvanta.App

// Wrapping text whose lines are `lineFactor` times its size apart (the font's own spacing
// when 0).
PlainText {
    property real lineFactor: 0

    font.family: Theme.fontFamily
    wrapMode: Text.Wrap
    lineHeightMode: lineFactor > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: lineFactor > 0 ? Math.round(font.pixelSize * lineFactor) : 1
}
