#pragma once

#include "json.h"

namespace localcloud {

struct Cloud;

// The answer of "get_app_release_gate": the one set through the control surface, else a
// gate that lets the current version through without a notice.
Json releaseGateAnswer(Cloud &cloud);
void setReleaseGateAnswer(Cloud &cloud, const Json &answer);
void resetReleaseGateAnswer(Cloud &cloud);

} // namespace localcloud
