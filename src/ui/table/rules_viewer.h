#pragma once
// The rules document: looked for in the interface's language first, then in Russian, in the
// rules folders; shown in the program's own viewer (or, when a test or the desktop's opener
// takes it, there), and said where it was looked for when there is none.

#include "widgets/dialog_seam.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

namespace kav {

class RulesViewer : public QObject {
    Q_OBJECT

  public:
    struct Settings {
        // Folders looked in, in order; empty: the program's usual places.
        QStringList folders;
        // Opens the document elsewhere and says whether one took it; empty: the program's
        // own viewer.
        std::function<bool(const QUrl&)> openUrl;
        ui::DialogRunner runDialog;
    };

    // `window` owns the boxes and the viewer; `place` puts the viewer where it was last.
    RulesViewer(QWidget* window, Settings settings, std::function<void(QWidget*)> place);

    void Show();

  private:
    void ShowInViewer(const QUrl& url);

    QWidget* window_;
    Settings settings_;
    std::function<void(QWidget*)> place_;
    QWidget* rulesWindow_ = nullptr;
};

} // namespace kav
