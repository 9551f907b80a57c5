import QtQuick
import Corvanta.App

// The recordings a note was made from, as small cards that wrap.
NoteCardFrame {
    id: card
    // [{title, line}].
    property var recordings: []

    heading: "관련 녹음"
    bodyGap: 10

    Flow {
        width: parent.width
        spacing: 8

        Repeater {
            model: card.recordings

            RelatedRecordingRow {
                required property var modelData
                objectName: "relatedRecording"
                title: modelData.title
                line: modelData.line
            }
        }
    }
}
