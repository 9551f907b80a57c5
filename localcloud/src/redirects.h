#pragma once

#include <string>

#include "json.h"

namespace localcloud {

struct Cloud;

// Addresses the auth service may send a browser back to: the application's "corvantaai:"
// scheme and this cloud's own pages.
bool isAllowedRedirect(const Cloud &cloud, const std::string &url);

// The redirect if allowed, else the product site's start page (the auth service's fallback).
std::string redirectOrSite(const Cloud &cloud, const std::string &url);

// url + "#" + the given key/value pairs, form-encoded in order.
std::string withFragment(const std::string &url, const Json &values);

// The tokens of a session as the implicit flow hands them over in a fragment.
Json sessionFragment(const Json &session);

} // namespace localcloud
