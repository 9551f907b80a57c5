# Share links: the list, the composer and the link's detail.
corvanta_app_sources(
  CXX clipboard_writer.cpp
      clipboard_writer.h
      share_links_backend.cpp
      share_links_backend.h
      share_links_screen_state.cpp
      share_links_screen_state.h
      share_rules.cpp
      share_rules.h
  QML PendingShareCard.qml
      ShareCreatePanel.qml
      ShareInfoRow.qml
      ShareLinkDetail.qml
      ShareLinkList.qml
      ShareLinkTile.qml
      ShareLinksBody.qml
      ShareLinksScreen.qml
      ShareOptionChip.qml
      ShareSectionLabel.qml
      ShareStatusChip.qml
      ShareTargetCard.qml)
