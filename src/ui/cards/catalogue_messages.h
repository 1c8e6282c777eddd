#pragma once
// The catalogue's faults in the words the windows show the user.

#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#endif

#include <QCoreApplication>
#include <QString>

namespace kav {

class CatalogueMessages {
    Q_DECLARE_TR_FUNCTIONS(CatalogueMessages)

  public:
    // One or two sentences: what is wrong and where (file, line and its text, card, key).
    static QString Text(const CatalogueError& error);
    // A fault the reader finds in the file, with its line number and text.
    static QString Problem(const CatalogueProblem& problem);
    // The reason behind an errno value.
    static QString Reason(int error);
};

} // namespace kav
