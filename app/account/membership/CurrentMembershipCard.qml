import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The active membership at the top of the membership dialog: plan, last usable day, whether a
// refund is possible, and the server's manage action.
Rectangle {
    id: card
    required property MembershipDialogState dialogState

    implicitHeight: content.implicitHeight + 32
    radius: 14
    color: Theme.membershipCard
    border.width: 1
    border.color: Theme.membershipBorder

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            PlainText {
                text: "현재 맴버쉽"
                color: Theme.membershipLabel
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
            }
            PlainText {
                objectName: "currentPlanText"
                Layout.topMargin: 6
                Layout.fillWidth: true
                text: card.dialogState.currentPlanText
                color: Theme.surface
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Theme.weightBlack
                wrapMode: Text.Wrap
            }
            LineHeightText {
                objectName: "lastUsableDayText"
                Layout.topMargin: 8
                Layout.fillWidth: true
                text: card.dialogState.lastUsableDayText
                color: Theme.membershipSoftText
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
                lineFactor: 1.4
            }
            LineHeightText {
                objectName: "refundText"
                Layout.topMargin: 4
                Layout.fillWidth: true
                text: card.dialogState.refundText
                color: Theme.membershipNote
                font.pixelSize: 12
                font.weight: Theme.weightBold
                lineFactor: 1.4
            }
        }

        MembershipOutlinedButton {
            objectName: "manageMembershipButton"
            Layout.alignment: Qt.AlignVCenter
            // Its whole label, up to half the card: the server's label may be of any length.
            Layout.minimumWidth: Math.min(implicitWidth, content.width / 2)
            Layout.maximumWidth: content.width / 2
            text: card.dialogState.actionLabel
            onClicked: card.dialogState.manage()
        }
    }
}
