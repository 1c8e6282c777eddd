#include "table/game_over_notice.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QMetaObject>

namespace kav {

GameOverNotice::GameOverNotice(QWidget* window, ui::DialogRunner runDialog)
    : QObject(window), window_(window), runDialog_(std::move(runDialog)) {}

void GameOverNotice::Queue(GameResult result) {
    pending_ = true;
    QMetaObject::invokeMethod(
        this, [this, result] { Say(result); }, Qt::QueuedConnection);
}

void GameOverNotice::SearchEnded() {
    if (pending_)
        searchEnded_ = true; // the computer's card is done once the result is said
    else
        emit SearchDone();
}

void GameOverNotice::Say(GameResult result) {
    const QString text = result == GameResult::OpponentAhead ? tr("Это полный провал...")
                         : result == GameResult::Draw        ? tr("И все же ничья")
                                                      : tr("Победа - это здорово!");
    QMessageBox box(QMessageBox::Information, tr("Конец игры"), text, QMessageBox::Ok, window_);
    box.setObjectName("mGameOver");
    // A box as narrow as its short text leaves too little of the title bar for the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(box.fontMetrics().horizontalAdvance(box.windowTitle() + text) + 120, 0,
                            QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    ui::RunDialog(runDialog_, box);
    pending_ = false;
    emit Said();
    if (searchEnded_) {
        searchEnded_ = false;
        emit SearchDone();
    }
}

} // namespace kav
