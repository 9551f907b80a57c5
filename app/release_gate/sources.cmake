# The release gate shown before anything else: notices and required or offered updates.
corvanta_app_sources(
  CXX app_release_gate.cpp
      app_release_gate.h
      release_gate_screen_state.cpp
      release_gate_screen_state.h
  QML GateDialogFrame.qml
      GateNoticeDialog.qml
      GateWaitingView.qml
      ReleaseGateScreen.qml
      UpdateAvailableDialog.qml
      UpdateRequiredView.qml)
