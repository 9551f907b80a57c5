import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The sign-in form: brand, heading, the two fields and the sign-in actions.
Item {
    id: form

    implicitWidth: 640
    implicitHeight: column.implicitHeight + 128

    // Loaded from its file with the first message.
    property Component messageDialog

    function openMessageDialog(request, properties) {
        messageDialog = messageDialog || Qt.createComponent("LoginMessageDialog.qml")
        Dialogs.open(messageDialog, form, request, properties)
    }

    LoginFormState {
        id: formState
        objectName: "loginFormState"
        shown: form.visible
        onMessageDialogRequested: (request) => form.openMessageDialog(request)
        onSignUpDialogRequested: (request) => Dialogs.open(signUpDialog, form, request)
        onPasswordResetDialogRequested: (request) => Dialogs.open(passwordResetDialog, form, request)
        onCallbackErrorDialogRequested: (request) => form.openMessageDialog(request, { message: Qt.binding(() => formState.callbackError) })
    }


    Component { id: signUpDialog; SignUpDialog {} }
    Component { id: passwordResetDialog; PasswordResetDialog {} }

    Connections {
        id: firstFrame
        target: form.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            formState.firstFrameDrawn()
        }
    }

    Column {
        id: column
        x: 78
        y: 64
        width: form.width - 156

        // The Qt 6.4 linter reads the property `onDark` as a handler of a signal "dark".
        BrandLogo { onDark: false } // qmllint disable unqualified

        Item { width: 1; height: 46 }

        PlainText {
            objectName: "loginHeading"
            width: parent.width
            text: "코르반타 녹음기를\n데스크톱에서 이어서 사용하세요"
            color: Theme.displaySmallColor
            font: Theme.displaySmall
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.displaySmall.pixelSize * Theme.displaySmallLineHeight
        }

        Item { width: 1; height: 16 }

        PlainText {
            width: parent.width
            text: "모바일 앱에서 쓰던 계정으로 로그인하면 클라우드 녹음, AI 노트, 공유 링크를 데스크톱에서 바로 확인할 수 있습니다."
            color: Theme.bodyMediumColor
            font: Theme.bodyMedium
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.bodyMedium.pixelSize * Theme.bodyMediumLineHeight
            wrapMode: Text.Wrap
        }

        Item { width: 1; height: 34 }

        AppTextField {
            id: emailField
            objectName: "emailField"
            width: parent.width
            hint: "이메일"
            keyboardType: "email"
            textInputAction: "next"
            text: formState.email
            onTextChanged: formState.email = text
        }

        Item { width: 1; height: 12 }

        AppTextField {
            id: passwordField
            objectName: "passwordField"
            width: parent.width
            hint: "비밀번호"
            obscureText: true
            textInputAction: "done"
            text: formState.password
            onTextChanged: formState.password = text
            onSubmitted: formState.submitPassword()
        }

        Item { width: 1; height: 18 }

        PrimaryButton {
            objectName: "signInButton"
            width: parent.width
            text: formState.primaryLabel
            enabled: !formState.busy
            onClicked: formState.signInWithEmail()
        }

        Item { width: 1; height: 12 }

        Row {
            width: parent.width
            spacing: 8

            SecondaryButton {
                objectName: "googleButton"
                width: (parent.width - 8) / 2
                text: "Google"
                leading: Component { GoogleMark {} }
                enabled: !formState.busy
                onClicked: formState.signInWithGoogle()
            }

            SecondaryButton {
                objectName: "appleButton"
                width: (parent.width - 8) / 2
                text: "Apple"
                leading: Component { AppleMark {} }
                enabled: !formState.busy
                onClicked: formState.signInWithApple()
            }
        }

        Item { width: 1; height: 20 }

        Item {
            width: parent.width
            height: Math.max(resetLink.implicitHeight, signUpLink.implicitHeight)

            LoginTextLink {
                id: resetLink
                objectName: "passwordResetLink"
                label: "비밀번호 찾기"
                enabled: !formState.busy
                onClicked: formState.openPasswordReset()
            }

            LoginTextLink {
                id: signUpLink
                objectName: "signUpLink"
                anchors.right: parent.right
                label: "계정 만들기"
                enabled: !formState.busy
                onClicked: formState.openSignUp()
            }
        }
    }
}
