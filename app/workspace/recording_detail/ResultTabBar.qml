pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvanta.App

// "전사", "요약", "마인드맵" as three equal tabs.
Rectangle {
    id: bar
    property int selectedTab: 0
    signal select(int index)

    // The padding lies inside the 1-point border.
    implicitHeight: 36 + 2 * 6
    radius: Theme.radiusControl
    color: Theme.subtleSurface
    border.width: 1
    border.color: Theme.line

    RowLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 0

        Repeater {
            model: ["전사", "요약", "마인드맵"]
            ResultTabButton {
                required property string modelData
                required property int index
                objectName: "resultTab" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: modelData
                selected: bar.selectedTab === index
                onTap: bar.select(index)
            }
        }
    }
}
