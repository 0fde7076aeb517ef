/*
 * Suggests a name for a mistyped command or option. It uses an edit distance that counts changed,
 * added and removed letters, and counts a swap of two neighbouring letters as one step. closest()
 * lowercases both sides and accepts only a small distance. When nothing is near enough, it falls
 * back to the single candidate that the typed word begins.
 */
#include "cli/NameSuggestion.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kShortWord = 4;
constexpr int kMinPrefix = 3;
} // namespace

int NameSuggestion::distance(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Three rows of the table: two back for a swap of neighbours.
    std::vector<int> before(static_cast<std::size_t>(m + 1));
    std::vector<int> previous(static_cast<std::size_t>(m + 1));
    std::vector<int> current(static_cast<std::size_t>(m + 1));
    for (qsizetype j = 0; j <= m; ++j)
        previous[static_cast<std::size_t>(j)] = static_cast<int>(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const auto u = static_cast<std::size_t>(j);
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[u] + 1, current[u - 1] + 1, previous[u - 1] + cost});
            // A swap of two neighbours costs one step from two rows back: "sned" against "send"
            // gives distance 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[u - 2] + 1);
            current[u] = d;
        }
        // The rows rotate, so `previous` always holds the row just finished; with an empty `a` the
        // loop never runs and the result is `m`.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[static_cast<std::size_t>(m)];
}

QString NameSuggestion::closest(const QString& word, const QStringList& candidates) {
    const QString typed = word.toLower();
    // Four letters or fewer allow one edit; longer words allow two, so "lsit" may match "list" but
    // "ab" would not reach "abcd".
    const int allowed = typed.size() <= kShortWord ? 1 : 2;
    QString best;
    // Starting just above the limit means only candidates within `allowed` are kept; the strict
    // `<` keeps the earlier of two equally near candidates.
    int bestDistance = allowed + 1;
    for (const QString& candidate : candidates) {
        const int d = distance(typed, candidate.toLower());
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    // The prefix fallback needs at least three typed letters, so very short input never picks a
    // candidate by its start alone.
    if (!best.isEmpty() || typed.size() < kMinPrefix)
        return best;
    QStringList begun;
    for (const QString& candidate : candidates) {
        if (candidate.startsWith(typed, Qt::CaseInsensitive))
            begun << candidate;
    }
    // Two or more candidates beginning with the word are ambiguous, so no suggestion is made.
    return begun.size() == 1 ? begun.front() : QString();
}
