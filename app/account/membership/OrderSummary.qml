import QtQuick
import QtQuick.Layouts
import Corvanta.App

// What is bought, for how long and for how much, between two thin lines.
Item {
    id: summary
    required property MembershipDialogState dialogState

    implicitHeight: rows.implicitHeight + 28

    Rectangle { width: parent.width; height: 1; color: Theme.membershipLine }
    Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: Theme.membershipLine }

    ColumnLayout {
        id: rows
        y: 14
        width: parent.width
        spacing: 10

        OrderSummaryRow {
            objectName: "orderProduct"
            Layout.fillWidth: true
            label: "상품"
            value: summary.dialogState.productName
        }
        OrderSummaryRow {
            objectName: "orderPeriod"
            Layout.fillWidth: true
            label: "서비스 기간"
            value: summary.dialogState.servicePeriod
        }
        OrderSummaryRow {
            objectName: "orderCredit"
            Layout.fillWidth: true
            visible: summary.dialogState.upgrade
            label: "월간 잔여 차감"
            value: summary.dialogState.creditText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            PlainText {
                Layout.fillWidth: true
                text: "결제 금액"
                color: Theme.membershipLabel
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Theme.weightExtraBold
            }
            PlainText {
                objectName: "orderTotal"
                Layout.minimumWidth: implicitWidth
                text: summary.dialogState.totalText
                color: Theme.surface
                font.family: Theme.fontFamily
                font.pixelSize: 30
                font.weight: Theme.weightBlack
            }
        }
        LineHeightText {
            Layout.fillWidth: true
            visible: summary.dialogState.upgrade
            text: "기존 월간 결제는 환불되지 않습니다. 남은 월간 이용 가치를 연간 정가에서 차감한 차액 1회만 카드 청구합니다."
            color: Theme.membershipNote
            font.pixelSize: 12
            font.weight: Theme.weightBold
            lineFactor: 1.45
        }
    }
}
