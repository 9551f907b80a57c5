# The app's side of the host channels: host calls, opening addresses, the sign-in session, payment returns.
corvanta_app_sources(
  CXX app_host.cpp
      app_host.h
      auth_session_call.cpp
      auth_session_call.h
      payment_return_events.h
      system_open.cpp
      system_open.h)
