// The computer move and the suggestion: the two move buttons of the table, and what the
// statistics window reads while and after they search.

#include "stats/stat_window.h"
#include "table/main_window.h"
#include "table/search_runner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <utility>

namespace kav {

void MainWindow::OnComputerMoveClicked() {
    StartSearch(kOpponent);
}

void MainWindow::OnSuggestionClicked() {
    StartSearch(kPlayer);
}

void MainWindow::StartSearch(int side) {
    if (runner_->Running())
        return;
    // The session checks that every slot holds a card, the field is not full and the side
    // still has a card; otherwise the press does nothing.
    const std::optional<SearchInput> input = session_.StartSearch(side);
    if (!input)
        return;
    SetSearchLock(true);
    stopRequested_ = false;
    // On a worker thread; OnSearchFinished continues on this thread.
    runner_->Start(*input, settings_.searchThreads);
}

void MainWindow::StopSearch() {
    if (!runner_->Running())
        return;
    stopRequested_ = true;
    runner_->Cancel();
}

void MainWindow::OnSearchFinished(const SearchOutcome& outcome) {
    TBoard lastBoard;
    TCardStats completed;
    runner_->ReadProgress(lastBoard, completed);
    const bool stopped = std::exchange(stopRequested_, false);
    if (outcome.Cancelled) { // stopped by the user, or the window closes
        if (stopped) {
            session_.CancelSearch(outcome.CardStats, lastBoard);
            SetSearchLock(false);
            emit SearchDone();
        }
        return;
    }
    const int side = session_.SearchSide();
    const std::optional<MoveChoice> choice = session_.FinishSearch(outcome.CardStats, lastBoard);
    if (side == kOpponent) {
        // The computer's card takes the road of a dragged one, end-of-game message included,
        // while the table is still locked and the search still marked as running.
        if (choice)
            PlayCard(choice->Slot, choice->Square);
        SetSearchLock(false);
        session_.EndSearch();
    } else {
        SetSearchLock(false);
    }
    emit SearchDone();
}

void MainWindow::OnBestPlayFinished(const PerfectOutcome& outcome) {
    if (outcome.Cancelled) // only when the window closes
        return;
    session_.SetBestPlay(outcome);
    if (statistics_)
        statistics_->Refresh();
}

StatsView MainWindow::CurrentStats() const {
    StatsView view;
    if (runner_->Running()) {
        runner_->ReadProgress(view.SearchBoard, view.CardStats);
        view.GamesCounted = runner_->GamesCounted();
        view.GamesTotal = runner_->GamesTotal();
        view.SecondsRunning = runner_->SecondsRunning();
    } else {
        view.CardStats = session_.CardStats();
        view.SearchBoard = session_.LastSearchBoard();
    }
    view.SearchRunning = session_.SearchRunning();
    const Proposal& proposal = session_.CurrentProposal();
    view.ProposalCell = proposal.Cell;
    view.ProposalCard = proposal.Card;
    view.SearchSide = session_.SearchSide();
    const PerfectOutcome& bestPlay = session_.BestPlay();
    view.Margins = bestPlay.Moves;
    view.BestMove = bestPlay.Best;
    view.BestMoveCard = session_.BestMoveCard();
    return view;
}

} // namespace kav
