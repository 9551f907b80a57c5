import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The enlarged view's left half: the note's text on white.
Flickable {
    id: column
    property NoteDetailState detail

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentHeight: content.implicitHeight
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: content
        x: 34
        width: column.width - 68
        topPadding: 28
        bottomPadding: 28
        spacing: 0

        PlainText {
            objectName: "enlargedTitle"
            width: parent.width
            text: DisplayText.line(column.detail.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 30
            font.weight: Theme.weightBlack
            lineHeightMode: Text.FixedHeight
            lineHeight: 30 * 1.2
            wrapMode: Text.Wrap
        }

        PlainText {
            objectName: "enlargedSubtitle"
            width: parent.width
            topPadding: 8
            bottomPadding: 20
            text: DisplayText.block(column.detail.subtitle)
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 14 * 1.5
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width
            spacing: 12

            NoteSummaryCard { width: parent.width; title: "종합 요약"; body: column.detail.summary }
            RecurringTopicsCard { width: parent.width; themes: column.detail.themes }
            NoteSummaryCard { width: parent.width; title: "결정사항"; body: column.detail.decisions }
            RelatedRecordingsCard { width: parent.width; recordings: column.detail.relatedRecordings }
        }
    }
}
