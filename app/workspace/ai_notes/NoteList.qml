pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The user's AI notes as selectable rows, or the hint while the workspace loads or has none.
PanelCard {
    id: panel
    property AiNotesScreenState page

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelTitle { title: "노트함" }

        EmptyHint {
            objectName: "noteListHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            visible: panel.page.listHint !== ""
            message: panel.page.listHint
        }

        ListView {
            objectName: "noteList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            visible: panel.page.listHint === ""
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panel.page.noteRows
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                required property int index
                required property string title
                required property string subtitle
                required property bool selected

                width: ListView.view.width
                height: tile.height + 10

                NoteListTile {
                    id: tile
                    objectName: "noteTile"
                    width: parent.width
                    title: parent.title
                    subtitle: parent.subtitle
                    selected: parent.selected
                    onClicked: panel.page.selectNote(parent.index)
                    onDeleteRequested: panel.page.deleteNoteAt(parent.index)
                }
            }
        }
    }
}
