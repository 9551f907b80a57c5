import QtQuick
import Corvanta.App

// The static product showcase right of the sign-in form.
Item {
    id: showcase
    // The frame's corner radius: the background rounds its right corners to match.
    property real cornerRadius: 0

    RoundedEndBackground {
        anchors.fill: parent
        color: Theme.workspaceBackground
        cornerRadius: showcase.cornerRadius
    }

    Rectangle {
        width: 1
        height: parent.height
        color: Theme.line
    }

    Column {
        id: content
        x: 58
        width: showcase.width - 116
        anchors.verticalCenter: parent.verticalCenter
        spacing: 22

        // The product card (headline, description and the preview cards).
        Item {
            width: parent.width
            height: card.height

            BoxShadow {
                anchors.fill: card
                offsetY: 18
                color: "#14000000"
                radius: Theme.radiusCard
                blurRadius: 42
                boxOpaque: true
            }

            Rectangle {
                id: card
                width: parent.width
                height: cardColumn.implicitHeight + 52
                color: Theme.surface
                border.width: 1
                border.color: Theme.line
                radius: Theme.radiusCard

                Column {
                    id: cardColumn
                    x: 26
                    y: 26
                    width: card.width - 52

                    PlainText {
                        width: parent.width
                        text: "녹음에서 AI 노트까지 한 화면에서"
                        color: Theme.heading
                        font.family: Theme.fontFamily
                        font.pixelSize: 22
                        font.weight: Theme.weightExtraBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 22 * 1.3
                        wrapMode: Text.Wrap
                    }

                    Item { width: 1; height: 10 }

                    PlainText {
                        width: parent.width
                        text: "코르반타 녹음기로 저장한 파일을 데스크톱에서 재생하고, STT·요약·마인드맵 결과를 편집합니다."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Theme.weightBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 15 * 1.55
                        wrapMode: Text.Wrap
                    }

                    Item { width: 1; height: 22 }

                    // The preview cards: recordings (3 parts) and AI notes (5 parts).
                    Row {
                        id: previews
                        width: parent.width
                        height: 270
                        spacing: 10

                        LoginPreviewCard {
                            width: (previews.width - 10) * 3 / 8
                            height: previews.height

                            Column {
                                width: parent.width

                                PlainText {
                                    text: "클라우드 녹음"
                                    color: Theme.heading
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                    font.weight: Theme.weightBlack
                                }
                                Item { width: 1; height: 6 }
                                LoginPreviewRow { width: parent.width; widthFactor: 0.78; highlighted: true }
                                Item { width: 1; height: 4 }
                                LoginPreviewRow { width: parent.width; widthFactor: 0.58 }
                                Item { width: 1; height: 4 }
                                LoginPreviewRow { width: parent.width; widthFactor: 0.68 }
                            }
                        }

                        LoginPreviewCard {
                            width: (previews.width - 10) * 5 / 8
                            height: previews.height

                            Column {
                                width: parent.width

                                PlainText {
                                    text: "AI 노트"
                                    color: Theme.heading
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Theme.weightBlack
                                }
                                Item { width: 1; height: 6 }
                                LoginFeatureRow {
                                    width: parent.width
                                    title: "녹음 정보"
                                    description: "로그인 후 모바일 앱에서 클라우드로 보낸 실제 녹음이 표시됩니다."
                                }
                                Item { width: 1; height: 6 }
                                LoginFeatureRow {
                                    width: parent.width
                                    title: "AI 결과"
                                    description: "STT, 요약, 마인드맵 결과가 생성되면 이곳에서 이어서 관리합니다."
                                }
                                Item { width: 1; height: 6 }
                                LoginFeatureRow {
                                    width: parent.width
                                    title: "공유"
                                    description: "공유 가능한 결과만 선택해서 외부 링크로 보낼 수 있습니다."
                                }
                            }
                        }
                    }
                }
            }
        }

        // The highlights: three equally wide chips, vertically centred.
        Item {
            id: highlights
            width: parent.width
            height: Math.max(chip1.implicitHeight, chip2.implicitHeight, chip3.implicitHeight)
            readonly property real chipWidth: (width - 20) / 3

            LoginHighlightChip {
                id: chip1
                width: highlights.chipWidth
                anchors.verticalCenter: parent.verticalCenter
                value: "5GB"
                caption: "월 5,900원 단일 맴버쉽"
            }
            LoginHighlightChip {
                id: chip2
                x: highlights.chipWidth + 10
                width: highlights.chipWidth
                anchors.verticalCenter: parent.verticalCenter
                value: "AI를 무제한처럼"
                caption: "STT, 요약, 마인드맵"
            }
            LoginHighlightChip {
                id: chip3
                x: 2 * (highlights.chipWidth + 10)
                width: highlights.chipWidth
                anchors.verticalCenter: parent.verticalCenter
                value: "공유"
                caption: "요약만 또는 전체 공개"
            }
        }
    }
}
