# The app's own exception, time limits, log categories, failure texts and the page stack.
corvanta_app_sources(
  CXX app_exception.h
      delete_later.h
      failure_log.cpp
      failure_log.h
      log_categories.cpp
      log_categories.h
      navigator.cpp
      navigator.h
      shown_failure_text.cpp
      shown_failure_text.h
      with_timeout.h)
