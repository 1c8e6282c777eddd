// The computer move and the suggestion: the two move buttons of the table, and what the
// statistics window reads while and after they search.

#include "search/advice.h"
#include "table/main_window.h"
#include "table/search_runner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

void TfMain::bMove1Click() {
    StartSearch(kav::kOpponent);
}

void TfMain::bMove2Click() {
    StartSearch(kav::kPlayer);
}

void TfMain::SetSearchLock(bool locked) {
    for (QWidget* w : {static_cast<QWidget*>(gCardBox1), static_cast<QWidget*>(gCardBox2),
                       static_cast<QWidget*>(gFieldBox), static_cast<QWidget*>(gRules),
                       static_cast<QWidget*>(bMove1), static_cast<QWidget*>(bMove2),
                       static_cast<QWidget*>(bReset)})
        w->setEnabled(!locked);
}

void TfMain::StartSearch(int side) {
    // 1. Precondition: every card box holds a card (after a new game without the deal the
    //    hand records keep old names while the boxes are empty), every hand record is named,
    //    the field is not full and the moving side still has a card. Otherwise: nothing.
    if (runner_->Running() || searchRunning_)
        return;
    for (int slot = 1; slot <= 10; ++slot)
        if (!IsDraggable(slot))
            return;
    if (!kav::CanSearch(game_, side))
        return;

    // 2.-6. Lock the table, mark the search, empty the rows and the suggestion.
    SetSearchLock(true);
    searchRunning_ = true;
    searchSide_ = side;
    cardStats_ = {};
    proposalText_.clear();
    proposalCell_.clear();
    if (side == kav::kPlayer)
        proposalCard_.clear();

    // 7. Search on a worker thread; SearchFinished continues on this thread.
    runner_->Start(kav::MakeSearchInput(game_, side, CurrentRules()), settings_.searchThreads);
}

void TfMain::SearchFinished(const kav::SearchOutcome& outcome) {
    if (outcome.Cancelled) // only when the window closes
        return;
    cardStats_ = outcome.CardStats;
    kav::TCardStats completed;
    runner_->ReadProgress(lastSearchBoard_, completed);

    // 8. The choice among the rows of the moving side's unplayed cards.
    const std::optional<kav::MoveChoice> choice = kav::ChooseMove(game_, searchSide_, cardStats_);
    if (searchSide_ == kav::kOpponent) {
        // 9. The computer's card takes the road of a dragged one, end-of-game message
        //    included, while the table is still locked and the search still marked.
        if (choice)
            ManualDock(CardBox(choice->Slot), Square(choice->Square));
        SetSearchLock(false);
        searchRunning_ = false;
    } else {
        searchRunning_ = false;
        if (choice) {
            const kav::Proposal proposal = kav::ProposalFor(game_, *choice);
            proposalCell_ = proposal.Cell;
            proposalCard_ = proposal.Card;
            proposalText_ = proposal.Text;
        }
        SetSearchLock(false);
    }
    emit SearchDone();
}

kav::StatsView TfMain::CurrentStats() const {
    kav::StatsView view;
    if (runner_->Running()) {
        runner_->ReadProgress(view.SearchBoard, view.CardStats);
    } else {
        view.CardStats = cardStats_;
        view.SearchBoard = lastSearchBoard_;
    }
    view.SearchRunning = searchRunning_;
    view.ProposalText = proposalText_;
    view.ProposalCell = proposalCell_;
    view.ProposalCard = proposalCard_;
    return view;
}
