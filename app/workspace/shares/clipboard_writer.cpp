#include "clipboard_writer.h"

#include <QClipboard>
#include <QGuiApplication>

#include <stdexcept>

namespace {

class SystemClipboardWriter : public ClipboardWriter {
public:
    QCoro::Task<> writeText(QString text) override
    {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            throw std::runtime_error("no clipboard without a GUI application");
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(text, QClipboard::Clipboard);
        // Setting never reports a refusal (no selection ownership on X11, no input serial on
        // Wayland); what the clipboard answers afterwards does.
        if (clipboard->text(QClipboard::Clipboard) != text)
            throw std::runtime_error("the clipboard did not take the text");
        co_return;
    }
};

} // namespace

std::shared_ptr<ClipboardWriter> systemClipboardWriter()
{
    static const auto writer = std::make_shared<SystemClipboardWriter>();
    return writer;
}
