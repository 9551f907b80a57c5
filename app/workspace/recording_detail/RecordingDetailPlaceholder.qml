import QtQuick
import Corvanta.App

// What the detail column shows without a recording.
Item {
    PlainText {
        objectName: "detailPlaceholderText"
        anchors.fill: parent
        anchors.margins: 24
        text: "왼쪽 녹음함에서 클라우드 녹음을 선택하면 재생과 AI 결과가 표시됩니다."
        color: Theme.mutedText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Theme.weightExtraBold
        lineHeightMode: Text.FixedHeight
        lineHeight: 14 * 1.5
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
