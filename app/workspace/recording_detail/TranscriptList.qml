pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The transcript's sentences with their start times; the one under the playback position is
// highlighted and kept in view. A tap on a sentence asks to play from its start.
ListView {
    id: list
    property int activeIndex: -1
    signal seek(real startMs)

    clip: true
    topMargin: 14
    bottomMargin: 14
    leftMargin: 14
    rightMargin: 14
    // Rows this far beyond the viewport are built ahead; farther ones are not scrolled to.
    cacheBuffer: 250
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    TranscriptListState {
        view: list
        activeIndex: list.activeIndex
    }

    delegate: Item {
        id: row
        required property int index
        required property string startText
        required property real startMs
        required property string line
        readonly property bool active: index === list.activeIndex

        objectName: "transcriptRow" + index
        width: list.width - list.leftMargin - list.rightMargin
        height: Math.max(clock.implicitHeight, sentence.implicitHeight) + 10

        PlainText {
            id: clock
            width: 48
            text: row.startText
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Theme.weightBlack
        }

        AbstractButton {
            id: sentence
            objectName: "transcriptSentence"
            x: 48
            width: parent.width - 48
            padding: 12
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            implicitHeight: label.implicitHeight + 24

            background: Rectangle {
                radius: Theme.radiusControl
                color: row.active ? "#EAFBF7" : Theme.subtleSurface
                border.width: 1
                border.color: row.active ? Theme.playbackAccent : "transparent"
                StateLayer { control: sentence; tint: Theme.heading }
            }
            contentItem: PlainText {
                id: label
                objectName: "transcriptText"
                text: DisplayText.block(row.line)
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: 13 * 1.5
                wrapMode: Text.Wrap
            }
            onClicked: list.seek(row.startMs)
        }
    }
}
