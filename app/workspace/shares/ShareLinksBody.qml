import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The shares section drawn over its state: header, the three panels and the page's dialogs.
Item {
    id: screen
    property ShareLinksScreenState pageState
    property real cornerRadius: 0

    Connections {
        target: screen.pageState
        function onNoticeRequested(request) { Dialogs.open(noticeDialog, screen, request) }
        function onDeleteConfirmationRequested(request) { Dialogs.open(deleteDialog, screen, request) }
    }

    RoundedEndBackground {
        anchors.fill: parent
        color: Theme.workspaceBackground
        cornerRadius: screen.cornerRadius
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 34
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: "공유함"
            description: "녹음과 AI 노트의 외부 공유 링크를 만들고, 만료일과 공개 범위를 관리합니다."
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 24
            spacing: 18

            ShareLinkList {
                Layout.preferredWidth: 330
                Layout.fillHeight: true
                pageState: screen.pageState
            }

            ShareLinkDetail {
                Layout.fillWidth: true
                Layout.fillHeight: true
                pageState: screen.pageState
            }

            ShareCreatePanel {
                Layout.preferredWidth: 360
                Layout.fillHeight: true
                pageState: screen.pageState
            }
        }
    }

    Component {
        id: noticeDialog
        MessageDialog {
            objectName: "shareNoticeDialog"
            confirmRadius: Theme.radiusControl
        }
    }

    Component {
        id: deleteDialog
        MessageDialog {
            objectName: "shareDeleteDialog"
            cancelLabel: "취소"
            confirmLabel: "삭제"
            onConfirmed: request.answer(true)
            answer: false
        }
    }
}
