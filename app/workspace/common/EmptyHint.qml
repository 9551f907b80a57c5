import QtQuick
import Corvanta.App

// A centred grey line standing in for an empty or loading list.
PlainText {
    property string message

    text: message
    color: Theme.mutedText
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Theme.weightExtraBold
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(font.pixelSize * 1.5)
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
