# The sidebar: navigation, the profile card and the usage meters.
corvanta_app_sources(
  CXX sidebar_rules.cpp
      sidebar_rules.h
      workspace_sidebar_model.cpp
      workspace_sidebar_model.h
  QML AiUsageCard.qml
      DataDeletionNotice.qml
      FreeBenefitEndedCard.qml
      ProfileAvatar.qml
      ProfileCard.qml
      SidebarNavItem.qml
      StorageUsageCard.qml
      UsageFootnote.qml
      UsageMeter.qml
      WorkspaceSidebar.qml)
