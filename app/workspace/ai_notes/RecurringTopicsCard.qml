import QtQuick
import Corvanta.App

// The note's recurring themes as bullets, every one of them; the heading alone without any.
NoteCardFrame {
    id: card
    property var themes: []

    heading: "반복해서 나온 주제"
    bodyGap: themes.length > 0 ? 9 : 0

    Repeater {
        model: card.themes

        PlainText {
            required property string modelData
            objectName: "themeItem"
            width: parent.width
            bottomPadding: 5
            text: DisplayText.line("• " + DisplayText.embed(modelData))
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 13 * 1.5
            wrapMode: Text.Wrap
        }
    }
}
