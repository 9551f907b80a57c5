# What several workspace pages share: recording texts and the panel parts.
corvanta_app_sources(
  CXX recording_texts.cpp
      recording_texts.h
  QML EmptyHint.qml
      PanelCard.qml
      PanelTitle.qml
      SectionPlaceholder.qml)
