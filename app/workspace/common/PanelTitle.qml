import QtQuick
import Corvanta.App

// A panel's heading.
PlainText {
    property string title

    text: title
    color: Theme.heading
    font.family: Theme.fontFamily
    font.pixelSize: 20
    font.weight: Theme.weightBlack
    elide: Text.ElideRight
}
