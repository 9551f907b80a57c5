# The settings tab: membership status, storage, registered products, terms.
corvanta_app_sources(
  CXX membership_status_card_model.cpp
      membership_status_card_model.h
      settings_rules.cpp
      settings_rules.h
      settings_tab_state.cpp
      settings_tab_state.h
  QML AccountDeletionButton.qml
      MembershipActionsRow.qml
      MembershipStatusCard.qml
      PlanBadge.qml
      ProductLoadingNotice.qml
      RegisteredProductCard.qml
      SettingsChip.qml
      SettingsRow.qml
      SettingsSection.qml
      SettingsSmallButton.qml
      SettingsStorageCard.qml
      SettingsTab.qml
      TermsLinkRow.qml)
