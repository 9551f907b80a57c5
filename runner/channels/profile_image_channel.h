#pragma once

#include <memory>

#include <QPointer>
#include <QWindow>

#include "engine/method_channel.h"
#include "profile_image_chooser.h"

// "pickProfileImage": lets the user choose a picture over the window and answers
// {"bytes", "contentType", "extension"}, or null when nothing was chosen.
engine::MethodCallHandler profileImageChannelHandler(QWindow *window, std::shared_ptr<ProfileImageChooser> chooser =
                                                                          std::make_shared<FileDialogProfileImageChooser>());
