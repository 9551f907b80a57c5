import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The AI notes section: the note list, the shown note and the creation panel, with the
// dialogs their state asks for.
Item {
    id: screen
    property alias homeScreen: pageState.homeScreen
    property real cornerRadius: 0

    AiNotesScreenState {
        id: pageState
        objectName: "aiNotesScreenState"
        onCreateFailed: (request) => screen.showMessage(request, "noteCreateFailedDialog")
        onDeletionFailed: (request) => screen.showMessage(request, "noteDeleteFailedDialog")
        onDeletionConfirmationRequested: (request) => Dialogs.open(deleteConfirmDialog, screen, request)
        onDateRangeRequested: (request, dialog) => Dialogs.open(dateRangeDialog, screen, request, { dialogState: dialog })
    }

    Connections {
        target: pageState.detail
        function onPdfSaved(request) { screen.showMessage(request, "notePdfSavedDialog") }
        function onPdfFailed(request) { screen.showMessage(request, "notePdfFailedDialog") }
        function onShareFailed(request) { screen.showMessage(request, "noteShareFailedDialog") }
    }

    // A message with "확인" that answers its request once closed.
    function showMessage(request, name) {
        Dialogs.open(messageDialog, screen, request, { objectName: name })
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
            title: "AI 노트"
            description: "AI 완료된 녹음 여러 개를 기간이나 주제로 묶어 다시 분석한 문서를 관리합니다."
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 24
            spacing: 18

            NoteList {
                Layout.preferredWidth: 330
                Layout.fillHeight: true
                page: pageState
            }

            NoteDetail {
                Layout.fillWidth: true
                Layout.fillHeight: true
                detail: pageState.detail
                onEnlargeRequested: (enlargedDialog.createObject(screen, { detail: pageState.detail,
                                                                           destroyOnClose: true }) as NoteEnlargedDialog).open()
            }

            NoteCreatePanel {
                Layout.preferredWidth: 360
                Layout.fillHeight: true
                page: pageState
            }
        }
    }

    Component {
        id: messageDialog
        MessageDialog {}
    }

    Component {
        id: deleteConfirmDialog
        MessageDialog {
            objectName: "noteDeleteConfirmDialog"
            cancelLabel: "취소"
            confirmLabel: "삭제"
            onConfirmed: request.answer(true)
            answer: false
        }
    }

    Component {
        id: dateRangeDialog
        NoteDateRangeDialog {}
    }

    Component {
        id: enlargedDialog
        NoteEnlargedDialog {}
    }
}
