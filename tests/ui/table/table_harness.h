#pragma once
// Driving the game table as a person would, for the window tests: a catalogue written for
// the test, the table with its pickers, clicks that open the pickers and choices made in
// them, drags with the mouse, and reading the end-of-game message.

// Mouse events go through the window system, so the table sees presses, moves and releases
// exactly as under a real pointer (the widget under it, the grab of a pressed button).
#define QTEST_QPA_MOUSE_HANDLING

#include "cards/card_picker_window.h"
#include "cards/element_picker_window.h"
#include "table/main_window.h"
#include "table/table_view.h"
#include "widgets/ui_style.h"

#include "support/card_catalogues.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace kav::test {

// Runs `action` on the next modal window once it is up (polled from the event loop that
// the modal window's exec runs, every 5 ms). The action must close the window. Setting the
// returned flag to false stops the polling, so a poll that found nothing cannot reach a
// later window.
//
// It has a time limit of its own, so that a test fails at once instead of hanging until Qt
// Test's watchdog: a window the action left open is closed (its exec returns) and the test
// fails; a window that did not come within `limitMs` fails the test too.
inline std::shared_ptr<bool> OnNextModal(std::function<void(QWidget*)> action, int limitMs = 20000,
                                         std::shared_ptr<bool> armed = nullptr) {
    if (!armed)
        armed = std::make_shared<bool>(true);
    constexpr int kPoll = 5;
    QTimer::singleShot(kPoll, [action, limitMs, armed] {
        if (!*armed)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            *armed = false;
            QPointer<QWidget> answered = modal;
            action(modal);
            if (answered && answered->isVisible() &&
                QApplication::activeModalWidget() == answered) {
                const QByteArray name = answered->objectName().toUtf8();
                if (auto* dialog = qobject_cast<QDialog*>(answered.data()))
                    dialog->reject();
                else
                    answered->close();
                QTest::qFail(("the modal window \"" + name + "\" was left open").constData(),
                             __FILE__, __LINE__);
            }
        } else if (limitMs > kPoll) {
            OnNextModal(action, limitMs - kPoll, armed);
        } else {
            *armed = false;
            QTest::qFail("no modal window came within the time limit", __FILE__, __LINE__);
        }
    });
    return armed;
}

