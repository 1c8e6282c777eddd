#pragma once
// The table itself: the opponent's hand on the left, the 3x3 field in the middle, the player's
// hand on the right, and below the field the rule options, the scores and the command
// buttons.
//
// The view draws a GameSession and what its Analysis knows of best play, and turns the user's
// gestures into requests: it never changes the game itself. One card at a time is "held" (carried
// by the pointer); the overlays on the field (best play margins, capture preview) are drawn
// for the card held, or the card pointed at.

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "session/analysis.h"
#include "session/game_session.h"
#include "session/hidden_analysis.h"
#include "session/line_preview.h"
#endif

#include "widgets/design_scale.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVariantAnimation;

namespace kav {

// The check boxes of the table: the rule options and the random deal.
enum class TableOption { Elemental, Plus, Same, SameWall, RandomDeal };

class TableView : public QWidget {
    Q_OBJECT

  public:
    // The table's size as drawn: its default size. It grows and shrinks as a whole, down to
    // kMinimumScale of it.
    static constexpr QSize kDesignSize{673, 633};
    static constexpr double kMinimumScale = 0.7;
    // A widget of the table's window with this property set keeps the keys the table would
    // take (the arrows step through its own items).
    static constexpr const char* kOwnArrowKeys = "ownArrowKeys";

    TableView(const GameSession& session, const kav::Analysis& analysis, QWidget* parent = nullptr);

    // Card box of hand slot 1..10 and square box of square code 11..33 (nullptr otherwise).
    QGroupBox* CardBox(int slot) const;
    QGroupBox* Square(int square) const;

    QSize sizeHint() const override { return kDesignSize; }
    // The size of the table drawn against its design size.
    double Scale() const { return scaling_.Scale(); }

    // Draws what `changes` (SessionChange bits) touched.
    void Draw(unsigned changes);
    // The card held goes back to its place (a new game or an opened one replaces it).
    void DropHeld();
    // The hand slot of the card held; 0: none.
    int HeldSlot() const { return heldSlot_; }
    // The square under the keyboard's cursor; 0: none shown.
    int CursorSquare() const { return cursorSquare_; }

    // The keyboard's part of the table, taken while the table's window is active and no text
    // field has focus: 1-5 pick the card in that place of the hand whose turn it is; with a
    // card picked, 1-9 move the square cursor to that square in the numeric keypad's layout
    // (7 8 9 the top row), and the same digit again, Enter or Space lay the card there; the
    // arrows move the cursor too; Tab and Shift+Tab pick the side's next or previous card
    // still in hand; Escape drops the pick. No single key after a pick lays the card on a
    // square the cursor was not on already. Returns whether the key was taken.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // The overlays drawn for the card held: what it would take on a free square, and best
    // play on every free square. Both off until set.
    void SetCapturePreview(bool on);
    void SetFieldMargins(bool on);
    // A captured card changes colour over kCaptureAnimationMs; the next gesture or drawing
    // finishes it at once. Off until set.
    void SetCaptureAnimation(bool on);
    static constexpr int kCaptureAnimationMs = 250;
    // The means of the analysis against hidden cards (for `side`, on the position of
    // `revision`), shown instead of best play's margins for that side's card held; none: off.
    void SetHiddenMeans(std::optional<HiddenOutcome> outcome, int side, std::uint64_t revision);
    // Marks a move on the field (its card and square) for the position as it stands now, until
    // the position changes; slot 0 marks nothing.
    void MarkMove(int slot, int square);

    // "Автогенерация поля и карт": whether a new game deals.
    bool RandomDeal() const;
    QCheckBox* OptionBox(TableOption option) const;
    void SetRandomDeal(bool on);

    // While a search the user asked for runs, the hands, the field, the rule options and the
    // buttons that would change the game take nothing.
    void SetSearchLock(bool locked);

    // The line preview the table draws instead of the game while it is active (null: none),
    // marked as a preview above the field; the hands and the field then take nothing. Call
    // PreviewChanged when it starts, steps or ends.
    void SetLinePreview(const LinePreview* preview) { preview_ = preview; }
    void PreviewChanged();
    bool ShowingPreview() const { return preview_ && preview_->Active(); }

    // A play asked for by a gesture that has not been made yet: the drop or the key only asks,
    // and the play runs once the gesture's handler has returned, from the view's event queue.
    bool PlayPending() const { return pendingPlay_.has_value(); }

  signals:
    // Lay the card of hand slot `slot` on square `square`. Emitted from the view's event queue
    // after the gesture that asked for it, never from inside the gesture's own handler.
    void PlayRequested(int slot, int square);
    // Choose the card for hand slot `slot`, the element of square `square`.
    void CardPickRequested(int slot);
    void ElementPickRequested(int square);
    // The rule options as the user ticked them.
    void RulesChosen(RuleOptions rules);
    void SameWallChosen(bool on);
    // The buttons.
    void NewGameRequested();
    void ComputerMoveRequested();
    void SuggestionRequested();
    void StatisticsRequested();
    void RulesDocumentRequested();
    void CardEditorRequested();
    // While a line preview is shown: Left and Right step it, Escape ends it.
    void PreviewStepRequested(int delta);
    void PreviewEndRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Press {
        int slot = 0;
        QPoint pressGlobal;
        bool fromLabel = false;
        bool moving = false;
        QPoint grabOffset; // cursor position inside the card box
    };
    // A card dropped on a square or laid from the keyboard, waiting for its turn in the
    // event queue.
    struct PendingPlay {
        int slot = 0;
        int square = 0;
        bool dropped = false;       // by the mouse: its card box lies where it was let go
        std::uint64_t revision = 0; // the position it was asked on
        std::uint64_t ticket = 0;   // which posted step runs it
    };

