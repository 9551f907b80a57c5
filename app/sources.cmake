# The entry point, DesktopApp and its view: the release gate, then the login page or the workspace.
corvanta_app_sources(
  CXX desktop_app.cpp
      desktop_app.h
      main.cpp
  QML DesktopApp.qml)
