import QtQuick
import Corvanta.App

// The note's mind map in its card.
NoteCardFrame {
    id: card
    property string center
    property var branches: []
    property bool large: false

    heading: "마인드맵"
    padding: large ? 22 : 16
    bodyGap: large ? 18 : 12

    MindMapDiagram {
        width: parent.width
        center: card.center
        branches: card.branches
        large: card.large
    }
}
