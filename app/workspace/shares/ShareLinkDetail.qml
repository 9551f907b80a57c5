import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The middle panel: the selected link with its actions, else the item waiting for a link,
// else a hint.
PanelCard {
    id: panel
    property ShareLinksScreenState pageState

    ColumnLayout {
        objectName: "shareLinkDetail"
        anchors.fill: parent
        visible: panel.pageState.hasShownLink
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            PlainText {
                objectName: "shareDetailTitle"
                Layout.fillWidth: true
                text: DisplayText.line(panel.pageState.shownLinkTitle)
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Theme.weightBlack
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.2)
                wrapMode: Text.Wrap
            }

            ShareStatusChip {
                objectName: "shareDetailStatus"
                Layout.alignment: Qt.AlignTop
                label: panel.pageState.shownLinkStatus
            }
        }

        ShareInfoRow {
            objectName: "shareDetailInfo"
            Layout.fillWidth: true
            Layout.topMargin: 16
            title: "공유 정보"
            lines: panel.pageState.shownLinkInfo
        }

        ShareInfoRow {
            objectName: "shareDetailAddress"
            Layout.fillWidth: true
            Layout.topMargin: 14
            title: "공유 주소"
            lines: [panel.pageState.shownLinkAddress]
        }

        Item { Layout.fillHeight: true }

        Row {
            spacing: 10

            SecondaryButton {
                objectName: "shareCopyButton"
                visible: panel.pageState.shownLinkActive
                text: "링크 복사"
                onClicked: panel.pageState.copyLinkById(panel.pageState.shownLinkId)
            }
            SecondaryButton {
                objectName: "shareRevokeButton"
                visible: panel.pageState.shownLinkActive
                text: "공유 중지"
                onClicked: panel.pageState.revokeLinkById(panel.pageState.shownLinkId)
            }
            SecondaryButton {
                objectName: "shareReshareButton"
                visible: !panel.pageState.shownLinkActive
                text: "다시 공유"
                onClicked: panel.pageState.reshareLinkById(panel.pageState.shownLinkId)
            }
            SecondaryButton {
                objectName: "shareDeleteButton"
                text: "삭제"
                onClicked: panel.pageState.deleteLinkById(panel.pageState.shownLinkId)
            }
        }
    }

    PendingShareCard {
        objectName: "pendingShareCard"
        anchors.fill: parent
        visible: !panel.pageState.hasShownLink && panel.pageState.hasPendingTarget
        pageState: panel.pageState
    }

    EmptyHint {
        objectName: "shareDetailHint"
        anchors.fill: parent
        visible: !panel.pageState.hasShownLink && !panel.pageState.hasPendingTarget
        message: "공유 링크를 선택하면 공개 범위와 주소를 확인할 수 있습니다."
    }
}
