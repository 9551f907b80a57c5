#include <cstdio>

#include <QtGlobal>

#include "desktop_app.h"
#include "engine/app_entry.h"
#include "host/app_host.h"

// The library's entry point, run by the engine once the window exists.
extern "C" Q_DECL_EXPORT int corvanta_app_main(const engine::AppContext *context)
{
    if (!context || !context->messenger || !context->qmlEngine || !context->window) {
        std::fprintf(stderr, "corvanta-app: started without a window or messenger\n");
        return 1;
    }
    app_host::install(context->messenger, context->lifecycle);
    desktop_app::applyGlobalSettings();
    QString errorText;
    if (!desktop_app::createRootView(context->qmlEngine, context->window, &errorText)) {
        std::fprintf(stderr, "corvanta-app: %s\n", errorText.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
