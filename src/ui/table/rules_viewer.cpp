/*
 * Opens the rules document. It searches the configured folders, or the program's rules folders
 * when none are set, trying candidates with the interface language first, and opens the first file
 * that exists. That file goes through settings_.openUrl when one is given, or otherwise into an
 * in-program QTextBrowser that is created once and then reused. When no candidate exists, or
 * openUrl reports failure, a message box run through settings_.runDialog tells the user, listing
 * every path tried when nothing was found.
 */
#include "table/rules_viewer.h"

#include "catalogue/data_places.h"
#include "widgets/language.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringList>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kav {

// The viewer is a child of window_ and is deleted with it; place_ positions the browser once, when
// it is first made.
RulesViewer::RulesViewer(QWidget* window, Settings settings, std::function<void(QWidget*)> place)
    : QObject(window), window_(window), settings_(std::move(settings)), place_(std::move(place)) {}

void RulesViewer::Show() {
    std::vector<std::filesystem::path> folders;
    for (const QString& folder : settings_.folders)
        folders.emplace_back(folder.toStdString());
    if (folders.empty())
        folders = RulesFolders(ProgramPlaces());
    QStringList lookedAt;
    // The document in the interface's language first, then the Russian one.
    for (const std::filesystem::path& candidate :
         RulesDocumentCandidates(folders, ui::InterfaceLanguageCode().toStdString())) {
        const QString path = QString::fromStdString(candidate.string());
        // Every candidate is recorded, found or not, for the not-found message below.
        lookedAt << QDir::toNativeSeparators(path);
        if (!QFileInfo(path).isFile())
            continue;
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        // The built-in viewer cannot report failure, so on that path opened stays true.
        bool opened = true;
        if (settings_.openUrl)
            opened = settings_.openUrl(url);
        else
            ShowInViewer(url);
        if (!opened) {
            QMessageBox box(QMessageBox::Warning, tr("Правила"),
                            tr("Не удалось открыть правила: не найдено программы для просмотра "
                               "страниц (браузера или справки). Файл правил:\n%1")
                                .arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Ok, window_);
            box.setObjectName("mNoViewer");
            ui::RunDialog(settings_.runDialog, box);
        }
        // The search stops at the first existing file even when opening it failed; later
        // candidates are not tried.
        return;
    }
    QMessageBox box(
        QMessageBox::Information, tr("Правила"),
        tr("Не найден файл правил Rules.htm. Искали здесь:\n%1").arg(lookedAt.join('\n')),
        QMessageBox::Ok, window_);
    box.setObjectName("mNoRules");
    ui::RunDialog(settings_.runDialog, box);
}

void RulesViewer::ShowInViewer(const QUrl& url) {
    // rulesWindow_ is null until the first call creates the browser; later calls reuse it.
    auto* browser = qobject_cast<QTextBrowser*>(rulesWindow_);
    const bool first = !browser;
    if (first) {
        browser = new QTextBrowser(window_);
        browser->setWindowFlag(Qt::Window);
        browser->setObjectName("fRules");
        browser->setWindowTitle(tr("Правила"));
        // Within the document and between the rules pages here; anything else (the web) goes to
        // the desktop.
        browser->setOpenExternalLinks(true);
        // A reading window closes as readers expect: Escape, or the desktop's close key.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* shortcut = new QShortcut(keys, browser);
            // With WindowShortcut the keys act only while the rules window is active, not in the
            // game window.
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, browser, &QWidget::close);
        }
        rulesWindow_ = browser;
    }
    browser->setSource(url);
    if (first) {
        // Wide enough for the text and for the examples' pictures side by side, within the
        // screen.
        const QFontMetrics text = browser->fontMetrics();
        // The narrowest the document can be laid out: its widest picture with its margins.
        const std::unique_ptr<QTextDocument> narrowest(browser->document()->clone());
        // A text width of 1 wraps every line as far as it can go, so idealWidth becomes the widest
        // item that cannot break, such as a picture; frames and the scroll bar are then added.
        narrowest->setTextWidth(1);
        const int pictures = int(std::ceil(narrowest->idealWidth())) + 2 * browser->frameWidth() +
                             browser->verticalScrollBar()->sizeHint().width();
        // For example, an average character width of 7 gives 630 pixels; if the pictures need 700,
        // the width is 700, capped at nine tenths of the screen width. The height is forty text
        // lines.
        int width = std::max(text.averageCharWidth() * 90, pictures);
        if (const QScreen* screen = window_->screen())
            width = std::min(width, screen->availableGeometry().width() * 9 / 10);
        browser->resize(width, text.height() * 40);
        // Size and placement happen only when the browser is created, so a window the user has
        // moved or resized keeps its size and place.
        place_(browser);
    }
    browser->show();
    browser->raise();
    browser->activateWindow();
}

} // namespace kav
