#pragma once
// The program's main window: the table view (table_view.h) under a menu bar. The window owns
// the game's session and its analysis, builds the menus and connects the view's requests and
// the menu commands to the classes that carry them out: the game files (game_file_commands.h),
// the deal and the pickers (deal_commands.h), the moves against hidden cards
// (hidden_moves.h), the set-up (setup_commands.h), the panels beside the table
// (table_panels.h), the windows' places (window_arrangement.h), the rules document
// (rules_viewer.h) and the result at the end of a game (game_over_notice.h).
//
// A card the view asks to lay, a card or element chosen in a picker, go to the session; the
// move buttons go to the Analysis, which runs the searches; while one the user asked for runs
// the table is locked, and what it finds goes to the statistics window.

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#include "session/analysis.h"
#include "session/game_session.h"
#include "session/line_preview.h"
#endif
#include "table/menu_items.h"
#include "widgets/dialog_seam.h"
#include "widgets/preferences.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QMenu;
class QUrl;

namespace kav {

class CardEditorWindow;
class ComputerMatch;
class GameGraph;
class GameOverNotice;
class HiddenMoves;
class MoveListWindow;
class RankedMovesPanel;
class ReviewWindow;
class CardPickerWindow;
class ElementPickerWindow;
class DealCommands;
class RulesViewer;
class GameFileCommands;
class SetupCommands;
class StatisticsWindow;
class TablePanels;
class TableView;
class WindowArrangement;

// Where the window finds what lies outside it; the defaults are the program's, tests
// replace them.
struct MainWindowSettings {
    std::filesystem::path catalogue = Catalogue::DefaultPath();
    // Seed of the deal at every new game; empty: the clock.
    std::optional<std::uint32_t> seed;
    // Opens a document with the desktop's viewer and says whether one took it; empty:
    // QDesktopServices::openUrl.
    std::function<bool(const QUrl&)> openUrl;
    // Threads for the outcome search; 0: all hardware threads.
    int searchThreads = 0;
    // Asks for the file to save a game to (`forSaving`) or to open one from; an empty answer
    // cancels. Empty: the desktop's file dialog.
    std::function<QString(bool forSaving)> chooseGameFile;
    // Folders the rules document is looked for in, in order; empty: the working directory,
    // the program's own folder, the installed data folder.
    QStringList rulesFolders;
    // The file the user's choices (best play advised, searching ahead) are kept in between runs;
    // empty: the desktop's usual place for the program's settings.
    QString preferencesFile;
    // Runs the window's modal boxes and dialogs; empty: their own exec.
    ui::DialogRunner runDialog;
};

class MainWindow : public QMainWindow, public SessionObserver {
    Q_OBJECT

  public:
    // Outer width assumed for the statistics window while none is attached.
    static constexpr int kStatisticsOuterWidth = 329 + 2 * 4;

