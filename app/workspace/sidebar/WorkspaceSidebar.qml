pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The dark column on the left: brand, the four sections with their counters and, at the
// bottom, the account block.
Item {
    id: sidebar
    property alias homeScreen: sidebarModel.homeScreen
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
            // The Qt 6.4 linter reads the property `onDark` as a handler of a signal "dark".
            onDark: true // qmllint disable unqualified
            Layout.bottomMargin: 32
        }

        Repeater {
            model: sidebarModel.entries

            SidebarNavItem {
                required property string key
                required property int section
                required property string count
                required property bool selected
                required property string label

                objectName: "nav-" + key
                Layout.fillWidth: true
                entryLabel: label
                entryCount: count
                entrySelected: selected
                onClicked: sidebarModel.selectSection(section)
            }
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
