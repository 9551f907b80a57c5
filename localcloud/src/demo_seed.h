#pragma once

#include <string>

namespace localcloud {

struct Cloud;

// On the first start only: the demo account's recorder, free allowance and membership, and,
// when `dir` holds a demo.json (see demo/README.md), its recordings with audio and AI
// results, AI notes and share links, all anchored to the current time. Problems in the
// folder are reported on stderr and skip the entry concerned.
void seedDemoData(Cloud &cloud, const std::string &userId, const std::string &dir);

} // namespace localcloud
