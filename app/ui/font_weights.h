#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Font weights as the installed faces have them. Noto Sans CJK KR, which stands in for the
// theme's family, comes in 100, 300, 350, 400, 500, 700 and 900; asked for 600, the font
// matcher picks the lighter Medium. Weights are matched as CSS does instead, so that text
// asked to be semi-bold never draws lighter than meant. The theme's weights come from here.
class FontWeights : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The weight of the face that draws `requested` in `family` (substitutions followed).
    Q_INVOKABLE static int resolve(const QString &family, int requested);

    // The CSS font-matching choice among the available weights: from 400 to 500, the weights
    // up to 500 at or above it first, then lighter ones, then heavier; below 400, lighter
    // ones first; above 500, heavier ones first. `requested` when nothing is available.
    static int cssMatch(const QList<int> &available, int requested);
};
