# The signed-in workspace put together: the home screen and the recordings page (list beside detail).
corvanta_app_sources(
  QML HomePage.qml
      HomeScreen.qml
      RecordingsPane.qml)
