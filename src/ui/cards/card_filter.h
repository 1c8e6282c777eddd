#pragma once
// What the card picker and the card editor find when the user types into their filter, and
// the order they list cards in.

#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#endif

#include <QString>
#include <QStringList>

namespace kav {

// Whether the card matches `query`: the query is found anywhere in its name, ignoring letter
// case; or every word of the query (split at spaces) is found in the name, in the ranks read
// left, up, right, down as one text ("A9" finds a card with A and 9 side by side in that
// order, an empty rank reading as "-"), or is the start of its element's name ("Fire", "fi").
// An empty query matches every card.
bool CardMatches(const CardEntry& entry, const QString& query);

// Sorts names alphabetically without regard to letter case, case deciding only between
// otherwise equal names; independent of the desktop's locale.
void SortCardNames(QStringList& names);

} // namespace kav
