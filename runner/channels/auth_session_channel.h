#pragma once

#include "channels/browser_auth_session.h"
#include "engine/method_channel.h"

// "startAuthSession" {"url", "callbackScheme"}: opens the sign-in page in the browser and
// answers the callback URL that ends the session.
// "cancelAuthSession": ends the running session (its call is answered with the error
// "cancelled") and answers null.
engine::MethodCallHandler authSessionChannelHandler(
    BrowserAuthSession::Launcher launcher = &BrowserAuthSession::openInBrowser);
