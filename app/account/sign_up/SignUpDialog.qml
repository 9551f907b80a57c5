import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The sign-up dialog: the form (step 1), then the notice to confirm the address (step 2).
AccountDialogFrame {
    id: dialog
    required property SignUpDialogState dialogState

    objectName: "signUpDialog"
    columnBottomPadding: 24

    function showConsentText(which) {
        (consentNotice.createObject(dialog.contentItem, {
            title: dialog.dialogState.consentTitle(which),
            body: dialog.dialogState.consentBody(which)
        }) as ConsentNoticeDialog).open()
    }

    Connections {
        target: dialog.dialogState
        function onCloseRequested() { dialog.close() }
    }

    Component { id: consentNotice; ConsentNoticeDialog { objectName: "consentNotice" } }

    Item {
        width: parent.width
        height: 32

        DialogIconButton {
            objectName: "signUpClose"
            anchors.right: parent.right
            glyph: "\ue5cd"
            glyphSize: 20
            tip: "닫기"
            onClicked: dialog.close()
        }
    }

    // Step 1: the form.
    Column {
        objectName: "signUpStep1"
        width: parent.width
        visible: dialog.dialogState.step === 1

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            source: "qrc:/assets/logo-transparent.png"
            sourceSize.width: 112
            sourceSize.height: 112
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        Item { width: 1; height: 10 }
        DialogStepLabel { width: parent.width; text: "STEP 1 / 2" }
        Item { width: 1; height: 6 }
        DialogHeading { width: parent.width; text: "계정 만들기" }
        Item { width: 1; height: 9 }
        DialogSubtitle { width: parent.width; text: "코르반타 AI 계정을 만들어\n모바일·데스크톱에서 함께 사용하세요." }
        Item { width: 1; height: 18 }

        DialogFieldLabel { width: parent.width; text: "이메일 주소" }
        DialogTextField {
            id: emailField
            objectName: "signUpEmailField"
            width: parent.width
            hint: "name@example.com"
            keyboardType: "email"
            textInputAction: "next"
            prefixGlyph: "\ue0e1"
            text: dialog.dialogState.email
            onTextEdited: dialog.dialogState.email = text
        }
        DialogStatusLine {
            objectName: "signUpEmailStatus"
            width: parent.width
            text: dialog.dialogState.emailStatusText
            tone: dialog.dialogState.emailStatusTone
        }

        DialogFieldLabel { width: parent.width; text: "비밀번호" }
        DialogTextField {
            objectName: "signUpPasswordField"
            width: parent.width
            hint: "비밀번호"
            textInputAction: "next"
            prefixGlyph: "\ue899"
            eyeToggle: true
            obscureText: dialog.dialogState.obscurePassword
            onEyeToggled: dialog.dialogState.obscurePassword = !dialog.dialogState.obscurePassword
            text: dialog.dialogState.password
            onTextEdited: dialog.dialogState.password = text
        }
        DialogStatusLine {
            objectName: "signUpPasswordHint"
            width: parent.width
            text: dialog.dialogState.passwordHintText
            tone: dialog.dialogState.passwordHintTone
        }

        DialogFieldLabel { width: parent.width; text: "비밀번호 확인" }
        DialogTextField {
            objectName: "signUpConfirmField"
            width: parent.width
            hint: "비밀번호 재입력"
            textInputAction: "done"
            prefixGlyph: "\ue899"
            eyeToggle: true
            obscureText: dialog.dialogState.obscureConfirm
            onEyeToggled: dialog.dialogState.obscureConfirm = !dialog.dialogState.obscureConfirm
            text: dialog.dialogState.confirm
            onTextEdited: dialog.dialogState.confirm = text
            onSubmitted: dialog.dialogState.submitFromConfirmation()
        }

        Item { width: 1; height: 16 }

        Rectangle {
            width: parent.width
            height: consents.implicitHeight + 12
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: "#ECEEF1"

            Column {
                id: consents
                x: 12
                y: 6
                width: parent.width - 24

                ConsentRow {
                    objectName: "consentTerms"
                    width: parent.width
                    label: "이용약관 동의"
                    required: true
                    checked: dialog.dialogState.agreeTerms
                    onClicked: dialog.dialogState.agreeTerms = !dialog.dialogState.agreeTerms
                    onViewRequested: dialog.showConsentText("terms")
                }
                ConsentRow {
                    objectName: "consentPrivacy"
                    width: parent.width
                    label: "개인정보처리방침 동의"
                    required: true
                    checked: dialog.dialogState.agreePrivacy
                    onClicked: dialog.dialogState.agreePrivacy = !dialog.dialogState.agreePrivacy
                    onViewRequested: dialog.showConsentText("privacy")
                }
                ConsentRow {
                    objectName: "consentMarketing"
                    width: parent.width
                    label: "마케팅 정보 수신 동의"
                    checked: dialog.dialogState.agreeMarketing
                    onClicked: dialog.dialogState.agreeMarketing = !dialog.dialogState.agreeMarketing
                }
            }
        }

        DialogErrorLine { width: parent.width; text: dialog.dialogState.errorText }
        Item { width: 1; height: 16 }
        DialogPrimaryButton {
            objectName: "signUpSubmit"
            width: parent.width
            text: "가입하기"
            busy: dialog.dialogState.busy
            enabled: dialog.dialogState.canSubmit
            onClicked: dialog.dialogState.submit()
        }
    }

    // Step 2: the mail was sent.
    Column {
        objectName: "signUpStep2"
        width: parent.width
        visible: dialog.dialogState.step === 2

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 58
            height: 58
            radius: 16
            color: Theme.iconBadge

            PlainText {
                anchors.centerIn: parent
                text: "\uf18a"
                font.family: Theme.iconFontFamily
                font.pixelSize: 28
                color: Theme.ink
            }
        }
        Item { width: 1; height: 12 }
        DialogStepLabel { width: parent.width; text: "STEP 2 / 2" }
        Item { width: 1; height: 6 }
        DialogHeading { width: parent.width; text: "인증 메일을 확인해주세요" }
        Item { width: 1; height: 10 }
        DialogSubtitle {
            objectName: "signUpMailSent"
            width: parent.width
            text: dialog.dialogState.mailSentText
        }
        Item { width: 1; height: 16 }
        Rectangle {
            width: parent.width
            height: note.implicitHeight + 26
            radius: 12
            color: Theme.noteBox

            DesignSizeText {
                id: note
                x: 13
                y: 13
                width: parent.width - 26
                text: "메일이 안 보이면 스팸함을 확인하거나 아래에서 다시 받아주세요. 인증을 완료하면 환영 메일이 발송되고 로그인할 수 있어요."
                color: Theme.secondaryText
                size: 12.5
                weight: Theme.weightBold
                lineHeight: size * 1.55
                wrapMode: Text.Wrap
            }
        }
        DialogErrorLine { width: parent.width; text: dialog.dialogState.errorText }
        Item { width: 1; height: 16 }
        DialogPrimaryButton {
            objectName: "signUpBackToSignIn"
            width: parent.width
            text: "로그인 화면으로"
            onClicked: dialog.dialogState.backToSignIn()
        }
        Item { width: 1; height: 8 }
        DialogTextButton {
            objectName: "signUpResend"
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.dialogState.resendLabel
            enabled: !dialog.dialogState.resending
            onClicked: dialog.dialogState.resendConfirmation()
        }
    }
}
