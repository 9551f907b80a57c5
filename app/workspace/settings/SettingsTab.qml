import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The settings section of the workspace: account, membership, storage, recorder, security and
// support, over the home screen's data.
Item {
    id: page
    property alias homeScreen: settings.homeScreen
    // The canvas's corner radius, which the right corners follow.
    property real cornerRadius: 0

    // Signed out after the deletion request: the workspace should close.
    signal closeRequested()

    SettingsTabState {
        id: settings
        objectName: "settingsTabState"
        onCloseRequested: page.closeRequested()
        onDeletionConfirmationRequested: (request) => Dialogs.open(deletionDialog, page, request)
        onInfoRequested: (request) => Dialogs.open(infoDialog, page, request)
    }

    RoundedEndBackground {
        anchors.fill: parent
        color: Theme.settingsBackground
        cornerRadius: page.cornerRadius
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 34
        anchors.rightMargin: 34
        anchors.topMargin: 30
        anchors.bottomMargin: 30
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: "설정"
            description: "계정, 등록 제품, 지원 정보를 관리합니다."
            titleSize: 36
            titleLineHeight: 1.05
            descriptionSize: 16
            descriptionWeight: Theme.weightExtraBold
            descriptionLineHeight: 1.35
            gap: 10
        }

        Flickable {
            id: scroller
            objectName: "settingsScroll"
            Layout.topMargin: 26
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: sections
                width: scroller.width
                spacing: 16

                SettingsSection {
                    objectName: "accountSection"
                    Layout.fillWidth: true
                    title: "계정"
                    trailing: [
                        AccountDeletionButton {
                            objectName: "accountDeletionButton"
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            enabled: !settings.deleting
                            onClicked: settings.requestAccountDeletion()
                        },
                        SettingsChip {
                            objectName: "signInChip"
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            label: settings.signInLabel
                            highlighted: true
                        }
                    ]

                    SettingsRow {
                        objectName: "profileRow"
                        Layout.fillWidth: true
                        label: "프로필"
                        value: settings.profileText

                        SettingsSmallButton {
                            objectName: "editProfileButton"
                            text: "프로필 편집"
                            onClicked: settings.editProfile()
                        }
                    }
                    SettingsRow {
                        objectName: "passwordRow"
                        Layout.fillWidth: true
                        label: "비밀번호"
                        value: "이메일 로그인 계정에서만 사용할 수 있습니다."

                        SettingsSmallButton {
                            objectName: "findPasswordButton"
                            text: "찾기"
                            enabled: settings.emailSignIn
                            onClicked: settings.showPasswordNotice("비밀번호 찾기")
                        }
                        SettingsSmallButton {
                            objectName: "resetPasswordButton"
                            text: "재설정"
                            enabled: settings.emailSignIn
                            onClicked: settings.showPasswordNotice("비밀번호 재설정")
                        }
                    }
                }

                SettingsSection {
                    objectName: "membershipSection"
                    Layout.fillWidth: true
                    title: "구독 및 결제"
                    trailing: [
                        SettingsChip {
                            objectName: "planChip"
                            label: settings.planChip
                            highlighted: settings.planChipHighlighted
                        }
                    ]

                    MembershipStatusCard {
                        Layout.fillWidth: true
                        homeScreen: settings.homeScreen
                    }
                }

                SettingsSection {
                    objectName: "storageSection"
                    Layout.fillWidth: true
                    title: "저장공간"

                    SettingsStorageCard {
                        Layout.fillWidth: true
                        usageText: settings.storageText
                        ratio: settings.storageRatio
                    }
                }

                SettingsSection {
                    objectName: "productSection"
                    Layout.fillWidth: true
                    title: "제품 연결"
                    trailing: [
                        SettingsChip { label: "등록 제품" }
                    ]

                    ProductLoadingNotice {
                        Layout.fillWidth: true
                        visible: settings.deviceLoading || !settings.hasDevice
                        text: settings.deviceLoading ? "등록 제품을 불러오는 중입니다." : "모바일 앱에서 등록된 제품이 없습니다."
                    }
                    RegisteredProductCard {
                        Layout.fillWidth: true
                        visible: !settings.deviceLoading && settings.hasDevice
                        productName: settings.productName
                        serialLine: settings.serialLine
                    }
                }

                SettingsSection {
                    Layout.fillWidth: true
                    title: "보안 상태"

                    PlainText {
                        Layout.fillWidth: true
                        text: "계정 접근은 로그인 인증과 프로필 정보 기준으로 관리됩니다. 새 기기 사용 시 필요한 인증 절차를 거칩니다."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Theme.weightExtraBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.round(13 * 1.55)
                        wrapMode: Text.Wrap
                    }
                }

                SettingsSection {
                    Layout.fillWidth: true
                    title: "지원"

                    TermsLinkRow {
                        Layout.fillWidth: true
                        onShowTerms: settings.showTerms()
                    }
                }
            }
        }
    }

    Component {
        id: deletionDialog
        MessageDialog {
            objectName: "accountDeletionDialog"
            textButton: true
            cancelLabel: "취소"
            confirmLabel: "삭제 요청"
            confirmColor: "#D92D20"
            onConfirmed: request.answer(true)
            answer: false
        }
    }

    Component {
        id: infoDialog
        MessageDialog {
            objectName: "settingsInfoDialog"
            confirmRadius: Theme.radiusControl
        }
    }
}
