# HomeScreenState and its glue: the workspace backend, sections, the dialogs it asks for.
corvanta_app_sources(
  CXX home_screen_actions.cpp
      home_screen_binding.h
      home_screen_state.cpp
      home_screen_state.h
      workspace_backend.cpp
      workspace_backend.h
      workspace_section.h)
