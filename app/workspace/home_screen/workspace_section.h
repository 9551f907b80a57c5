#pragma once

#include <QObject>

// The workspace's four sections, in the sidebar's order. Views receive them as numbers.
class WorkspaceSection {
    Q_GADGET

public:
    enum Value { recordings, aiNotes, shares, settings };
    Q_ENUM(Value)
};
