pragma ComponentBehavior: Bound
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
        onRecordingDeletionConfirmationRequested: (request) => Dialogs.open(deleteDialog, screen, request)
        onRecordingDeletionFailed: (request) => Dialogs.open(failureDialog, screen, request)
        onMembershipDialogRequested: (request) => Dialogs.open(membershipDialog, screen, request)
        onProfileEditorRequested: (request) => Dialogs.open(profileEditor, screen, request)
        onTermsDialogRequested: (request) => Dialogs.open(termsDialog, screen, request)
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
            objectName: "recordingDeleteDialog"
            cancelLabel: "취소"
            confirmLabel: "삭제"
            onConfirmed: request.answer(true)
            answer: false
        }
    }

    Component {
        id: failureDialog
        MessageDialog {
            objectName: "recordingDeleteFailedDialog"
        }
    }

    Component { id: membershipDialog; MembershipDialog {} }
    Component { id: profileEditor; ProfileEditDialog {} }
    Component { id: termsDialog; TermsDialog {} }
}
