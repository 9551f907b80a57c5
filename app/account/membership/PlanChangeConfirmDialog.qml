pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The amounts of a plan change, and the agreement to charge them, before anything changes. Only
// its two buttons close it.
ModalCard {
    id: dialog
    // PlanChangeTexts by name.
    property var texts: ({})

    objectName: "planChangeConfirmDialog"
    cornerRadius: Theme.radiusControl
    dismissible: false
    answer: false

    contentItem: ColumnLayout {
        spacing: 0

        PlainText {
            objectName: "messageDialogTitle"
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            Layout.preferredWidth: 380
            text: dialog.texts.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            Layout.leftMargin: Theme.dialogPadding
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: 16
            Layout.preferredWidth: 380
            spacing: 0

            Repeater {
                model: [
                    { label: "현재 플랜", value: dialog.texts.currentPlan, name: "currentPlanRow" },
                    { label: "변경 플랜", value: dialog.texts.newPlan, name: "newPlanRow" },
                    { label: "새 정가", value: dialog.texts.newPrice, name: "newPriceRow" }
                ]

                RowLayout {
                    id: row
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.topMargin: 3
                    Layout.bottomMargin: 3
                    spacing: 8

                    PlainText {
                        Layout.fillWidth: true
                        text: row.modelData.label
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Theme.weightExtraBold
                    }
                    PlainText {
                        objectName: row.modelData.name
                        Layout.minimumWidth: implicitWidth
                        text: row.modelData.value
                        color: Theme.heading
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Theme.weightBlack
                    }
                }
            }

            Rectangle {
                Layout.topMargin: 10
                Layout.fillWidth: true
                implicitHeight: charge.implicitHeight + 24
                radius: Theme.radiusControl
                color: "#FFF7E6"
                border.width: 1
                border.color: "#FFD08A"

                ColumnLayout {
                    id: charge
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 0

                    PlainText {
                        objectName: "planChangeHeadline"
                        Layout.fillWidth: true
                        text: dialog.texts.headline
                        color: Theme.heading
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Theme.weightBlack
                        wrapMode: Text.Wrap
                    }
                    LineHeightText {
                        objectName: "planChangeDetail"
                        Layout.topMargin: 4
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: dialog.texts.detail
                        color: Theme.secondaryText
                        font.pixelSize: 11
                        font.weight: Theme.weightBold
                        lineFactor: 1.45
                    }
                    PlainText {
                        objectName: "planChangePaymentMethod"
                        Layout.topMargin: 6
                        Layout.fillWidth: true
                        text: DisplayText.block(dialog.texts.paymentMethod)
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Theme.weightBold
                        wrapMode: Text.Wrap
                    }
                    PlainText {
                        objectName: "planChangeNextBilling"
                        Layout.fillWidth: true
                        text: dialog.texts.nextBilling
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Theme.weightBold
                        wrapMode: Text.Wrap
                    }
                    LineHeightText {
                        Layout.topMargin: 4
                        Layout.fillWidth: true
                        text: "※ 기존 결제는 환불되지 않습니다. 결제 실패 시 현재 플랜이 유지됩니다."
                        color: "#B45309"
                        font.pixelSize: 11
                        font.weight: Theme.weightBold
                        lineFactor: 1.4
                    }
                }
            }

            AbstractButton {
                id: agree
                objectName: "agreeToCharge"
                Layout.topMargin: 14
                Layout.fillWidth: true
                checkable: true
                implicitHeight: Math.max(40, agreeText.y + agreeText.implicitHeight)
                background: FocusRing { control: agree; radius: Theme.radiusControl }

                Rectangle {
                    x: 11
                    y: 11
                    width: 18
                    height: 18
                    radius: 2
                    color: agree.checked ? Theme.primary : "transparent"
                    border.width: agree.checked ? 0 : 2
                    border.color: Theme.secondaryText

                    PlainText {
                        anchors.centerIn: parent
                        visible: agree.checked
                        text: "\ue5ca"
                        font.family: Theme.iconFontFamily
                        font.pixelSize: 16
                        color: Theme.textOnInk
                    }
                }
                LineHeightText {
                    id: agreeText
                    x: 40
                    y: 12
                    width: parent.width - x
                    text: "위 금액이 저장된 결제수단으로 즉시 청구되는 것에 동의합니다."
                    color: Theme.heading
                    font.pixelSize: 12
                    font.weight: Theme.weightBold
                    lineFactor: 1.45
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: Theme.dialogPadding
            Layout.topMargin: Theme.dialogPadding
            Layout.bottomMargin: Theme.dialogPadding
            spacing: 8

            DialogButton {
                objectName: "planChangeCancel"
                filled: false
                text: "취소"
                font.weight: Theme.weightExtraBold
                onClicked: dialog.close()
            }
            DialogButton {
                objectName: "planChangeConfirm"
                enabled: agree.checked
                fillColor: "#1A1A1A"
                text: "확인하고 변경"
                font.weight: Theme.weightBlack
                onClicked: {
                    dialog.request.answer(true)
                    dialog.close()
                }
            }
        }
    }
}
