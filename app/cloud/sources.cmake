# The cloud client: backend service, session store, callback routing, cloud calls and the repository.
corvanta_app_sources(
  CXX backend_account.cpp
      backend_service.cpp
      backend_service.h
      backend_sign_in.cpp
      callback_router.cpp
      callback_router.h
      callback_url.cpp
      callback_url.h
      cloud_call.cpp
      cloud_call.h
      cloud_repository.h
      cloud_repository_account.cpp
      cloud_repository_membership.cpp
      cloud_repository_notes.cpp
      cloud_repository_recordings.cpp
      cloud_repository_shares.cpp
      session_store.cpp
      session_store.h)
