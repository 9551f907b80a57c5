import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The dark column on the left: brand, the four sections with their counters and, at the
// bottom, the account block.
Item {
    id: sidebar
    property alias shell: sidebarModel.shell
    // The canvas's corner radius, which the left corners follow.
    property real cornerRadius: 0

    // Signed out: the workspace should close.
    signal closeRequested()

    WorkspaceSidebarModel {
        id: sidebarModel
        objectName: "workspaceSidebarModel"
        onCloseRequested: sidebar.closeRequested()
    }

    RoundedEndBackground {
        anchors.fill: parent
        color: Theme.ink
        cornerRadius: sidebar.cornerRadius
        roundLeft: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.topMargin: 28
        anchors.rightMargin: 22
        anchors.bottomMargin: 22
        spacing: 0

        BrandLogo {
            onDark: true
            Layout.bottomMargin: 32
        }

        SidebarNavItem {
            objectName: "navRecordings"
            Layout.fillWidth: true
            label: "녹음함"
            count: sidebarModel.recordingCount
            selected: sidebarModel.section === WorkspaceSection.recordings
            onClicked: sidebarModel.selectSection(WorkspaceSection.recordings)
        }
        SidebarNavItem {
            objectName: "navAiNotes"
            Layout.fillWidth: true
            label: "AI 노트"
            count: sidebarModel.aiNoteCount
            selected: sidebarModel.section === WorkspaceSection.aiNotes
            onClicked: sidebarModel.selectSection(WorkspaceSection.aiNotes)
        }
        SidebarNavItem {
            objectName: "navShares"
            Layout.fillWidth: true
            label: "공유함"
            count: sidebarModel.shareLinkCount
            selected: sidebarModel.section === WorkspaceSection.shares
            onClicked: sidebarModel.selectSection(WorkspaceSection.shares)
        }
        SidebarNavItem {
            objectName: "navSettings"
            Layout.fillWidth: true
            label: "설정"
            selected: sidebarModel.section === WorkspaceSection.settings
            onClicked: sidebarModel.selectSection(WorkspaceSection.settings)
        }

        Item { Layout.fillHeight: true }

        StorageUsageCard {
            Layout.fillWidth: true
            model: sidebarModel
        }

        ProfileCard {
            Layout.fillWidth: true
            Layout.topMargin: 12
            displayName: sidebarModel.displayName
            planLabel: sidebarModel.planLabel
            avatarUrl: sidebarModel.avatarUrl
            onSignOut: sidebarModel.signOut()
            onEditProfile: sidebarModel.editProfile()
        }
    }
}
