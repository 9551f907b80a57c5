#include "font_weights.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <cstdlib>
#include <limits>

namespace {

QList<int> availableWeights(const QString &family)
{
    // Looked up once per family: the installed faces do not change while the program runs.
    static QHash<QString, QList<int>> known;
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    const QString drawnFamily = QFontInfo(QFont(family)).family();
    QList<int> weights;
    for (const QString &style : QFontDatabase::styles(drawnFamily)) {
        if (QFontDatabase::italic(drawnFamily, style))
            continue;
        weights.append(QFontDatabase::weight(drawnFamily, style));
    }
    known.insert(family, weights);
    return weights;
}

// The available weight nearest to `from` in the given direction (+1 heavier, -1 lighter),
// `from` itself included, not crossing `limit`.
int nearest(const QList<int> &available, int from, int direction, int limit)
{
    int best = -1;
    for (int weight : available) {
        const bool inRange = direction > 0 ? weight >= from && weight <= limit : weight <= from && weight >= limit;
        if (inRange && (best < 0 || std::abs(weight - from) < std::abs(best - from)))
            best = weight;
    }
    return best;
}

} // namespace

int FontWeights::cssMatch(const QList<int> &available, int requested)
{
    if (available.contains(requested) || available.isEmpty())
        return requested;
    constexpr int lightest = 0;
    constexpr int heaviest = std::numeric_limits<int>::max();
    int choice = -1;
    if (requested >= 400 && requested <= 500) {
        choice = nearest(available, requested, +1, 500);
        if (choice < 0)
            choice = nearest(available, requested, -1, lightest);
        if (choice < 0)
            choice = nearest(available, 500, +1, heaviest);
    } else if (requested < 400) {
        choice = nearest(available, requested, -1, lightest);
        if (choice < 0)
            choice = nearest(available, requested, +1, heaviest);
    } else {
        choice = nearest(available, requested, +1, heaviest);
        if (choice < 0)
            choice = nearest(available, requested, -1, lightest);
    }
    return choice;
}

int FontWeights::resolve(const QString &family, int requested)
{
    return cssMatch(availableWeights(family), requested);
}
