import QtQuick
import Corvanta.App

// In place of the plans for an annual member: nothing to buy here.
Rectangle {
    implicitHeight: notice.implicitHeight + 32
    radius: 14
    color: Theme.membershipCard
    border.width: 1
    border.color: Theme.membershipBorder

    LineHeightText {
        id: notice
        objectName: "annualActiveNotice"
        x: 16
        y: 16
        width: parent.width - 32
        text: "이미 연간 맴버쉽을 이용 중입니다. 결제 관리는 아래 버튼에서 진행합니다."
        color: Theme.membershipSoftText
        font.pixelSize: 13
        font.weight: Theme.weightExtraBold
        lineFactor: 1.45
    }
}
