import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The shown recording's file name, times and size.
Rectangle {
    id: card
    property string fileName
    property string recordedText
    property string uploadedText
    property string sizeText

    // The padding lies inside the 1-point border.
    implicitHeight: column.implicitHeight + 2 * 15
    radius: Theme.radiusControl
    color: Theme.subtleSurface
    border.width: 1
    border.color: Theme.line

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 15
        spacing: 0

        PlainText {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: "녹음 정보"
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightBlack
        }
        InfoRow { objectName: "infoFileName"; Layout.fillWidth: true; label: "파일명"; value: card.fileName }
        InfoRow { objectName: "infoRecordedAt"; Layout.fillWidth: true; label: "녹음 시간"; value: card.recordedText }
        InfoRow { objectName: "infoUploadedAt"; Layout.fillWidth: true; label: "전송 시간"; value: card.uploadedText }
        InfoRow { objectName: "infoSize"; Layout.fillWidth: true; label: "파일 크기"; value: card.sizeText }
    }
}
