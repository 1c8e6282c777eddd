/*
 * Decides which catalogue cards a filter query finds, and sorts card names for listing.
 * CardMatches first tries the whole trimmed query against the name, then requires every
 * space-separated word to pass WordMatches, which tries the name, then the joined ranks, then the
 * element name.
 */
#include "cards/card_filter.h"

#include "widgets/ui_style.h"

#include <algorithm>

namespace kav {

namespace {

bool WordMatches(const CardEntry& entry, const QString& name, const QString& word) {
    if (name.contains(word, Qt::CaseInsensitive))
        return true;
    QString ranks;
    for (const std::string* rank : {&entry.left, &entry.up, &entry.right, &entry.down})
        ranks += rank->empty() ? QStringLiteral("-") : ui::FromUtf8(*rank);
    if (ranks.contains(word, Qt::CaseInsensitive))
        return true;
    // Only element codes from 1 to below kElementCount are matched by name, so a card with element
    // 0 is never found by an element word.
    const bool known = entry.element > 0 && entry.element < kElementCount;
    return known && ui::FromUtf8(ElementName[static_cast<std::size_t>(entry.element)])
                        .startsWith(word, Qt::CaseInsensitive);
}

} // namespace

bool CardMatches(const CardEntry& entry, const QString& query) {
    const QString name = ui::FromUtf8(entry.name);
    const QString trimmed = query.trimmed();
    // The whole query is tried before splitting, so "ed Dr" finds "Red Dragon" as one piece.
    if (trimmed.isEmpty() || name.contains(trimmed, Qt::CaseInsensitive))
        return true;
    const QStringList words = trimmed.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return WordMatches(entry, name, word); });
}

void SortCardNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // "ABC" and "abc" fold as equal; the plain comparison then puts "ABC" first, since
        // uppercase letters have lower code points.
        return folded != 0 ? folded < 0 : a < b;
    });
}

} // namespace kav
