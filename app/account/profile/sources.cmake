# The profile editor.
corvanta_app_sources(
  CXX profile_edit_dialog_state.cpp
      profile_edit_dialog_state.h
  QML ProfileEditAvatar.qml
      ProfileEditDialog.qml
      ProfileNameField.qml)
