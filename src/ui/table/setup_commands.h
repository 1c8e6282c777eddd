#pragma once
// "Расстановка": the table as it stands becomes the game's start, and a card laid is laid as
// it is, taking nothing. Its commands (a card's owner, a card back to its hand, the turn, face
// down or up, an empty hand place) work on the square under the cursor or the card picked,
// and only in that mode.

#ifndef Q_MOC_RUN
#include "session/game_session.h"
#endif

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace kav {

class MenuItems;
class TableView;

class SetupCommands : public QObject {
    Q_OBJECT

  public:
    // `searching`: whether a search the user asked for runs (the mode is not entered then).
    SetupCommands(GameSession& session, TableView& view, std::function<bool()> searching,
                  QObject* parent);

    // The mode's tick (F6) and its commands, at the end of `menu`. Returns the tick.
    QAction* AddTo(QMenu* menu, const MenuItems& items);

    bool On() const { return on_; }
    // Into the mode, unless a search runs or the table cannot become a start (the tick then
    // stays off); out of it.
    void Set(bool on);

  private:
    GameSession& session_;
    TableView& view_;
    std::function<bool()> searching_;
    bool on_ = false;
    QAction* tick_ = nullptr;
    QList<QAction*> commands_;
};

} // namespace kav
