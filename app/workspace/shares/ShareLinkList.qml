pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// Every share link of the user, as selectable rows.
PanelCard {
    id: panel
    property ShareLinksScreenState pageState

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelTitle { title: "공유 링크" }

        EmptyHint {
            objectName: "shareListHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            visible: panel.pageState.listHint !== ""
            message: panel.pageState.listHint
        }

        ListView {
            objectName: "shareLinkList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            visible: panel.pageState.listHint === ""
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panel.pageState.linkRows
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                required property string linkId
                required property string title
                required property string subtitle
                required property bool selected

                width: ListView.view.width
                height: tile.height + 10

                ShareLinkTile {
                    id: tile
                    objectName: "shareLinkTile"
                    width: parent.width
                    title: parent.title
                    subtitle: parent.subtitle
                    selected: parent.selected
                    onClicked: panel.pageState.selectLinkById(parent.linkId)
                }
            }
        }
    }
}
