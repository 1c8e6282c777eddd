#pragma once
// Modal dialogs and message boxes run through one seam: the dialog's own exec by default, or
// a function a test puts in its place, which answers the dialog at once (it must return the
// dialog's result as exec would), so no test waits for a box to come up.

#include <QDialog>

#include <functional>

namespace kav::ui {

using DialogRunner = std::function<int(QDialog&)>;

inline int RunDialog(const DialogRunner& runner, QDialog& dialog) {
    return runner ? runner(dialog) : dialog.exec();
}

} // namespace kav::ui
