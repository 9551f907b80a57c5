import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The membership dialog: buying a plan, switching to annual, managing the active one. Dark,
// at most 640 wide and 28 from the window's edges; its content scrolls when it does not fit.
ModalCard {
    id: dialog
    required property MembershipDialogState dialogState
    readonly property MembershipDialogState s: dialogState

    objectName: "membershipDialog"
    cornerRadius: 18
    width: Math.min(640, (parent ? parent.width : 696) - 56)
    height: Math.min(column.implicitHeight + 48, (parent ? parent.height : 0) - 56)

    Connections {
        target: dialog.s
        function onCloseRequested() { dialog.close() }
    }
    onClosed: dialog.s.markClosed()

    background: Item {
        BoxShadow {
            anchors.fill: parent
            offsetY: 22
            boxOpaque: true
            // Black at 24 %.
            color: "#3D000000"
            radius: dialog.cornerRadius
            blurRadius: 42
        }
        Rectangle {
            anchors.fill: parent
            radius: dialog.cornerRadius
            color: Theme.membershipSurface
        }
    }

    contentItem: Flickable {
        id: flick
        objectName: "membershipScroll"
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                PlainText {
                    objectName: "membershipHeader"
                    Layout.fillWidth: true
                    text: dialog.s.headerText
                    color: Theme.surface
                    font.family: Theme.fontFamily
                    font.pixelSize: 30
                    font.weight: Theme.weightBlack
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 33
                }
                AbstractButton {
                    id: closeButton
                    objectName: "membershipClose"
                    implicitWidth: 40
                    implicitHeight: 40
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: "닫기"
                    onClicked: dialog.s.close()
                    background: Rectangle {
                        radius: 20
                        color: "transparent"
                        StateLayer { control: closeButton; tint: Theme.membershipSoftText }
                    }
                    contentItem: MaterialIcon {
                        glyph: "\ue5cd"
                        color: Theme.membershipSoftText
                    }
                }
            }

            CurrentMembershipCard {
                objectName: "currentMembershipCard"
                Layout.topMargin: 20
                Layout.fillWidth: true
                visible: dialog.s.membershipActive
                dialogState: dialog.s
            }

            AnnualActiveNotice {
                Layout.topMargin: 18
                Layout.fillWidth: true
                visible: dialog.s.annualMember
            }

            RowLayout {
                objectName: "planSelector"
                Layout.topMargin: dialog.s.membershipActive ? 18 : 20
                Layout.fillWidth: true
                visible: !dialog.s.annualMember
                spacing: 10

                PlanOptionTile {
                    objectName: "monthlyTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignVCenter
                    visible: dialog.s.newPurchase
                    title: "월간"
                    price: "5,900원"
                    caption: "매월 결제"
                    selected: dialog.s.monthlyTileSelected
                    onClicked: dialog.s.selectMonthly()
                }
                PlanOptionTile {
                    objectName: "annualTile"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignVCenter
                    title: dialog.s.annualTileTitle
                    price: dialog.s.annualTilePrice
                    caption: dialog.s.annualTileCaption
                    selected: dialog.s.annualTileSelected
                    onClicked: dialog.s.selectAnnual()
                }
            }

            ColumnLayout {
                objectName: "orderArea"
                Layout.fillWidth: true
                visible: !dialog.s.annualMember
                spacing: 0

                OrderSummary {
                    Layout.topMargin: 18
                    Layout.fillWidth: true
                    dialogState: dialog.s
                }
                UpgradeChargeNotice {
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    visible: dialog.s.upgrade
                }
                PaymentConsents {
                    Layout.topMargin: 18
                    Layout.fillWidth: true
                    dialogState: dialog.s
                }
                LineHeightText {
                    objectName: "paymentNotice"
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    text: dialog.s.noticeText
                    color: Theme.membershipNote
                    font.pixelSize: 13
                    font.weight: Theme.weightBold
                    lineFactor: 1.4
                }
                Button {
                    id: payButton
                    objectName: "payButton"
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    implicitHeight: 52
                    enabled: dialog.s.payEnabled
                    text: dialog.s.payLabel
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Theme.weightBlack
                    onClicked: dialog.s.pay()

                    background: PillShape {
                        color: payButton.enabled ? Theme.membershipSurface : Theme.membershipBorder
                        borderWidth: 1
                        borderColor: dialog.s.consentsAccepted ? Theme.membershipAccent : "transparent"
                        StateLayer { radius: height / 2; control: payButton; tint: Theme.surface }
                    }
                    contentItem: PlainText {
                        text: payButton.text
                        font: payButton.font
                        color: payButton.enabled ? Theme.surface : Theme.membershipLabel
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    MembershipPromptDialogs {
        prompts: dialog.s.prompts
    }
}
