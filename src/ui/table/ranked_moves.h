#pragma once
// Every legal move of the side to move, ranked: card, square, what it takes and by which
// rule, its best-play margin, its counts when the count search kept it, and the line after
// it; the best first (by margin, then by games won). Choosing a row shows that move on the
// field as a preview; Right and Left (or the buttons) step through the line after it, Escape
// returns to the game, Enter or a double click plays the move, and "Сыграть до сюда" makes
// the moves shown the game's.
//
// The preview itself is the table's LinePreview (session layer): the panel only asks it to
// show and step, and the table draws it.

#include <QWidget>

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "session/analysis.h"
#include "session/game_session.h"
#include "session/line_preview.h"
#include "session/move_ranking.h"
#endif

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kav {

class RankedMovesPanel : public QWidget {
    Q_OBJECT

  public:
    // Ranks the moves of `session`'s position; `analysis` lends its counts, `preview` shows
    // lines on the table. All three must outlive it.
    RankedMovesPanel(GameSession& session, const kav::Analysis& analysis, LinePreview& preview,
                     QWidget* parent = nullptr);

    // Reads the session again: call whenever its cards, rules, history or statistics change.
    void Refresh();

    // The moves as ranked and shown, row by row.
    const std::vector<RankedMove>& Moves() const { return moves_; }
    bool Ranking() const { return run_.Running(); }

    // Shows the line `line` from the present position, `step` moves of it (the statistics
    // window's best line, or a row's).
    bool PreviewLine(const std::vector<MoveChoice>& line, int step = 1);
    // The best move the analysis found here and its line, from its first move; without one, a
    // tip over `table` says to ask for a move first.
    void PreviewBestLine(QWidget* table);
    void StepPreview(int delta);
    void EndPreview();
    // "Сыграть до сюда": the moves shown become the game's.
    void PlayToHere();
    // Plays the move of `row` at once.
    void PlayRow(int row);

  signals:
    // The preview was started, stepped or ended: the table draws it again.
    void PreviewChanged();
    // Every move's margin is known (the lines may still be coming).
    void Ranked();

  protected:
    // Nothing is searched while the panel is hidden; shown, it catches up.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Rank();
    void Fill();
    void ChooseRow(int row);
    void UpdatePreviewState();
    // The line of `row`: its move and the moves after it.
    std::vector<MoveChoice> RowLine(int row) const;

    GameSession& session_;
    const kav::Analysis& analysis_;
    LinePreview& preview_;
    RankingRun run_;
    QTableWidget* table_ = nullptr;
    QLabel* state_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* playToHere_ = nullptr;
    QPushButton* toGame_ = nullptr;

    // The position ranked: its revision and side; and what the search found there.
    std::optional<std::uint64_t> revision_;
    int side_ = kOpponent;
    Game game_;
    std::optional<PerfectOutcome> bestPlay_;
    std::vector<std::optional<std::optional<std::vector<MoveChoice>>>> lines_; // by visiting index
    std::vector<RankedMove> moves_;
    bool counted_ = false; // moves_ carry the counts
};

} // namespace kav
