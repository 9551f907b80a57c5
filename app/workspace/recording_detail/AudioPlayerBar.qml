import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The dark player bar: play/pause, the two clocks over the waveform that doubles as the seek
// bar, and the fixed speed label.
Rectangle {
    id: bar
    property bool audioLoading: false
    property bool isPlaying: false
    property string positionText: "00:00"
    property string durationText: "--:--"
    property real progress: 0
    property int seed: 0

    signal toggle()
    signal seekFraction(real fraction)

    implicitHeight: 100
    radius: 10
    color: Theme.ink

    RowLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 0

        RoundButton {
            id: playButton
            objectName: "playButton"
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            padding: 0
            enabled: !bar.audioLoading
            focusPolicy: Qt.TabFocus
            background: Rectangle {
                radius: width / 2
                color: Theme.surface
                StateLayer { control: playButton; tint: Theme.ink }
            }
            contentItem: Item {
                ProgressRing {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: bar.audioLoading
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: !bar.audioLoading
                    glyph: bar.isPlaying ? "\ue034" : "\ue037"
                    size: 32
                    color: Theme.ink
                }
            }
            onClicked: bar.toggle()
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                PlainText {
                    objectName: "playerPosition"
                    text: bar.positionText
                    color: "#BFC8D3"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Theme.weightExtraBold
                }
                Item { Layout.fillWidth: true }
                PlainText {
                    objectName: "playerDuration"
                    text: bar.durationText
                    color: "#BFC8D3"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Theme.weightExtraBold
                }
            }

            WaveformPainter {
                id: waveform
                objectName: "waveform"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.preferredHeight: 42
                seed: bar.seed
                progress: bar.progress
                playedColor: Theme.playbackAccent
                restColor: "#566171"

                // The whole area seeks: where the pointer goes down, and along a drag.
                MouseArea {
                    anchors.fill: parent
                    preventStealing: true
                    onPressed: (mouse) => { if (width > 0) bar.seekFraction(mouse.x / width) }
                    onPositionChanged: (mouse) => { if (pressed && width > 0) bar.seekFraction(mouse.x / width) }
                }
            }
        }

        Rectangle {
            Layout.leftMargin: 14
            Layout.preferredHeight: 34
            Layout.preferredWidth: speed.implicitWidth + 24
            radius: Theme.radiusControl
            color: "#14FFFFFF"
            PlainText {
                id: speed
                anchors.centerIn: parent
                text: "1.0x"
                color: Theme.textOnInk
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Theme.weightBlack
            }
        }
    }
}
