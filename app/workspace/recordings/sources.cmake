# The recordings list and calendar.
corvanta_app_sources(
  CXX recordings_pane_state.cpp
      recordings_pane_state.h
  QML CalendarDayCell.qml
      CalendarMonthGrid.qml
      CalendarNavButton.qml
      CalendarRecordingTile.qml
      RecentRecordingsList.qml
      RecordingCalendar.qml
      RecordingDeleteButton.qml
      RecordingListTile.qml)
