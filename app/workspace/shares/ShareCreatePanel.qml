pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The right panel: a new link for the item waiting for one, with its scope and expiry.
PanelCard {
    id: panel
    property ShareLinksScreenState pageState

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelTitle { title: "새 공유 만들기" }

        EmptyHint {
            objectName: "shareCreateHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 16
            visible: !panel.pageState.hasPendingTarget
            message: "녹음함 또는 AI 노트에서 공유할 항목을 먼저 선택하세요."
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 16
            visible: panel.pageState.hasPendingTarget
            spacing: 0

            ShareTargetCard {
                Layout.fillWidth: true
                kind: panel.pageState.pendingKind
                title: panel.pageState.pendingTitle
                subtitle: panel.pageState.pendingSubtitle
            }

            ShareSectionLabel {
                Layout.topMargin: 18
                text: "공개 범위"
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8

                Repeater {
                    model: panel.pageState.scopeChips

                    ShareOptionChip {
                        required property var modelData
                        objectName: "scopeChip"
                        text: modelData.label
                        selected: modelData.selected
                        onClicked: panel.pageState.chooseScope(modelData.value)
                    }
                }
            }

            ShareSectionLabel {
                Layout.topMargin: 18
                text: "만료일"
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8

                Repeater {
                    model: panel.pageState.expiryChips

                    ShareOptionChip {
                        required property var modelData
                        objectName: "expiryChip"
                        text: modelData.label
                        selected: modelData.selected
                        onClicked: panel.pageState.chooseExpiry(modelData.value)
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }

        PrimaryButton {
            objectName: "shareCreateButton"
            Layout.fillWidth: true
            enabled: panel.pageState.hasPendingTarget && !panel.pageState.busy
            text: panel.pageState.createButtonText
            onClicked: panel.pageState.requestCreate()
        }
    }
}
