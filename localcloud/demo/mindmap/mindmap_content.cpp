#include "mindmap_content.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<MindMapContent> parseMindMapContent(const QByteArray &json, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("input is not a JSON object: ") + parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    MindMapContent content;
    content.center = root.value(QStringLiteral("center")).toString().trimmed();
    if (content.center.isEmpty()) {
        *error = QStringLiteral("\"center\" is missing or empty");
        return std::nullopt;
    }
    for (const QJsonValue &value : root.value(QStringLiteral("branches")).toArray()) {
        const QJsonObject object = value.toObject();
        MindMapBranchContent branch;
        branch.title = object.value(QStringLiteral("title")).toString().trimmed();
        if (branch.title.isEmpty())
            continue;
        for (const QJsonValue &item : object.value(QStringLiteral("items")).toArray()) {
            const QString text = item.toString().trimmed();
            if (!text.isEmpty())
                branch.items.append(text);
        }
        content.branches.append(branch);
    }
    if (content.branches.isEmpty()) {
        *error = QStringLiteral("no branch with a title");
        return std::nullopt;
    }
    return content;
}