// A folder with a Cards.ini of the given text.
struct CatalogueDir {
    QTemporaryDir dir;
    explicit CatalogueDir(const QByteArray& text = {}, bool write = true) {
        if (!write)
            return;
        QFile file(dir.filePath("Cards.ini"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    std::filesystem::path Path() const { return dir.filePath("Cards.ini").toStdString(); }
};

// The table with both pickers on a catalogue, shown on the screen.
struct Table {
    // The user's settings live in a file of the test's own unless a test names one to share.
    QTemporaryDir preferencesDir;
    // Answers for the table's next modal boxes and dialogs, in order, each given the dialog
    // and returning its result (as exec would) without showing it; with none left, a dialog
    // runs as it would for the user.
    std::deque<std::function<int(QDialog&)>> answers;
    kav::MainWindow main;
    kav::CardPickerWindow selectCard;
    kav::ElementPickerWindow selectElement;

    explicit Table(
        const std::filesystem::path& catalogue, std::optional<std::uint32_t> seed = 7,
        std::function<bool(const QUrl&)> openUrl = [](const QUrl&) { return true; },
        std::function<QString(bool)> chooseGameFile = {}, QString preferencesFile = {})
        : main(Settings(catalogue, seed, std::move(openUrl), std::move(chooseGameFile),
                        preferencesFile.isEmpty() ? preferencesDir.filePath("Kavessa.ini")
                                                  : preferencesFile,
                        [this](QDialog& dialog) { return Answer(dialog); })),
          selectCard(catalogue, &main), selectElement(&main) {
        main.SetPickers(&selectCard, &selectElement);
        main.show();
        (void)QTest::qWaitForWindowExposed(&main);
    }

    static kav::MainWindowSettings
    Settings(const std::filesystem::path& catalogue, std::optional<std::uint32_t> seed,
             std::function<bool(const QUrl&)> openUrl, std::function<QString(bool)> chooseGameFile,
             QString preferencesFile, kav::ui::DialogRunner runDialog = {}) {
        // Tests start and end games freely: the question before an unsaved game is dropped
        // comes only where a test turns it back on.
        QSettings preferences(preferencesFile, QSettings::IniFormat);
        if (!preferences.contains("askBeforeDiscarding"))
            preferences.setValue("askBeforeDiscarding", false);
        kav::MainWindowSettings settings;
        settings.preferencesFile = std::move(preferencesFile);
        settings.catalogue = catalogue;
        settings.seed = seed;
        settings.openUrl = std::move(openUrl);
        settings.chooseGameFile = std::move(chooseGameFile);
        settings.runDialog = std::move(runDialog);
        return settings;
    }

    int Answer(QDialog& dialog) {
        if (answers.empty())
            return dialog.exec();
        const std::function<int(QDialog&)> answer = std::move(answers.front());
        answers.pop_front();
        return answer(dialog);
    }

    // The next message box is read (its name and text, as "name: text") and answered with
    // `button`, without being shown.
    std::shared_ptr<QString> ReadNextBox(QMessageBox::StandardButton button = QMessageBox::Ok) {
        auto said = std::make_shared<QString>();
        answers.push_back([said, button](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box)
                return int(QDialog::Rejected);
            *said = box->objectName() + ": " + box->text();
            return int(button);
        });
        return said;
    }

    template <class W = QWidget> W* Find(const QString& name) const {
        return main.findChild<W*>(name);
    }
    QLabel* Label(const QString& name) const { return Find<QLabel>(name); }
    QPushButton* Button(const QString& name) const { return Find<QPushButton>(name); }
    QGroupBox* Box(const QString& name) const { return Find<QGroupBox>(name); }
    const kav::Game& Records() const { return main.Session().Records(); }
    bool CanDrag(int slot) const { return main.Session().CanDrag(slot); }
    QString Text(const QString& name) const { return Label(name)->text(); }
    QColor Fill(int slot) const {
        return kav::ui::FillOf(Find<QWidget>("sCardColor" + QString::number(slot)));
    }

    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Clicks a label of hand slot `slot` and chooses `name` in the card picker.
    void PickCard(int slot, const QString& name, const char* label = "lUp") {
        OnNextModal([name](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            if (!picker)
                return;
            picker->pCardName->setCurrentIndex(picker->pCardName->findText(name));
            QTest::mouseClick(picker->bOK, Qt::LeftButton);
        });
        Click(Label(label + QString::number(slot)));
    }

    // Clicks the element label of `square` and chooses element number `element`.
    void PickElement(int square, int element) {
        OnNextModal([element](QWidget* w) {
            auto* picker = qobject_cast<kav::ElementPickerWindow*>(w);
            if (!picker)
                return;
            picker->pElement->setCurrentIndex(element);
            QTest::mouseClick(picker->bOK, Qt::LeftButton);
        });
        Click(Label("lElement" + QString::number(square)));
    }

    kav::TableView& View() const { return *Find<kav::TableView>("tableArea"); }

    // The play a drop or a key asked for: the view makes it from its event queue once the
    // gesture has been handled, as the user's event loop would.
    void MakeAskedPlay() { QCoreApplication::sendPostedEvents(&View()); }

    // Presses on a card box's upper label and carries it in steps to the centre of `target`,
    // the button still down; returns that point in the window.
    QPoint Carry(int slot, QWidget* target) {
        QLabel* grip = Label("lUp" + QString::number(slot));
        const QPoint from = main.mapFromGlobal(grip->mapToGlobal(grip->rect().center()));
        const QPoint to = main.mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&main, from + (to - from) * step / 4);
        return to;
    }

    // A press, move or release of the left button at `at` (in the window), handled as the
    // window system delivers it; returns as soon as it has been handled, before anything it
    // posted runs (QTest's own functions run those too).
    void Mouse(QEvent::Type type, QPoint at) {
        QWindow* window = main.windowHandle();
        if (type != QEvent::MouseMove)
            QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress);
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval; // never a double click
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons,
                            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, {},
                            QTest::lastMouseTimestamp);
    }
    void LetGo(QPoint at) { Mouse(QEvent::MouseButtonRelease, at); }

    // Drags a card box to the centre of `target` and lets go there; the events that follow
    // are handled, and with them a play the drop asked for.
    void Drag(int slot, QWidget* target) {
        QTest::mouseRelease(&main, Qt::LeftButton, {}, Carry(slot, target));
        MakeAskedPlay();
    }
    void DragToSquare(int slot, int square) {
        Drag(slot, Find<QGroupBox>("Field" + QString::number(square)));
    }

    // Plays with the mouse; if the play ends the game, returns the end-of-game text (the
    // message box, announced once the drop has been handled, is answered with OK).
    QString Play(int slot, int square) {
        auto text = std::make_shared<QString>();
        const bool last = Records().board.moveCount == 8;
        if (last)
            answers.push_back([text](QDialog& dialog) {
                if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                    *text = box->windowTitle() + "|" + box->text();
                return int(QMessageBox::Ok);
            });
        const std::size_t waiting = answers.size();
        DragToSquare(slot, square);
        if (last) {
            QCoreApplication::sendPostedEvents();
            if (answers.size() == waiting) // not asked for: the card was not played
                answers.pop_back();
        }
        return *text;
    }
};

} // namespace kav::test
