#pragma once

#include "engine/method_channel.h"

// "takePendingAuthCallbackUrls": hands the queued URL texts over and empties the queue.
engine::MethodCallHandler authCallbackChannelHandler();
