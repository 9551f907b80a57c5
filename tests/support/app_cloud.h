#pragma once

#include <QString>

#include "cloud/backend_service.h"
#include "local_cloud_process.h"
#include "stub_server.h"

// The cloud that a suite drives the application's own client against. The client takes its
// address once per test program, so a suite points it at its cloud once, in initTestCase.

// Starts the suite's local cloud and points the client at it. False when the cloud did not
// start (its errorString() says why) or the client was already pointed elsewhere.
inline bool startAppCloud(LocalCloudProcess &cloud)
{
    return cloud.start() && BackendService::configureClient(cloud.baseUrl(), cloud.anonKey());
}

// Points the client at a scripted server, which answers sign-out as the auth service does.
inline bool useStubCloud(StubServer &server)
{
    server.reply("POST", "/auth/v1/logout", {204, ""});
    return BackendService::configureClient(server.url(), QStringLiteral("anon-key"));
}
