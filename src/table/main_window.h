#pragma once
// The game table: the opponent's hand on the left, the 3x3 field in the middle, the player's
// hand on the right, the rule options, scores and command buttons below the field.
//
// The window owns the game in progress (`game()`). Cards reach the field only through
// ManualDock, whether a person drags them or a program lays them; a square that holds a card
// is disabled until the next new game.

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "catalogue/catalogue.h"
#include "model/game.h"
#include "search/engine.h"
#include "stats/stats_source.h"
#endif

#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QUrl;
class SearchRunner;
class TfSelectCard;
class TfSelectElement;

namespace kav {
class TfCardEditor;
class TfStat;
struct RuleOptions;    // rules/capture.h
enum class GameResult; // rules/play.h
} // namespace kav

// Where the window finds what lies outside it; the defaults are the program's, tests
// replace them.
struct TableSettings {
    std::filesystem::path catalogue = kav::Catalogue::DefaultPath();
    // Seed for the random generator at every new game; empty: the clock.
    std::optional<std::uint32_t> seed;
    // Opens a document with the desktop's viewer; empty: QDesktopServices::openUrl.
    std::function<void(const QUrl&)> openUrl;
    // Threads for the outcome search; 0: all hardware threads.
    int searchThreads = 0;
};

class TfMain : public QWidget, public kav::StatsSource {
    Q_OBJECT

  public:
    // Outer width assumed for the statistics window while none is attached.
    static constexpr int kStatisticsOuterWidth = 281 + 2 * 4;

    explicit TfMain(TableSettings settings = {}, QWidget* parent = nullptr);

    // The pickers are created after this window; until they are attached, clicks on hand
    // labels and square elements do nothing.
    void SetPickers(TfSelectCard* selectCard, TfSelectElement* selectElement);
    // The window FormShow keeps room for at the right (the statistics window).
    void SetCompanionWindow(QWidget* companion);
    // The statistics window (shown and hidden by bStatistics, kept at the right) and the card
    // editor (opened by bCardEditor); both are created after this window.
    void SetStatisticsWindow(kav::TfStat* stat);
    void SetCardEditor(kav::TfCardEditor* editor);

    kav::Game& game() { return game_; }
    const kav::Game& game() const { return game_; }

    // The rule options as the check boxes stand now; read when a move starts.
    kav::RuleOptions CurrentRules() const;

    // Card box of hand slot 1..10 and square box of square code 11..33 (nullptr otherwise).
    QGroupBox* CardBox(int slot) const;
    QGroupBox* Square(int square) const;
    // Whether the card box of the slot holds a card and so may be dragged.
    bool IsDraggable(int slot) const;

    // Docks card box `card` into `site`, the one way a card box changes place:
    //  - a square: the card is played (FormDockDrop); a play the game refuses (square taken,
    //    slot played or empty, field full) leaves the card box where it was;
    //  - a hand box: the card box is placed with its top-left at `topLeft` (site
    //    coordinates, kept inside the box) and is not played; a played card stays put.
    // Disabled controls do not stop it (the computer move docks while the field and hands
    // are disabled); a person's drag only ever offers sites that are enabled.
    // Returns whether the card box was docked.
    bool ManualDock(QGroupBox* card, QWidget* site, QPoint topLeft = {});

    // What the statistics window shows: the rows of the last search (while one runs, the
    // rows it has completed and the position it examines) and the suggestion.
    kav::StatsView CurrentStats() const override;
    // Whether a computer move or a suggestion is being searched (until its card is laid or
    // its suggestion published).
    bool SearchRunning() const { return searchRunning_; }

