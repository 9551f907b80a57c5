# The login page: its form, showcase, the Google and Apple marks and the sign-in calls.
corvanta_app_sources(
  CXX apple_mark_painter.cpp
      apple_mark_painter.h
      google_mark_painter.cpp
      google_mark_painter.h
      login_backend.cpp
      login_backend.h
      login_form_state.cpp
      login_form_state.h
      sign_in_cancellation.cpp
      sign_in_cancellation.h
  QML AppleMark.qml
      GoogleMark.qml
      LoginFeatureRow.qml
      LoginForm.qml
      LoginHighlightChip.qml
      LoginLayout.qml
      LoginMessageDialog.qml
      LoginPage.qml
      LoginPreviewCard.qml
      LoginPreviewRow.qml
      LoginShowcase.qml
      LoginTextLink.qml)
