#pragma once

#include <httplib.h>

namespace localcloud {

struct Cloud;

// Object storage: uploads into the "avatars" bucket (each user under a folder named by
// the user's id), public reads of that bucket, and signed reads of recording audio.
void registerStorageRoutes(httplib::Server &server, Cloud &cloud);

} // namespace localcloud
