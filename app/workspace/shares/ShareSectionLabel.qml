import QtQuick
import Corvanta.App

// The heading of a group of choices in the create panel.
PlainText {
    color: Theme.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Theme.weightBlack
}
