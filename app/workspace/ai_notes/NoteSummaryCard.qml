import QtQuick
import Corvanta.App

// A titled block of the note's text, shown as written (also when empty).
NoteCardFrame {
    id: card
    property string title
    property string body

    heading: title

    PlainText {
        objectName: "noteSummaryBody"
        width: parent.width
        text: DisplayText.block(card.body)
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightBold
        lineHeightMode: Text.FixedHeight
        lineHeight: 13 * 1.65
        wrapMode: Text.Wrap
    }
}
