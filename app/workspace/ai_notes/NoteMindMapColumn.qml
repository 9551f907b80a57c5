import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The enlarged view's right half: the note's mind map drawn large.
Flickable {
    id: column
    property NoteDetailState detail

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentHeight: content.implicitHeight
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: content
        x: 30
        width: column.width - 60
        topPadding: 28
        bottomPadding: 28
        spacing: 0

        PlainText {
            width: parent.width
            text: "마인드맵"
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 30
            font.weight: Theme.weightBlack
            lineHeightMode: Text.FixedHeight
            lineHeight: 30 * 1.2
        }

        PlainText {
            width: parent.width
            topPadding: 8
            bottomPadding: 20
            text: "선택한 AI 완료 녹음들의 공통 흐름을 한 장으로 정리합니다."
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 14 * 1.5
            wrapMode: Text.Wrap
        }

        NoteMindMapCard {
            objectName: "enlargedMindMap"
            width: parent.width
            center: column.detail.mindMapCenter
            branches: column.detail.largeMindMapBranches
            large: true
        }
    }
}
