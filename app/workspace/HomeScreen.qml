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

    // The section bodies read this file's ids. The Qt 6.4 linter only accepts that from bound
    // components, and Qt 6.4 refuses to load a bound component in a page the page stack made.
    Component {
        id: recordingsBody
        RecordingsPane { homeScreen: homeState; cornerRadius: screen.cornerRadius } // qmllint disable unqualified
    }
    Component {
        id: aiNotesBody
        AiNotesScreen { homeScreen: homeState; cornerRadius: screen.cornerRadius } // qmllint disable unqualified
    }
    Component {
        id: sharesBody
        ShareLinksScreen { homeScreen: homeState; cornerRadius: screen.cornerRadius } // qmllint disable unqualified
    }
    Component {
        id: settingsBody
        SettingsTab { homeScreen: homeState; cornerRadius: screen.cornerRadius; onCloseRequested: screen.closePage() } // qmllint disable unqualified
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
