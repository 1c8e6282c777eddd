/*
 * Connects the game file commands to the game document: open, save, copy and paste, the
 * recent-games list and the window title. OpenFile and Paste replace the table's game, so each
 * first refuses while a search runs and then asks MayDiscardGame. Reading and writing go through
 * `document_`. Each failure becomes a warning box with its own object name. A successful open or
 * save puts the file first in the recent list through RememberRecent, which also retitles the
 * window. Paste, Detach and SessionChanged retitle the window directly. A file chooser given to
 * the constructor replaces the file dialog.
 */
#include "table/game_file_commands.h"

#include "table/game_file_messages.h"
#include "widgets/preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStringDecoder>
#include <QWidget>

#include <string>
#include <vector>

namespace kav {
namespace {

// Text a saved game may be: UTF-8 with no NUL byte.
bool IsText(const QByteArray& bytes) {
    // A NUL byte is refused separately because it is valid UTF-8 and would pass the decoder.
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // decoded here, not when used
    return !decoder.hasError();
}

} // namespace

std::filesystem::path PathOf(const QString& file) {
    // The name is converted to the local 8-bit file-name encoding. NameOf below does the reverse.
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

QString NameOf(const std::filesystem::path& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

GameFileCommands::GameFileCommands(QWidget* window, GameSession& session,
                                   ui::Preferences& preferences, FileChooser chooseFile,
                                   ui::DialogRunner runDialog, std::function<void()> beforeChange)
    : QObject(window), window_(window), session_(session), preferences_(preferences),
      document_(session), chooseFile_(std::move(chooseFile)), runDialog_(std::move(runDialog)),
      beforeChange_(std::move(beforeChange)) {}

int GameFileCommands::Show(QMessageBox& box) {
    return ui::RunDialog(runDialog_, box);
}

QString GameFileCommands::DisplayName(const std::filesystem::path& file) const {
    return QDir::toNativeSeparators(NameOf(file));
}

bool GameFileCommands::MayDiscardGame(const QString& action) {
    // No question is asked when the game is saved or the user has turned the question off.
    if (!document_.Unsaved() || !preferences_.AskBeforeDiscarding())
        return true;
    QMessageBox box(QMessageBox::Question, action,
                    tr("Партия на столе не сохранена (сделано ходов: %1) и пропадёт.")
                        .arg(session_.Moves().size()),
                    QMessageBox::Ok | QMessageBox::Cancel, window_);
    box.setObjectName("mDiscardGame");
    box.button(QMessageBox::Ok)->setText(action);
    box.button(QMessageBox::Ok)->setObjectName("bDiscard");
    // Cancel is the default, so pressing Enter keeps the game on the table.
    box.setDefaultButton(QMessageBox::Cancel);
    auto* dontAsk = new QCheckBox(tr("Больше не спрашивать"), &box);
    dontAsk->setObjectName("cDontAskAgain");
    box.setCheckBox(dontAsk);
    // Anything but Ok, including Escape or closing the box, keeps the game.
    if (Show(box) != QMessageBox::Ok)
        return false;
    // "Don't ask again" takes effect only when the user also agreed to discard.
    if (dontAsk->isChecked()) {
        preferences_.SetAskBeforeDiscarding(false);
        emit AskBeforeDiscardingChanged(false);
    }
    return true;
}

QString GameFileCommands::ChooseFile(bool forSaving) {
    // A supplied chooser replaces the file dialog entirely. An empty string from it means
    // cancelled, as with the dialog.
    if (chooseFile_)
        return chooseFile_(forSaving);
    const QString file = NameOf(document_.File());
    QFileDialog dialog(window_, forSaving ? tr("Сохранить партию") : tr("Открыть партию"),
                       file.isEmpty() ? preferences_.LastGameFolder() : file,
                       tr("Партии Kavessa (*.kavessa *.json);;Все файлы (*)"));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets ".kavessa".
    dialog.setDefaultSuffix("kavessa");
    if (ui::RunDialog(runDialog_, dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void GameFileCommands::RememberFolder(const std::filesystem::path& file) {
    // The folder is remembered before the read or write, so it is kept even when that fails.
    preferences_.SetLastGameFolder(QFileInfo(NameOf(file)).absolutePath());
}

void GameFileCommands::Open() {
    // The check here also keeps the file dialog from opening while a search runs.
    if (session_.SearchRunning())
        return;
    const QString file = ChooseFile(false);
    if (!file.isEmpty())
        OpenFile(file);
}

bool GameFileCommands::OpenFile(const QString& file) {
    return OpenFile(PathOf(file));
}

// From the menu, the recent games and the command line alike: an unsaved game on the table
// is dropped only when the user agrees, and asked about before the file is read.
bool GameFileCommands::OpenFile(const std::filesystem::path& file) {
    if (session_.SearchRunning() || !MayDiscardGame(tr("Открыть партию")))
        return false;
    RememberFolder(file);
    const GameDocument::Outcome outcome = document_.Open(file, beforeChange_);
    if (outcome.error) {
        QMessageBox box(QMessageBox::Warning, tr("Открыть партию"),
                        GameFileMessages::OpenFailed(DisplayName(file), outcome.error),
                        QMessageBox::Ok, window_);
        box.setObjectName("mBadGameFile");
        Show(box);
        return false;
    }
    // Neither an error nor a file opened: false is returned with no message and the recent list
    // unchanged.
    if (!outcome.opened)
        return false;
    RememberRecent();
    return true;
}

void GameFileCommands::Save() {
    // A game never saved asks for a file. Otherwise it is written over its own file.
    if (document_.File().empty())
        SaveAs();
    else
        Write(document_.File());
}

void GameFileCommands::SaveAs() {
    const QString file = ChooseFile(true);
    if (!file.isEmpty())
        Write(PathOf(file));
}

bool GameFileCommands::Write(const std::filesystem::path& file) {
    RememberFolder(file);
    const GameFileError error = document_.SaveAs(file);
    // A false error means the save succeeded.
    if (!error) {
        RememberRecent();
        return true;
    }
    QMessageBox box(QMessageBox::Warning, tr("Сохранить партию"),
                    GameFileMessages::SaveFailed(DisplayName(file), error), QMessageBox::Ok,
                    window_);
    box.setObjectName("mSaveFailed");
    Show(box);
    return false;
}

std::vector<std::string> GameFileCommands::RecentGames() const {
    std::vector<std::string> list;
    for (const QString& entry : preferences_.RecentGames())
        list.push_back(PathOf(entry).string());
    return list;
}

// The game's file goes first in the recent games; the title names it.
void GameFileCommands::RememberRecent() {
    QStringList kept;
    // AddRecentGame returns the list with the game's file first. Its entries are turned back into
    // stored names.
    for (const std::string& entry : AddRecentGame(RecentGames(), document_.File().string()))
        kept << NameOf(entry);
    preferences_.SetRecentGames(kept);
    UpdateTitle();
}

void GameFileCommands::FillRecentMenu(QMenu* menu) {
    menu->clear();
    // The menu lists the tidied list, numbered from 1.
    const std::vector<std::string> shown = TidyRecentGames(RecentGames());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::filesystem::path file = shown[i];
        // A '&' of the name is shown as it is, not taken for a shortcut mark.
        QString name = DisplayName(file);
        // For example, "A&B" becomes "A&&B".
        name.replace('&', QStringLiteral("&&"));
        // "&1 " makes the entry's number its keyboard shortcut.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        action->setObjectName(QStringLiteral("actionRecentGame%1").arg(i + 1));
        // Entries stay visible but are disabled while a search runs.
        action->setEnabled(!session_.SearchRunning());
        // The path is captured by value, so the action opens it even after the menu is rebuilt.
        connect(action, &QAction::triggered, this, [this, file] { OpenFile(file); });
    }
    if (shown.empty())
        menu->addAction(tr("(нет)"))->setEnabled(false);
}

void GameFileCommands::UpdateTitle() {
    const QString program = tr("Kavessa (мини-игра из Орлундара)");
    // An unsaved game is marked with a leading "*", e.g. "*game.kavessa — " followed by the
    // program's name.
    const QString mark = document_.Unsaved() ? QStringLiteral("*") : QString();
    if (document_.File().empty())
        window_->setWindowTitle(mark + program);
    else
        window_->setWindowTitle(QStringLiteral("%1%2 \u2014 %3")
                                    .arg(mark, NameOf(document_.File().filename()), program));
}

void GameFileCommands::Copy() {
    const std::string text = document_.Copy();
    // The document's text is taken as UTF-8.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A game from the clipboard goes through the saved-game reader as a file does; one that is
// refused leaves the table as it was.
void GameFileCommands::Paste() {
    if (session_.SearchRunning() || !MayDiscardGame(tr("Вставить партию")))
        return;
    // The clipboard's own bytes, judged before any copy or conversion: more than a game ever
    // is, or no text, is refused for what it is.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The raw text/plain bytes are read only when the clipboard reports text. Otherwise the empty
    // array leads to the empty-clipboard message.
    const QByteArray text =
        data && data->hasText() ? data->data(QStringLiteral("text/plain")) : QByteArray();
    QString refused;
    if (text.isEmpty())
        refused = GameFileMessages::ClipboardEmpty();
    else if (static_cast<std::size_t>(text.size()) > kGameFileLimit)
        refused = GameFileMessages::ClipboardTooLarge(text.size(), kGameFileLimit);
    else if (!IsText(text))
        refused = GameFileMessages::ClipboardNotText();
    GameDocument::Outcome outcome;
    if (refused.isEmpty()) {
        // The document is asked to paste only after every check has passed.
        outcome = document_.Paste(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
            beforeChange_);
        if (outcome.error)
            refused = GameFileMessages::PasteFailed(outcome.error);
    }
    if (!refused.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Вставить партию"), refused, QMessageBox::Ok,
                        window_);
        box.setObjectName("mBadGameText");
        Show(box);
        return;
    }
    // Only a successful paste retitles the window. A refusal leaves the title with the table.
    UpdateTitle();
}

void GameFileCommands::Detach() {
    document_.Detach();
    UpdateTitle();
}

void GameFileCommands::SessionChanged() {
    document_.SessionChanged();
    UpdateTitle();
}

} // namespace kav
