#pragma once
// The system's reasons (errno values) in the words of the interface's language.

#include <QCoreApplication>
#include <QString>

namespace kav::ui {

class SystemReason {
    Q_DECLARE_TR_FUNCTIONS(SystemReason)

  public:
    // A phrase to follow a colon, without a full stop: the common reasons in our own words,
    // any other as the system words it, with its number, so that it can still be looked up.
    static QString Text(int error);
};

} // namespace kav::ui
