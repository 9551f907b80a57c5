# HomeScreenState and its glue: the workspace backend, sections, the account and membership dialogs opened from the workspace.
corvanta_app_sources(
  CXX home_screen_actions.cpp
      home_screen_binding.h
      home_screen_state.cpp
      home_screen_state.h
      workspace_account_dialogs.cpp
      workspace_account_dialogs.h
      workspace_backend.cpp
      workspace_backend.h
      workspace_membership_dialog.cpp
      workspace_membership_dialog.h
      workspace_section.h)
