import QtQuick
import Corvanta.App

// A small grey label above a group of the creation panel.
PlainText {
    bottomPadding: 8
    color: Theme.mutedText
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Theme.weightBlack
}
