#pragma once

#include <QString>
#include <QStringList>
#include <QList>
#include <optional>

// What one mind-map picture shows: a centre and its branches, each with a few leaf labels.
struct MindMapBranchContent {
    QString title;
    QStringList items;
};

struct MindMapContent {
    QString center;
    QList<MindMapBranchContent> branches;
};

// Reads {"center": text, "branches": [{"title": text, "items": [text]}]}; nullopt with a reason
// in `error` when the JSON is not of that shape.
std::optional<MindMapContent> parseMindMapContent(const QByteArray &json, QString *error);
