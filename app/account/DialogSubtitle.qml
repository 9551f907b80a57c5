import QtQuick
import Corvanta.App

// The centred explanation under a dialog's heading.
PlainText {
    horizontalAlignment: Text.AlignHCenter
    color: Theme.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Theme.weightSemiBold
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(font.pixelSize * 1.6)
    wrapMode: Text.Wrap
}
