import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The signed-in user at the bottom of the sidebar: picture, name, plan, sign-out and the
// profile-edit link.
Rectangle {
    id: card
    property string displayName
    property string planLabel
    property string avatarUrl

    signal signOut()
    signal editProfile()

    implicitHeight: column.implicitHeight + 28
    radius: Theme.radiusControl
    color: "#14FFFFFF"
    border.width: 1
    border.color: "#1AFFFFFF"

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            ProfileAvatar {
                avatarUrl: card.avatarUrl
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 10
                spacing: 4

                PlainText {
                    objectName: "profileName"
                    Layout.fillWidth: true
                    text: DisplayText.line(card.displayName)
                    color: Theme.textOnInk
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Theme.weightBlack
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                PlainText {
                    objectName: "profilePlan"
                    Layout.fillWidth: true
                    text: card.planLabel
                    color: Theme.membershipHighlight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Theme.weightExtraBold
                }
            }

            ToolButton {
                id: signOutButton
                objectName: "signOutButton"
                implicitWidth: 40
                implicitHeight: 40
                padding: 8
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: "로그아웃"
                onClicked: card.signOut()

                background: StateLayer {
                    control: signOutButton
                    tint: Theme.textOnInk
                    radius: width / 2
                }
                contentItem: MaterialIcon {
                    glyph: "\ue9ba"
                    size: 22
                    color: "#9AA4B5"
                }
            }
        }

        Button {
            id: editLink
            objectName: "profileEditLink"
            Layout.topMargin: 10
            implicitHeight: 30
            padding: 0
            text: "프로필 변경"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightBlack
            onClicked: card.editProfile()

            // The focus mark stands a little beside the words, in the card's padding.
            background: Item {
                FocusRing {
                    anchors.leftMargin: -6
                    anchors.rightMargin: -6
                    control: editLink
                    radius: Theme.radiusControl
                }
            }
            contentItem: PlainText {
                text: editLink.text
                font: editLink.font
                color: Theme.sidebarText
                opacity: editLink.down ? 0.7 : 1
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
