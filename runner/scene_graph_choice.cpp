#include "scene_graph_choice.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "log_categories.h"

namespace {

// Asks for all extensions before waiting for any answer: one round trip.
std::array<bool, 3> serverExtensions(xcb_connection_t *connection, const std::array<const char *, 3> &names)
{
    std::array<xcb_query_extension_cookie_t, 3> cookies{};
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<bool, 3> present{};
    for (size_t i = 0; i < names.size(); ++i) {
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookies[i], nullptr);
        present[i] = reply && reply->present;
        std::free(reply);
    }
    return present;
}

bool softwareRenderingForced()
{
    const QByteArray value = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    return !value.isEmpty() && value != "0" && value.compare("false", Qt::CaseInsensitive) != 0;
}

} // namespace

void chooseSceneGraphForDisplay()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // Mesa renders directly through DRI3 or DRI2; NVIDIA's own GLX needs neither.
    const auto [dri3, dri2, nvidia] = serverExtensions(x11->connection(), {"DRI3", "DRI2", "NV-GLX"});
    if (softwareRenderingForced() || !(dri3 || dri2 || nvidia)) {
        qCDebug(lcHost) << "no direct rendering on this display: Qt Quick draws in software";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}
