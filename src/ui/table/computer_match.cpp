/*
 * Drives a game in which the computer plays both sides. Ask collects the two levels and the pause
 * in a dialog, and Start ends any running match, sets the levels with a fresh random seed and
 * takes the first step. Next asks the auto-player for one move. That move's callback either
 * restarts the single-shot pause timer, whose timeout calls Next again, or ends the match through
 * Finish. Every step checks the `running_` flag, so a Stop during a move or a pause ends the
 * chain.
 */
#include "table/computer_match.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTimer>

namespace kav {

ComputerMatch::ComputerMatch(GameSession& session, QWidget* window, int threads)
    : QObject(window), session_(session), window_(window), threads_(threads),
      play_(session, [this](std::function<void()> task) {
          // Tasks the auto-player hands over are queued on this object's thread and run later from
          // its event loop, not at once on the caller's thread.
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    connect(pause_, &QTimer::timeout, this, &ComputerMatch::Next);
}

QString ComputerMatch::LevelText(MoveLevel level) {
    switch (level) {
    case MoveLevel::Count:
        return tr("По подсчёту");
    case MoveLevel::Best:
        return tr("Лучшая игра");
    case MoveLevel::Within2:
        return tr("Тренировка: уступает до 2 очков");
    case MoveLevel::Within4:
        return tr("Тренировка: уступает до 4 очков");
    }
    return {};
}

void ComputerMatch::Ask() {
    QDialog dialog(window_);
    dialog.setObjectName("fComputerMatch");
    dialog.setWindowTitle(tr("Компьютер против компьютера"));
    auto* opponent = new QComboBox(&dialog);
    opponent->setObjectName("pOpponentLevel");
    auto* player = new QComboBox(&dialog);
    player->setObjectName("pPlayerLevel");
    for (const MoveLevel level : kMoveLevels) {
        opponent->addItem(LevelText(level), static_cast<int>(level));
        player->addItem(LevelText(level), static_cast<int>(level));
    }
    opponent->setCurrentIndex(1); // best play answers at once; the counts take long
    player->setCurrentIndex(1);
    auto* pause = new QSpinBox(&dialog);
    pause->setObjectName("pPause");
    // 0 ms is allowed: the single-shot timer then fires on the next pass of the event loop, so the
    // moves follow with no wait.
    pause->setRange(0, 10000);
    pause->setSingleStep(250);
    pause->setValue(1000);
    pause->setSuffix(tr(" мс"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* note = new QLabel(tr("Компьютер играет за обе стороны с позиции на столе. Остановить — "
                               "Esc или «Остановить игру компьютеров»."),
                            &dialog);
    note->setWordWrap(true);
    auto* form = new QFormLayout(&dialog);
    form->addRow(tr("Противник:"), opponent);
    form->addRow(tr("Игрок:"), player);
    form->addRow(tr("Пауза между ходами:"), pause);
    form->addRow(note);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Each item's data is the level's integer value, set by addItem, so the cast recovers the
    // chosen MoveLevel whatever order kMoveLevels has.
    Start(static_cast<MoveLevel>(opponent->currentData().toInt()),
          static_cast<MoveLevel>(player->currentData().toInt()), pause->value());
}

void ComputerMatch::Start(MoveLevel opponent, MoveLevel player, int pauseMs) {
    // A match already running is ended first, and RunningChanged(false) is emitted, before the new
    // one reports true.
    Stop();
    play_.SetLevels(opponent, player, QRandomGenerator::global()->generate64());
    pause_->setInterval(pauseMs);
    running_ = true;
    emit RunningChanged(true);
    Next();
}

void ComputerMatch::Next() {
    if (!running_)
        return;
    const bool started = play_.Step(
        [this](bool laid) {
            if (!running_)
                return;
            // The game goes on only while a card was laid and fewer than nine stand on the field.
            // A move that lays nothing, or the ninth card, ends the match.
            if (laid && session_.Records().board.moveCount < 9)
                pause_->start();
            else
                Finish();
        },
        threads_);
    // No move could begin, so the match ends at once instead of waiting for a callback that will
    // not come.
    if (!started)
        Finish();
}

void ComputerMatch::Stop() {
    if (!running_)
        return;
    play_.Stop();
    Finish();
}

void ComputerMatch::Finish() {
    // The timer is stopped even when not running, so a pending timeout cannot outlive the match.
    pause_->stop();
    if (!running_)
        return;
    running_ = false;
    emit RunningChanged(false);
}

} // namespace kav
