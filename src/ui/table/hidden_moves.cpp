/*
 * Starts the search over a side's hidden cards and, for the opponent, plays the card the search
 * chooses. Start builds a HiddenInput from the session, with the hidden setting's own pool or else
 * the catalogue's, checks it, and hands it to a HiddenRun whose partial and final outcomes are
 * posted back to this object. Each outcome goes to the table view, and to the statistics window
 * when one is set. Started, Ended and Done mark the run's course.
 */
#include "table/hidden_moves.h"

#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"
#include "session/hidden_analysis.h"
#include "stats/statistics_window.h"
#include "table/table_view.h"
#include "widgets/ui_style.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QStringList>
#include <QWidget>

#include <random>

namespace kav {

HiddenMoves::HiddenMoves(QWidget* window, GameSession& session, TableView& view, Settings settings)
    : QObject(window), window_(window), session_(session), view_(view),
      settings_(std::move(settings)), run_([this](std::function<void()> task) {
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {}

bool HiddenMoves::Start(int side, MoveLevel level) {
    // A search already under way counts as started; no second one begins.
    if (run_.Running())
        return true;
    const std::optional<HiddenSetting> setting =
        session_.HiddenSettingFor(side, fair_ && side == kOpponent);
    if (!setting)
        return false;
    HiddenInput in;
    in.game = session_.Records();
    in.side = side;
    in.rules = session_.Rules();
    in.hidden = setting->hidden;
    in.pool = setting->pool ? *setting->pool
                            : CataloguePool(Catalogue(CatalogueForReading(settings_.catalogue)));
    const HiddenFault fault = CheckHiddenInput(in);
    if (fault == HiddenFault::PoolTooSmall) {
        QMessageBox box(QMessageBox::Information, tr("Закрытые карты"),
                        tr("В наборе карт, которыми могут быть закрытые карты, меньше карт, чем "
                           "закрытых мест."),
                        QMessageBox::Ok, window_);
        box.setObjectName("mPoolTooSmall");
        ui::RunDialog(settings_.runDialog, box);
        return true;
    }
    if (fault != HiddenFault::None)
        return true; // nothing to search, as the buttons do without hidden cards
    QStringList cards;
    for (int k = 0; k < 5; ++k)
        cards << ui::FromUtf8(session_.Face(side == kPlayer ? k + 6 : k + 1).name);
    // The revision at the start lets the finished search tell whether a card was played meanwhile.
    const std::uint64_t revision = session_.PositionRevision();
    HiddenOptions options;
    // A seed from the settings makes the search and the draw of a move repeatable; otherwise each
    // start draws a fresh one.
    options.seed = settings_.seed ? *settings_.seed : std::random_device{}();
    options.threads = settings_.threads;
    const std::uint64_t drawSeed = options.seed;
    run_.Start(
        in, options,
        [this, side, cards, revision, level, drawSeed](const HiddenOutcome& outcome, bool done) {
            view_.SetHiddenMeans(outcome, side, revision);
            if (statistics_)
                statistics_->ShowHidden(outcome, side, cards, !done);
            if (!done)
                return;
            emit Ended();
            view_.Draw(kCardsChanged);
            // A cancelled search, or one overtaken by a change of position, ends without a move
            // and without Done.
            if (outcome.cancelled || revision != session_.PositionRevision())
                return;
            const std::optional<HiddenMove> move =
                ChooseHiddenMove(outcome, side == kOpponent ? level : MoveLevel::Best, drawSeed);
            // Only the opponent's chosen card is played; for the player the search only informs
            // the view and statistics.
            if (move && side == kOpponent)
                session_.PlayCard(move->slot, move->square);
            emit Done();
        });
    emit Started();
    return true;
}

} // namespace kav
