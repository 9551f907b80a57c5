#pragma once

#if defined(CORVANTA_ENGINE_BUILDING)
#define ENGINE_EXPORT __attribute__((visibility("default")))
#else
#define ENGINE_EXPORT
#endif
