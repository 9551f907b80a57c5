import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// Shown instead of the meters once the one-time free allowance is used up.
Rectangle {
    id: card
    signal openMembership()

    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: "#21252E"
    border.width: 1
    border.color: "#2E333D"

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 7

            MaterialIcon {
                glyph: "\ue899"
                size: 16
                color: Theme.freeBenefitText
            }

            DesignSizeText {
                Layout.fillWidth: true
                text: "무료 혜택을 모두 사용했어요"
                color: Theme.textOnInk
                size: 13.5
                weight: Theme.weightBlack
                elide: Text.ElideRight
            }
        }

        DesignSizeText {
            Layout.fillWidth: true
            Layout.topMargin: 7
            text: "AI 무료 시간과 노트는 처음 한 번만 제공돼요. 맴버쉽으로 제한 없이 계속 이용할 수 있어요."
            color: Theme.freeBenefitText
            size: 11.5
            weight: Theme.weightBold
            lineHeight: size * 1.5
            wrapMode: Text.Wrap
        }

        Button {
            id: action
            objectName: "freeBenefitMembershipButton"
            Layout.fillWidth: true
            Layout.topMargin: 11
            implicitHeight: 38
            text: "맴버쉽으로 계속하기"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightBlack
            onClicked: card.openMembership()

            background: Rectangle {
                radius: 9
                color: Theme.usageAccent

                StateLayer {
                    control: action
                    tint: "#10242A"
                }
            }
            contentItem: PlainText {
                text: action.text
                font: action.font
                color: "#10242A"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
