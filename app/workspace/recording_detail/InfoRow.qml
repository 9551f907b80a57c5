import QtQuick
import Corvanta.App

// "label: value" on one line of the file-information card.
PlainText {
    property string label
    property string value

    bottomPadding: 4
    text: DisplayText.line(label + ": " + DisplayText.embed(value))
    color: Theme.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Theme.weightBold
    lineHeightMode: Text.FixedHeight
    lineHeight: 12 * 1.35
    maximumLineCount: 1
    elide: Text.ElideRight
}
