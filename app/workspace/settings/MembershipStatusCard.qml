import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The plan summary of the settings page: paid, in the free trial or past it, with the next
// step. It draws no frame: the settings section around it does.
ColumnLayout {
    id: card
    property alias homeScreen: cardModel.homeScreen

    objectName: "membershipStatusCard"
    spacing: 0

    MembershipStatusCardModel {
        id: cardModel
        objectName: "membershipStatusCardModel"
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 7

            PlainText {
                objectName: "membershipCardTitle"
                Layout.fillWidth: true
                text: cardModel.title
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Theme.weightBlack
                wrapMode: Text.Wrap
            }
            LineHeightText {
                objectName: "membershipCardDescription"
                Layout.fillWidth: true
                text: cardModel.description
                color: Theme.secondaryText
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
                lineFactor: 1.45
            }
        }
        PlanBadge {
            objectName: "membershipCardBadge"
            Layout.alignment: Qt.AlignTop
            Layout.minimumWidth: implicitWidth
            paid: cardModel.member
        }
    }

    MembershipActionsRow {
        Layout.topMargin: 14
        Layout.fillWidth: true
        visible: cardModel.member
        model: cardModel
    }

    RowLayout {
        Layout.topMargin: 14
        Layout.fillWidth: true
        visible: !cardModel.member
        spacing: 10

        MembershipFilledButton {
            objectName: "cardPayButton"
            Layout.minimumWidth: implicitWidth
            text: "맴버쉽 결제"
            onClicked: cardModel.openMembership()
        }
        LineHeightText {
            Layout.fillWidth: true
            text: "결제 후 7일 이내이며 사용 이력이 없을 때 환불 가능합니다."
            color: Theme.secondaryText
            font.pixelSize: 12
            font.weight: Theme.weightExtraBold
            lineFactor: 1.4
        }
    }

    MembershipPromptDialogs {
        Layout.preferredHeight: 0
        prompts: cardModel.prompts
    }
}
