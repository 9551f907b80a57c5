import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The workspace: the sidebar beside the body of the section shown, and the home screen's dialogs.
Item {
    id: screen
    // The auth service's user object.
    property var user: ({})
    // The canvas's corner radius, which the outer corners follow.
    property real cornerRadius: 0

    // Leaves the workspace for the sign-in page underneath it.
    function closePage() {
        Navigator.returnToSignIn()
    }

    HomeScreenState {
        id: homeState
        objectName: "homeScreenState"
        user: screen.user
        onRecordingDeletionConfirmationRequested: (request) => deleteDialog.createObject(screen, { request: request, title: request.title, message: request.message }).open()
        onRecordingDeletionFailed: (request) => failureDialog.createObject(screen, { request: request, title: request.title, message: request.message }).open()
        onMembershipDialogRequested: (request) => WorkspaceMembershipDialog.show(screen, request, homeState)
        onProfileEditorRequested: (request) => WorkspaceAccountDialogs.editProfile(screen, request, homeState)
        onTermsDialogRequested: (request) => WorkspaceAccountDialogs.showTerms(screen, request)
    }

    WorkspaceSidebar {
        id: sidebar
        width: 260
        height: parent.height
        homeScreen: homeState
        cornerRadius: screen.cornerRadius
        onCloseRequested: screen.closePage()
    }

    Loader {
        id: body
        objectName: "workspaceBody"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        sourceComponent: [recordingsBody, aiNotesBody, sharesBody, settingsBody][homeState.section]
    }

    Component {
        id: recordingsBody
        RecordingsPane { homeScreen: homeState; cornerRadius: screen.cornerRadius }
    }
    Component {
        id: aiNotesBody
        AiNotesScreen { homeScreen: homeState; cornerRadius: screen.cornerRadius }
    }
    Component {
        id: sharesBody
        ShareLinksScreen { homeScreen: homeState; cornerRadius: screen.cornerRadius }
    }
    Component {
        id: settingsBody
        SettingsTab { homeScreen: homeState; cornerRadius: screen.cornerRadius; onCloseRequested: screen.closePage() }
    }

    Component {
        id: deleteDialog
        MessageDialog {
            property DialogRequest request
            objectName: "recordingDeleteDialog"
            cancelLabel: "취소"
            confirmLabel: "삭제"
            destroyOnClose: true
            onConfirmed: request.answer(true)
            onClosed: request.answer(false)
        }
    }

    Component {
        id: failureDialog
        MessageDialog {
            property DialogRequest request
            objectName: "recordingDeleteFailedDialog"
            destroyOnClose: true
            onClosed: request.answer()
        }
    }
}
