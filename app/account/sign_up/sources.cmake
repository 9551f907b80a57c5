# The sign-up dialog and its consents.
corvanta_app_sources(
  CXX delayed_call.cpp
      delayed_call.h
      sign_up_dialog.cpp
      sign_up_dialog.h
      sign_up_dialog_state.cpp
      sign_up_dialog_state.h
  QML ConsentNoticeDialog.qml
      ConsentRow.qml
      SignUpDialog.qml)
