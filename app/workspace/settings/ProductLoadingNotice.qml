import QtQuick
import Corvanta.App

// A product box holding one line of text: loading, or no registered recorder.
Rectangle {
    property alias text: line.text

    implicitHeight: line.implicitHeight + 36
    radius: Theme.radiusControl
    color: Theme.subtleSurface
    border.width: 1
    border.color: Theme.line

    PlainText {
        id: line
        objectName: "productNotice"
        x: 18
        y: 18
        width: parent.width - 36
        text: "등록 제품을 불러오는 중입니다."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Theme.weightExtraBold
        wrapMode: Text.Wrap
    }
}
