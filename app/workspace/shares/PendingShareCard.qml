import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The detail of the item waiting for a new link, before it has one.
ColumnLayout {
    id: card
    property ShareLinksScreenState pageState

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        PlainText {
            objectName: "pendingShareTitle"
            Layout.fillWidth: true
            text: DisplayText.line(card.pageState.pendingTitle)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Theme.weightBlack
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.2)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        ShareStatusChip {
            objectName: "pendingShareStatus"
            Layout.alignment: Qt.AlignTop
            label: "생성 대기"
        }
    }

    ShareInfoRow {
        objectName: "pendingShareInfo"
        Layout.fillWidth: true
        Layout.topMargin: 16
        title: "공유할 항목"
        lines: card.pageState.pendingInfo
    }

    ShareInfoRow {
        Layout.fillWidth: true
        Layout.topMargin: 14
        title: "공유 주소"
        lines: ["오른쪽에서 공유 링크 만들기를 누르면 주소가 생성됩니다."]
    }

    Item { Layout.fillHeight: true }

    PlainText {
        Layout.fillWidth: true
        text: "새 링크를 만들기 전까지 기존 공유 링크와 섞이지 않습니다."
        color: Theme.mutedText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Theme.weightExtraBold
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(font.pixelSize * 1.5)
        wrapMode: Text.Wrap
    }
}
