#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWindow;

// Lets the user pick one PNG or JPEG file. The answer comes later, on the main thread:
// the chosen file's path, or nullopt when the user cancelled or picked nothing.
class ProfileImageChooser {
public:
    using Done = std::function<void(std::optional<QString> path)>;
    virtual ~ProfileImageChooser() = default;
    virtual void choose(QWindow *parent, Done done) = 0;
};

// The file dialog, window-modal on the parent window.
class FileDialogProfileImageChooser : public ProfileImageChooser {
public:
    void choose(QWindow *parent, Done done) override;
};

// True for the picture types the picker offers: png, jpg and jpeg, in any case.
bool isProfileImageFileName(const QString &fileName);
