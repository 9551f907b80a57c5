#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The workspace's four sections, in the sidebar's order. Views receive them as numbers.
namespace WorkspaceSection {
Q_NAMESPACE
QML_ELEMENT

enum Value { recordings, aiNotes, shares, settings };
Q_ENUM_NS(Value)
} // namespace WorkspaceSection
