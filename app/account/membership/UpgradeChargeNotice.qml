import QtQuick
import Corvanta.App

// How the switch to annual is charged, on a teal tint.
Rectangle {
    implicitHeight: notice.implicitHeight + 28
    radius: 14
    // #0F766E at 16 %.
    color: "#290F766E"
    border.width: 1
    border.color: Theme.membershipAccent

    LineHeightText {
        id: notice
        x: 14
        y: 14
        width: parent.width - 28
        text: "기존 월간 결제는 환불되지 않습니다. 남은 월간 이용 가치를 연간 정가에서 자동 차감하고, 그 차액만 저장된 카드로 한 번 결제합니다. 결제 성공 시에만 연간으로 전환되며, 카드 한도가 부족해 결제가 실패하면 월간 맴버쉽 그대로 유지됩니다."
        color: Theme.membershipBrightText
        font.pixelSize: 13
        font.weight: Theme.weightExtraBold
        lineFactor: 1.45
    }
}
