import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The profile editor: name and picture. Only "취소" and a save close it.
ModalCard {
    id: dialog
    required property ProfileEditDialogState dialogState
    readonly property ProfileEditDialogState s: dialogState

    objectName: "profileEditDialog"
    cornerRadius: 12
    dismissible: false
    width: 420

    Connections {
        target: dialog.s
        function onCloseRequested() {
            dialog.answer = dialog.s.answerForRequest()
            dialog.close()
        }
    }

    contentItem: Column {
        padding: 26
        width: 420

        PlainText {
            text: "프로필 편집"
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Theme.weightBlack
        }
        Item { width: 1; height: 22 }

        Item {
            width: 420 - 52
            height: avatar.height

            ProfileEditAvatar {
                id: avatar
                anchors.horizontalCenter: parent.horizontalCenter
                avatarUrl: dialog.s.avatarUrl

                AbstractButton {
                    id: avatarButton
                    objectName: "profilePhotoBadge"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: 34
                    height: 34
                    hoverEnabled: true
                    onClicked: dialog.s.pickAvatar()

                    background: Rectangle {
                        radius: 17
                        color: Theme.ink
                        antialiasing: true

                        StateLayer {
                            control: avatarButton
                            tint: Theme.textOnInk
                            pressOpacity: 0.16
                        }
                    }
                    contentItem: PlainText {
                        text: "\ue412"
                        font.family: Theme.iconFontFamily
                        font.pixelSize: 18
                        color: Theme.textOnInk
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
        Item { width: 1; height: 10 }

        Item {
            width: 420 - 52
            height: changePhoto.implicitHeight

            DialogTextButton {
                id: changePhoto
                objectName: "profileChangePhoto"
                anchors.horizontalCenter: parent.horizontalCenter
                tint: Theme.primary
                text: "사진 변경"
                font.pixelSize: 14
                font.weight: Theme.weightBlack
                enabled: !dialog.s.saving
                onClicked: dialog.s.pickAvatar()

                contentItem: Row {
                    spacing: 8
                    PlainText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\ue412"
                        font.family: Theme.iconFontFamily
                        font.pixelSize: 18
                        color: changePhoto.enabled ? changePhoto.tint : Theme.disabledContent
                    }
                    PlainText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: changePhoto.text
                        font: changePhoto.font
                        color: changePhoto.enabled ? changePhoto.tint : Theme.disabledContent
                    }
                }
            }
        }
        Item { width: 1; height: 22 }

        ProfileNameField {
            objectName: "profileNameField"
            width: 420 - 52
            label: "이름"
            enabled: !dialog.s.saving
            text: dialog.s.name
            onTextEdited: dialog.s.name = text
        }

        Item { width: 1; height: 12; visible: dialog.s.errorText.length > 0 }
        PlainText {
            objectName: "profileErrorText"
            width: 420 - 52
            visible: text.length > 0
            text: DisplayText.block(dialog.s.errorText)
            color: "#B42318"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightExtraBold
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 24 }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 26
            spacing: 10

            DialogTextButton {
                objectName: "profileCancel"
                anchors.verticalCenter: parent.verticalCenter
                tint: Theme.primary
                text: "취소"
                font.pixelSize: 14
                font.weight: Theme.weightBlack
                enabled: !dialog.s.saving
                onClicked: dialog.s.cancel()
            }

            DialogButton {
                id: save
                objectName: "profileSave"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: Math.max(96, implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: 44
                text: dialog.s.saveLabel
                font.weight: Theme.weightBlack
                enabled: !dialog.s.saving && !dialog.s.picking
                onClicked: dialog.s.save()
                background: Rectangle {
                    radius: Theme.radiusControl
                    color: save.enabled ? Theme.ink : Theme.disabledContainer
                    opacity: save.down ? 0.88 : 1
                    FocusRing { control: save; radius: Theme.radiusControl }
                }
                contentItem: PlainText {
                    text: save.text
                    font: save.font
                    color: save.enabled ? Theme.textOnInk : Theme.disabledContent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