    void AnimateFill(QWidget* shape, const QColor& to);
    void FinishAnimations();
    int Scaled(int pixels) const;

    void BuildControls();
    void BuildRuleOptions();
    void BuildHandsAndField();
    void SetTabOrder();
    QGroupBox* BuildCardBox(int slot, QWidget* parent);
    QGroupBox* BuildSquare(int square, QWidget* parent);

    void DrawCards();
    // The hands, the field and the buttons that change the game take nothing while a search
    // runs or a preview is shown.
    void ApplyLock();
    void DrawRuleOptions();
    void ForwardRuleOptions();
    void ShowFieldMargins();
    void ShowCaptures(int slot, int square);

    bool HandleCardMouse(QObject* watched, QEvent* event);
    void StartMoving(QGroupBox* card);
    void FinishDrag(const QPoint& global);
    int SquareAt(const QPoint& global) const;
    // Posts the play for the event queue; RunPendingPlay makes it and draws what follows.
    void AskToPlay(int slot, int square, bool dropped);
    void RunPendingPlay(std::uint64_t ticket);

    // Picks (0: drops) the card held from the keyboard, and moves the square cursor.
    void Pick(int slot);
    void MoveCursor(int square);
    void LayPicked(int square);
    // The side's card still in hand after (`step` 1) or before (-1) `slot`, round the hand.
    int NextPickable(int slot, int step) const;
    // The marks of the card picked and of the cursor, and the overlays drawn for them.
    void ShowKeyboardMarks();
    void DescribeForReaders();

    // The records drawn: the preview's when one is shown, else the game's.
    const Game& Shown() const { return ShowingPreview() ? preview_->Shown() : session_.Records(); }

    const GameSession& session_;
    const kav::Analysis& analysis_;
    const LinePreview* preview_ = nullptr;
    QLabel* previewBanner_ = nullptr;
    bool searchLocked_ = false;
    bool previewDrawn_ = false; // the last drawing showed a preview
    // Every control's place, size and font at scale 1, scaled to the view's size.
    ui::DesignScale scaling_;
    bool capturePreview_ = false;
    bool captureAnimation_ = false;
    std::array<int, 11> drawnSquares_{}; // each slot's square when last drawn, 0: in hand
    std::vector<QPointer<QVariantAnimation>> animations_;
    bool fieldMargins_ = false;

    QPushButton* newGameButton_ = nullptr;
    QPushButton* computerMoveButton_ = nullptr;
    QPushButton* suggestionButton_ = nullptr;
    QPushButton* statisticsButton_ = nullptr;
    QPushButton* rulesDocumentButton_ = nullptr;
    QPushButton* cardEditorButton_ = nullptr;
    QGroupBox* opponentHandBox_ = nullptr;
    QGroupBox* playerHandBox_ = nullptr;
    QGroupBox* fieldBox_ = nullptr;
    QGroupBox* ruleOptionsBox_ = nullptr;
    QCheckBox* elementalCheck_ = nullptr;
    QCheckBox* plusCheck_ = nullptr;
    QCheckBox* sameCheck_ = nullptr;
    QCheckBox* sameWallCheck_ = nullptr;
    QCheckBox* randomDealCheck_ = nullptr;
    QLabel* opponentScoreLabel_ = nullptr;
    QLabel* playerScoreLabel_ = nullptr;

    std::array<QGroupBox*, 11> cardBoxes_{}; // by slot 1..10
    std::array<QGroupBox*, 34> squares_{};   // by square code
    // The pointer's press on a card box, until it is released.
    std::optional<Press> press_;
    std::optional<PendingPlay> pendingPlay_;
    std::uint64_t playTickets_ = 0;
    // The card held: carried by the pointer, or picked from the keyboard.
    int heldSlot_ = 0;
    bool heldByKeyboard_ = false;
    int cursorSquare_ = 0;
    // The cursor was put on its square after the card was picked: a digit lays there.
    bool cursorConfirmed_ = false;
    QWidget* heldMark_ = nullptr;
    QWidget* cursorMark_ = nullptr;
    int hoveredSlot_ = 0; // the card box under the pointer
    // The move marked (MarkMove) and the position it was marked on.
    std::optional<MoveChoice> marked_;
    std::uint64_t markedRevision_ = 0;
    std::optional<HiddenOutcome> hidden_;
    int hiddenSide_ = kPlayer;
    std::uint64_t hiddenRevision_ = 0;
};

} // namespace kav
