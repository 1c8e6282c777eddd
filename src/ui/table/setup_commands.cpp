/*
 * Builds the setup mode's tick and its five commands, and switches the mode. The tick calls Set,
 * which refuses while a search runs or when the session cannot make the current table its start.
 * The commands are enabled only while the mode is on, and each acts through the session on the
 * view's cursor square or held slot.
 */
#include "table/setup_commands.h"

#include "table/menu_items.h"
#include "table/table_view.h"

#include <QAction>
#include <QMenu>

namespace kav {

SetupCommands::SetupCommands(GameSession& session, TableView& view, std::function<bool()> searching,
                             QObject* parent)
    : QObject(parent), session_(session), view_(view), searching_(std::move(searching)) {}

QAction* SetupCommands::AddTo(QMenu* menu, const MenuItems& items) {
    // Qt has already toggled the tick when this runs, so Set gets the new state and may turn it
    // back.
    tick_ = items.Command(
        menu, "actionSetUp", tr("Расстановка"), [this] { Set(tick_->isChecked()); },
        QKeySequence(Qt::Key_F6));
    tick_->setCheckable(true);
    const auto otherSide = [this] { return session_.NextSide() == kPlayer ? kOpponent : kPlayer; };
    commands_ << items.Command(
                     menu, "actionSetupOwner", tr("Сменить владельца карты"),
                     [this] {
                         const int square = view_.CursorSquare();
                         // No square under the cursor, so there is nothing to change.
                         if (!IsSquareCode(square))
                             return;
                         const Card& card =
                             session_.Records().board.cells[SquareX(square)][SquareY(square)].card;
                         session_.SetupOwner(square, card.owner == kPlayer ? kOpponent : kPlayer);
                     },
                     QKeySequence(Qt::Key_O))
              << items.Command(
                     menu, "actionSetupLift", tr("Вернуть карту в руку"),
                     [this] { session_.SetupLift(view_.CursorSquare()); },
                     QKeySequence(Qt::Key_Delete))
              << items.Command(
                     menu, "actionSetupTurn", tr("Передать ход"),
                     [this, otherSide] { session_.SetupTurn(otherSide()); },
                     QKeySequence(Qt::Key_T))
              << items.Command(
                     menu, "actionSetupHide", tr("Закрыть или открыть карту"),
                     [this, otherSide] {
                         // The card picked, else every unplayed card of the side not to move.
                         if (const int held = view_.HeldSlot()) {
                             session_.SetHidden(held, !session_.Hidden(held));
                             return;
                         }
                         const int other = otherSide();
                         // If the side has any hidden card, the press opens all five; only when
                         // none is hidden does it close them.
                         const bool hide = !session_.HasHiddenCards(other);
                         // The side's five slots: 6 to 10 for the player, 1 to 5 for the opponent.
                         for (int slot = other == kPlayer ? 6 : 1, k = 0; k < 5; ++k, ++slot)
                             session_.SetHidden(slot, hide);
                     },
                     QKeySequence(Qt::Key_X))
              << items.Command(
                     menu, "actionSetupEmpty", tr("Освободить место в руке"),
                     [this] {
                         if (const int held = view_.HeldSlot())
                             session_.SetHandCard(held, {});
                     },
                     QKeySequence(Qt::Key_Backspace));
    // These stay off until Set(true), so the commands cannot act outside the mode.
    for (QAction* action : commands_)
        action->setEnabled(false);
    return tick_;
}

void SetupCommands::Set(bool on) {
    if (on == on_)
        return;
    // The search check comes first, so no start is made while a search runs; a refusal unticks the
    // tick that Qt toggled.
    if (on && (searching_() || !session_.MakeStart())) {
        tick_->setChecked(false);
        return;
    }
    on_ = on;
    tick_->setChecked(on);
    for (QAction* action : commands_)
        action->setEnabled(on);
    view_.setProperty("setUp", on);
}

} // namespace kav
