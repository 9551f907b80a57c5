# The records the cloud answers with, read from JSON.
corvanta_app_sources(
  CXX action_result.h
      ai_note.cpp
      ai_note.h
      ai_result.cpp
      ai_result.h
      ai_usage_status.cpp
      ai_usage_status.h
      cloud_recording.cpp
      cloud_recording.h
      device_info.cpp
      device_info.h
      json_reading.cpp
      json_reading.h
      membership_billing_status.cpp
      membership_billing_status.h
      plan_change_preview.cpp
      plan_change_preview.h
      share_enums.cpp
      share_enums.h
      share_link.cpp
      share_link.h
      storage_quota.cpp
      storage_quota.h
      user_profile.cpp
      user_profile.h)
