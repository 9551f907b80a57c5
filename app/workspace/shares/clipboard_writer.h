#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

// Puts plain text on the system clipboard. Tests substitute a writer that records what it was
// given or refuses it.
class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;

    // Completes once the text is on the clipboard; raises when the clipboard did not take it.
    virtual QCoro::Task<> writeText(QString text) = 0;
};

// The desktop's clipboard through the GUI application. The text stays available to other
// programs while this one runs; after it quits only a clipboard manager keeps it.
std::shared_ptr<ClipboardWriter> systemClipboardWriter();