    explicit MainWindow(MainWindowSettings settings = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The pickers are created after this window; until they are attached, clicks on hand
    // labels and square elements do nothing.
    void SetPickers(CardPickerWindow* cardPicker, ElementPickerWindow* elementPicker);
    // The window the table keeps room for at its right (the statistics window).
    void SetCompanionWindow(QWidget* companion);
    // The statistics window (shown and hidden by its button, kept at the right) and the card
    // editor; both are created after this window.
    void SetStatisticsWindow(StatisticsWindow* statistics);
    void SetCardEditor(CardEditorWindow* editor);

    const GameSession& Session() const { return session_; }
    // The line shown on the table instead of the game, when one is (LinePreview::Active).
    const LinePreview& Preview() const { return preview_; }
    const kav::Analysis& Analysis() const { return analysis_; }
    const GameFileCommands& Files() const { return *files_; }

    // Card box of hand slot 1..10 and square box of square code 11..33 (nullptr otherwise).
    QGroupBox* CardBox(int slot) const;
    QGroupBox* Square(int square) const;

    // Plays `slot` onto `square` as a drop does: the session decides, the card box follows,
    // and after the ninth card the result is announced (queued, once this call has returned).
    // Returns whether the card was played.
    bool PlayCard(int slot, int square);

    // The session's and the analysis's changes: the table is drawn again, locked while a
    // search the user asked for runs, and the statistics window is told.
    void SessionChanged(unsigned changes) override;

  signals:
    // The window was closed: the program ends.
    void Closed();
    // A computer move or suggestion has finished (its card laid or its suggestion stored).
    void SearchDone();

  public slots:
    // New game; with the random deal ticked, ten cards and square elements are dealt.
    void StartNewGame();
    // A new game with the current deal's cards and square elements.
    void ReplayDeal();
    // Centres this window and the companion window as a pair on the screen.
    void CentreWithCompanion();
    void TakeBack();
    // Opens the saved game in `file`; a file that is not one is reported and the game on the
    // table stays. Returns whether the game was opened.
    bool OpenGameFile(const QString& file);
    bool OpenGameFile(const std::filesystem::path& file);
    void ShowAbout();
    // With hidden cards (or the fair computer), the analysis against them; else the search.
    void OnComputerMoveClicked();
    void OnSuggestionClicked();
    // "Расстановка" (setup_commands.h).
    void SetSetupMode(bool on);
    bool SetupMode() const;
    // Stops a running computer move or suggestion ("Стоп", Escape): the table comes back as
    // after a finished search, with no card played and no suggestion, and the statistics keep
    // the rows completed so far.
    void StopSearch();
    void OnStatisticsClicked();
    void OnCardEditorClicked();
    void OnRulesDocumentClicked();
    // Fills hand slot 1..10 from the card picker.
    void ChooseCard(int slot);
    // Sets the element of square 11..33 from the element picker.
    void ChooseElement(int square);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void BuildGameMenu();
    // The table's commands, each with its key: moves, pickers, rule ticks, set-up,
    // statistics, panels.
    void BuildTableMenu();

    void UpdateActions();

    // What the searches found, to the statistics window, its rows named by their cards.
    void ShowStatistics();
    // "Уровень компьютера": one level of MoveLevel at a time, remembered.
    void BuildLevelMenu(QMenu* menu);
    // Locks the table and the menu's game commands while a search the user asked for runs.
    void SetSearchLock(bool locked);
    // The computer's move (`side` the opponent) or the suggestion (the player).
    void RequestMove(int side);

    MainWindowSettings settings_;
    ui::Preferences preferences_; // before everything that reads it
    GameSession session_;
    GameFileCommands* files_ = nullptr; // a child
    DealCommands* deal_ = nullptr;      // a child
    RulesViewer* rules_ = nullptr;      // a child
    HiddenMoves* hidden_ = nullptr;     // a child
    SetupCommands* setup_ = nullptr;    // a child
    kav::Analysis analysis_;            // after the session, which it watches
    LinePreview preview_{session_};
    MenuItems items_;
    bool firstRun_ = true;

    StatisticsWindow* statistics_ = nullptr;
    MoveListWindow* moveList_ = nullptr; // owned as a child
    ReviewWindow* review_ = nullptr;     // owned as a child
    GameGraph* graph_ = nullptr;         // owned as a child
    RankedMovesPanel* ranked_ = nullptr; // owned as a child
    ComputerMatch* computerMatch_ = nullptr;
    QAction* stopComputerMatchAction_ = nullptr;
    TablePanels* panels_ = nullptr; // owned as a child
    CardEditorWindow* cardEditor_ = nullptr;

    TableView* view_ = nullptr; // the client area below the menu bar

    QMenu* gameMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* tableMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* newGameAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* takeBackAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* replayDealAction_ = nullptr;
    QAction* askBeforeDiscardingAction_ = nullptr;
    GameOverNotice* gameOver_ = nullptr; // a child

    // The commands a search the user asked for locks, beside those named above.
    QList<QAction*> lockedActions_;
    // The places and sizes of the windows, kept between runs; the statistics window beside
    // the table at first (a child).
    WindowArrangement* arrangement_ = nullptr;
};

} // namespace kav