    // Controls the other parts of the program connect to.
    QPushButton* bMove1 = nullptr;
    QPushButton* bMove2 = nullptr;
    QPushButton* bStatistics = nullptr;
    QPushButton* bCardEditor = nullptr;
    QPushButton* bReset = nullptr;
    QPushButton* bShowRules = nullptr;
    QGroupBox* gCardBox1 = nullptr;
    QGroupBox* gCardBox2 = nullptr;
    QGroupBox* gFieldBox = nullptr;
    QGroupBox* gRules = nullptr;
    QCheckBox* cElemental = nullptr;
    QCheckBox* cPlus = nullptr;
    QCheckBox* cSame = nullptr;
    QCheckBox* cSameWall = nullptr;
    QCheckBox* cRandomize = nullptr;
    QLabel* lScore1 = nullptr;
    QLabel* lScore2 = nullptr;

  signals:
    // The window was closed: the program ends.
    void Closed();
    // A computer move or suggestion has finished (its card laid or its suggestion stored).
    void SearchDone();

  public slots:
    // New game; with cRandomize ticked also a random deal.
    void FormCreate();
    // Centres this window and the companion window as a pair on the screen.
    void FormShow();
    // Scores, elemental effect labels and the owner colours of the cards on the field.
    void RefreshField();
    // Fills hand slot 1..10 from the card picker.
    void SelectCard(int slot);
    // Sets the element of square 11..33 from the element picker.
    void SelectElement(int square);
    void cSameWallClick();
    void cElementalClick();
    void bShowRulesClick();
    void bStatisticsClick();
    void bCardEditorClick();
    // The computer plays the opponent's next card.
    void bMove1Click();
    // A suggestion for the player's next card, published for the statistics window.
    void bMove2Click();

  public:
    // The drop of card box `card` on square box `square` (it is already the square's child):
    // plays the card, seats it, locks the square, redraws and, after the ninth card,
    // announces the result. Returns false, changing nothing, when the game refuses the play.
    bool FormDockDrop(QGroupBox* square, QGroupBox* card);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Drag {
        int slot = 0;
        QPoint pressGlobal;
        bool fromLabel = false;
        bool moving = false;
        QWidget* originParent = nullptr;
        QPoint originPos;
        QPoint grabOffset; // cursor position inside the card box
    };

    void BuildLayout();
    QGroupBox* BuildCardBox(int slot, QWidget* parent);
    QGroupBox* BuildSquare(int square, QWidget* parent);
    // Caption, rank labels, record and drag mode of a slot from a catalogue entry.
    void LoadSlot(int slot, const kav::CardEntry& entry);
    void RandomDeal();
    void ShowResult(kav::GameResult result);

    // The two move buttons: check the precondition, lock the table and start the search for
    // `side`; SearchFinished then plays or publishes the choice.
    void StartSearch(int side);
    void SearchFinished(const kav::SearchOutcome& outcome);
    // The seven controls a search locks, in their order.
    void SetSearchLock(bool locked);

    bool HandleCardMouse(QObject* watched, QEvent* event);
    void StartMoving(QGroupBox* card, const QPoint& global);
    void FinishDrag(const QPoint& global);
    QWidget* DockSiteAt(const QPoint& global) const;

    TableSettings settings_;
    TfSelectCard* selectCard_ = nullptr;
    TfSelectElement* selectElement_ = nullptr;
    QWidget* companion_ = nullptr;
    kav::TfStat* stat_ = nullptr;
    kav::TfCardEditor* cardEditor_ = nullptr;

    kav::Game game_;
    bool firstRun_ = true;
    std::mt19937 random_;

    std::array<QGroupBox*, 11> cardBoxes_{}; // by slot 1..10
    std::array<bool, 11> draggable_{};       // by slot 1..10
    std::array<QGroupBox*, 34> squares_{};   // by square code
    std::optional<Drag> drag_;

    SearchRunner* runner_ = nullptr;
    bool searchRunning_ = false;
    int searchSide_ = kav::kOpponent;
    kav::TCardStats cardStats_{};
    kav::TBoard lastSearchBoard_{}; // the position the last search examined last
    std::string proposalText_, proposalCell_, proposalCard_;
};
