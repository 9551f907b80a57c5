import QtQuick
import Corvanta.App

// A centred heading of an account dialog.
PlainText {
    property real lineHeightFactor: 1.3

    horizontalAlignment: Text.AlignHCenter
    color: Theme.heading
    font.family: Theme.fontFamily
    font.pixelSize: 21
    font.weight: Theme.weightBlack
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(font.pixelSize * lineHeightFactor)
    wrapMode: Text.Wrap
}
