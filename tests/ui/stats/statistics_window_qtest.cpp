// The statistics window as the user sees it: the counts table, the miniature field in its
// two views, the refresh option, the suggestion line, and showing and hiding beside the
// main window.

#include "stats/statistics_window.h"
#include "support/boards.h"
#include "widgets/ui_style.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kav;

namespace {

const QColor kSkyBlue(166, 202, 240); // the player's cards and the suggestion
const QColor kPink(240, 166, 202);    // the opponent's cards

const int kSquares[9] = {11, 12, 13, 21, 22, 23, 31, 32, 33};

} // namespace

class StatWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> main_;
    std::unique_ptr<StatisticsWindow> stat_;

    template <class T> T* Child(const QString& name) {
        T* child = stat_->findChild<T*>(name);
        if (!child)
            qFatal("no child %s", qPrintable(name));
        return child;
    }
    QString Text(const QString& name) { return Child<QLabel>(name)->text(); }
    QColor Colour(int square) {
        return ui::FillOf(Child<QWidget>(QStringLiteral("color%1").arg(square)));
    }
    QString Name(int square) { return Text(QStringLiteral("l%1").arg(square)); }
    QColor Plain() { return stat_->palette().color(QPalette::Button); }
    // The colour the user sees inside a square, away from its label.
    QColor SeenColour(int square) {
        auto* box = Child<QGroupBox>(QStringLiteral("gb%1").arg(square));
        return stat_->grab().toImage().pixelColor(box->geometry().topLeft() + QPoint(12, 12));
    }
    void Tick(const StatsView& view) { stat_->Show(view); }
    // Every square other than those listed is plain and blank.
    void ExpectPlainExcept(std::initializer_list<int> shown) {
        for (int square : kSquares) {
            if (std::find(shown.begin(), shown.end(), square) != shown.end())
                continue;
            QCOMPARE(Colour(square), Plain());
            QCOMPARE(Name(square), QString());
        }
    }
    static StatsView Suggestion() {
        StatsView v;
        v.cardStats = {
            {{22, 3, 1, 7}, {0, 0, 0, 0}, {23, 4000000000u, 12, 5}, {11, 1, 2, 3}, {33, 9, 8, 7}}};
        v.proposalSquare = 22;
        v.proposalCard = "Лунная сова";
        return v;
    }

  private slots:
    void init() {
        main_ = std::make_unique<QWidget>();
        main_->setFixedSize(673, 633);
        main_->move(40, 30);
        main_->show();
        stat_ = std::make_unique<StatisticsWindow>(*main_);
    }
    void cleanup() {
        stat_.reset();
        main_.reset();
    }

    void startsVisibleAndBlank() {
        QVERIFY(stat_->isVisible());
        QCOMPARE(stat_->windowTitle(), QStringLiteral("Статистика"));
        // Grown for the margins, the best move and a search's progress.
        QCOMPARE(stat_->size(), QSize(329, 519));
        // Resizable, never below its default size.
        QCOMPARE(stat_->minimumSize(), QSize(329, 519));
        QVERIFY(stat_->maximumSize().width() > 329 && stat_->maximumSize().height() > 519);
        const Qt::WindowFlags flags = stat_->windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        // Above its main window only, not above every other program.
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(stat_->parentWidget(), main_.get());
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(Child<QCheckBox>("cbRefresh")->isChecked());
        auto* timer = Child<QTimer>("Timer1");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);

        // Before the first tick and after a tick with nothing to show alike.
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = 1; r <= 5; ++r)
                for (int c = 0; c <= 3; ++c)
                    QCOMPARE(Text(QStringLiteral("lStat%1").arg(10 * r + c)), QStringLiteral("0"));
            ExpectPlainExcept({});
            QCOMPARE(Text("lPropose"), QString());
            Tick({});
        }
    }

    // A running search shows the share of its games counted and the time left when it can be
    // told; the bar counts in thousandths.
    void progressOfARunningSearch_data() {
        QTest::addColumn<qulonglong>("counted");
        QTest::addColumn<qulonglong>("total");
        QTest::addColumn<double>("secondsLeft"); // < 0: not told
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("text");
        QTest::newRow("a quarter, 30 s left")
            << 250ull << 1000ull << 30.0 << 250 << "25 % игр, осталось около 0:30";
        QTest::newRow("the time left not known yet") << 0ull << 1000ull << -1.0 << 0 << "0 % игр";
        QTest::newRow("the empty field, over an hour left")
            << 1'000'000'000ull << 5'225'472'000ull << 4225.0 << 191
            << "19 % игр, осталось около 1:10:25";
        QTest::newRow("all but the last game")
            << 999ull << 1000ull << 0.6 << 999 << "99 % игр, осталось около 0:01";
    }
    void progressOfARunningSearch() {
        QFETCH(qulonglong, counted);
        QFETCH(qulonglong, total);
        QFETCH(double, secondsLeft);
        QFETCH(int, bar);
        QFETCH(QString, text);
        StatsView view;
        view.searchRunning = true;
        view.gamesCounted = counted;
        view.gamesTotal = total;
        if (secondsLeft >= 0)
            view.secondsLeft = secondsLeft;
        Tick(view);
        QCOMPARE(Child<QProgressBar>("pbGames")->value(), bar);
        QCOMPARE(Text("lTimeLeft"), text);
        QVERIFY(Child<QPushButton>("bStop")->isEnabled());

        Tick({}); // the search has ended
        QCOMPARE(Child<QProgressBar>("pbGames")->value(), 0);
        QCOMPARE(Text("lTimeLeft"), QString());
        QVERIFY(!Child<QPushButton>("bStop")->isEnabled());
    }

    // The row of the move played or suggested, when it is not the counts' own square, is
    // marked; the counts can be read as shares; the best move's line names the rest of the
    // game on hover and wraps at the window's size rather than shrinking.
    void advisedRowSharesAndTheLine() {
        StatsView v = Suggestion();
        v.advisedRow = 3;
        v.margins = {{6, 22, 2}, {9, 11, 2}, {9, 12, 0}};
        v.bestMove = PerfectMove{9, 12, 4};
        v.bestMoveCard = "Очень длинное имя";
        v.advised = MoveChoice{9, 11};
        v.bestLine = std::vector<MoveChoice>{{1, 22}, {7, 33}};
        v.bestLineCards = {"Ember Newt", "Moon Owl"};
        Tick(v);
        QVERIFY(Child<QLabel>("lStat41")->styleSheet().contains("background"));
        QVERIFY(!Child<QLabel>("lStat11")->styleSheet().contains("background"));
        QVERIFY(!Child<QLabel>("lStat41")->toolTip().isEmpty());
        QCOMPARE(Text("lStat41"), QStringLiteral("1"));
        auto* shares = Child<QCheckBox>("cbShares");
        QVERIFY(!shares->isChecked());
        shares->setChecked(true);
        QCOMPARE(Text("lStat11"), QStringLiteral("27.3 %")); // 3 of 11
        QCOMPARE(Text("lStat13"), QStringLiteral("63.6 %"));
        QCOMPARE(Text("lStat10"), QStringLiteral("22")); // the square stays a square
        QCOMPARE(Text("lStat21"), QStringLiteral("0"));  // no games: no share
        shares->setChecked(false);
        QCOMPARE(Text("lStat11"), QStringLiteral("3"));
        auto* best = Child<QLabel>("lBestMove");
        QCOMPARE(best->toolTip(),
                 QStringLiteral("затем: Ember Newt в центральную клетку; Moon Owl в правый "
                                "верхний угол"));
        QVERIFY(best->wordWrap());
        QVERIFY(QFontInfo(best->font()).pointSizeF() >= 8 ||
                QFontInfo(best->font()).pixelSize() >= QFontInfo(stat_->font()).pixelSize());
        QVERIFY(best->heightForWidth(best->width()) <= best->height());
    }

    void stopButtonAndEscapeAskToStop() {
        QSignalSpy stop(stat_.get(), &StatisticsWindow::StopRequested);
        stat_->ShowSearchRunning(true);
        auto* button = Child<QPushButton>("bStop");
        QCOMPARE(button->text(), QStringLiteral("Стоп"));
        QCOMPARE(button->geometry(), QRect(256, 475, 65, 21));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(stop.count(), 1);
        QTest::keyClick(stat_.get(), Qt::Key_Escape);
        QCOMPARE(stop.count(), 2);
        stat_->ShowSearchRunning(false);
        QVERIFY(!button->isEnabled());
    }

    // Where the squares and the table stand: a mirrored or transposed field would show the
    // search's position upside down.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::newRow("top-left square") << "gb13" << QRect(8, 32, 89, 89) << "";
        QTest::newRow("top-right square") << "gb33" << QRect(184, 32, 89, 89) << "";
        QTest::newRow("centre square") << "gb22" << QRect(96, 120, 89, 89) << "";
        QTest::newRow("bottom-left square") << "gb11" << QRect(8, 208, 89, 89) << "";
        QTest::newRow("bottom-right square") << "gb31" << QRect(184, 208, 89, 89) << "";
        QTest::newRow("square's name") << "l21" << QRect(8, 32, 73, 25) << "";
        QTest::newRow("losses header") << "Label22" << QRect(64, 304, 65, 13) << "Поражений";
        QTest::newRow("wins header") << "Label24" << QRect(208, 304, 65, 13) << "Побед";
        QTest::newRow("first row's square") << "lStat10" << QRect(24, 328, 33, 17) << "0";
        QTest::newRow("last row's wins") << "lStat53" << QRect(208, 392, 65, 17) << "0";
        QTest::newRow("row label") << "Label4" << QRect(8, 376, 17, 17) << "4:";
        QTest::newRow("suggestion") << "lPropose" << QRect(8, 416, 265, 17) << "";
        QTest::newRow("margin header") << "lMarginHeader" << QRect(280, 304, 41, 13) << "Итог";
        QTest::newRow("first row's margin") << "lMargin1" << QRect(280, 328, 41, 17) << "";
        QTest::newRow("best move") << "lBestMove" << QRect(8, 434, 313, 32) << "";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        auto* widget = Child<QWidget>(name);
        QCOMPARE(widget->geometry(), place);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
    }

    void suggestionShowsItsSquareTableAndSentence() {
        Tick(Suggestion());
        const QString expected[5][4] = {{"22", "3", "1", "7"},
                                        {"0", "0", "0", "0"},
                                        {"23", "4000000000", "12", "5"},
                                        {"11", "1", "2", "3"},
                                        {"33", "9", "8", "7"}};
        for (int r = 1; r <= 5; ++r)
            for (int c = 0; c <= 3; ++c)
                QCOMPARE(Text(QStringLiteral("lStat%1").arg(10 * r + c)), expected[r - 1][c]);
        QCOMPARE(Colour(22), kSkyBlue);
        QCOMPARE(SeenColour(22), kSkyBlue);
        QCOMPARE(Name(22), QStringLiteral("Лунная сова"));
        ExpectPlainExcept({22});
        QCOMPARE(SeenColour(13), Plain());
        QCOMPARE(Text("lPropose"), QStringLiteral("Лунная сова в центральную клетку"));

        // A computer move empties the suggestion: the square goes plain again.
        StatsView afterMove = Suggestion();
        afterMove.proposalSquare = 0;
        Tick(afterMove);
        ExpectPlainExcept({});
        QCOMPARE(Text("lPropose"), QString());
    }

    // Each row's margin is that of its card on the square it keeps; the best move is named
    // unless the move the search chose is as good, its margin said in words of the side that
    // moved, and when the chosen move keeps less, by how much.
    void marginsAndBestMove_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("bestSlot");
        QTest::addColumn<int>("bestSquare");
        QTest::addColumn<int>("bestMargin");
        QTest::addColumn<int>("advisedSquare"); // the chosen move: the first card there; 0 none
        QTest::addColumn<QString>("firstRowMargin");
        QTest::addColumn<QString>("bestLine");
        QTest::addColumn<QString>("bestCard");
        const QString minus = QStringLiteral("\u2212");
        const QString owl = QStringLiteral("Лунная сова"); // the suggested card
        QTest::newRow("the suggestion is best") << int(kPlayer) << 6 << 22 << 2 << 22 << "+2"
                                                << "Лучший ход: выигрыш 2" << owl;
        QTest::newRow("another move as good") << int(kPlayer) << 9 << 11 << 2 << 22 << "+2"
                                              << "Лучший ход: выигрыш 2" << owl;
        QTest::newRow("the best move keeps more")
            << int(kPlayer) << 9 << 11 << 4 << 22 << "+2"
            << "Лучший ход даёт на 2 очка больше: Лунная сова в левый нижний угол, выигрыш 4"
            << owl;
        QTest::newRow("nothing chosen yet")
            << int(kPlayer) << 9 << 11 << 0 << 0 << "+2"
            << "Лучший ход: Лунная сова в левый нижний угол, ничья" << owl;
        QTest::newRow("nothing chosen, another card best on the suggested square")
            << int(kPlayer) << 9 << 22 << 2 << 0 << "+2"
            << "Лучший ход: Жар-птица в центральную клетку, выигрыш 2"
            << QStringLiteral("Жар-птица");
        QTest::newRow("computer move, losing more than it must")
            << int(kOpponent) << 1 << 11 << 2 << 22 << minus + "4"
            << "Лучший ход даёт на 6 очков больше: Лунная сова в левый нижний угол, выигрыш 2"
            << owl;
        QTest::newRow("computer move, losing")
            << int(kOpponent) << 1 << 22 << -4 << 22 << minus + "4"
            << "Лучший ход: проигрыш 4" << owl;
        QTest::newRow("no best move") << int(kPlayer) << 0 << 0 << 0 << 22 << "+2"
                                      << "" << owl;
    }
    void marginsAndBestMove() {
        QFETCH(int, side);
        QFETCH(int, bestSlot);
        QFETCH(int, bestSquare);
        QFETCH(int, bestMargin);
        QFETCH(int, advisedSquare);
        QFETCH(QString, firstRowMargin);
        QFETCH(QString, bestLine);
        QFETCH(QString, bestCard);
        StatsView v = Suggestion(); // rows: slot 1 (or 6) keeps 22, the second is empty
        v.searchSide = side;
        const int first = side == kPlayer ? 6 : 1;
        v.margins = {{first, 11, side == kPlayer ? 0 : 2},
                     {first, 22, side == kPlayer ? 2 : -4},
                     {first + 2, 23, {}},
                     {first + 3, 11, -2}};
        if (bestSlot) {
            v.bestMove = PerfectMove{bestSlot, bestSquare, bestMargin};
            v.bestMoveCard = bestCard.toStdString();
        }
        if (advisedSquare)
            v.advised = MoveChoice{first, advisedSquare};
        if (side == kOpponent) {
            v.proposalSquare = 0;
        }
        Tick(v);
        QCOMPARE(Text("lMargin1"), firstRowMargin);
        QCOMPARE(Text("lMargin2"), QString());           // a played card keeps no square
        QCOMPARE(Text("lMargin3"), QStringLiteral("-")); // no line of that move finishes
        QCOMPARE(Text("lMargin4"), QStringLiteral("\u2212") + "2");
        QCOMPARE(Text("lMargin5"), QString()); // not known for the square it keeps
        QCOMPARE(Text("lBestMove"), bestLine);
        // The counts are the player's whoever moved; the margins the mover's.
        QVERIFY(Child<QLabel>("Label24")->toolTip().contains(QStringLiteral("игрока")));
        QVERIFY(Child<QLabel>("lMarginHeader")
                    ->toolTip()
                    .contains(side == kPlayer ? QStringLiteral("для игрока")
                                              : QStringLiteral("для противника")));
        QCOMPARE(Text("lPropose"),
                 side == kPlayer ? QStringLiteral("Лунная сова в центральную клетку") : QString());
        // While the counts have kept no square for a card, its best margin stands in brackets.
        v.cardStats[0] = {};
        Tick(v);
        QCOMPARE(Text("lMargin1"), QStringLiteral("(+2)"));
    }

    void liveViewColoursCardsByOwner() {
        StatsView v = Suggestion(); // a suggestion that stands must not show during a search
        v.searchRunning = true;
        test::Put(v.searchBoard, 13, test::MakeCard("Ворон", "1234"), kOpponent);
        test::Put(v.searchBoard, 31, test::MakeCard("Кит", "5678"), kPlayer);
        test::Put(v.searchBoard, 23, test::MakeCard("Долгоносик-боец", "9A12"), kPlayer);
        // Leftovers of an earlier game on a free square are not shown.
        v.searchBoard.cells[1][1].card = test::MakeCard("Старая", "1111");
        Tick(v);
        QCOMPARE(Colour(13), kPink);
        QCOMPARE(SeenColour(13), kPink);
        QCOMPARE(Name(13), QStringLiteral("Ворон"));
        QCOMPARE(Colour(31), kSkyBlue);
        QCOMPARE(Name(31), QStringLiteral("Кит"));
        QCOMPARE(Colour(23), kSkyBlue);
        QCOMPARE(Name(23), QStringLiteral("Долгоносик-бое")); // the record keeps 14 characters
        auto* longName = Child<QLabel>("l23");
        QVERIFY(QFontMetrics(longName->font()).horizontalAdvance(longName->text()) <=
                longName->width());
        ExpectPlainExcept({13, 31, 23});

        // The search ends: back to the suggestion view.
        v.searchRunning = false;
        Tick(v);
        QCOMPARE(Colour(22), kSkyBlue);
        ExpectPlainExcept({22});
    }

    void frozenSquaresStillShowTableAndSentence() {
        Tick(Suggestion());
        Child<QCheckBox>("cbRefresh")->click();
        QVERIFY(!Child<QCheckBox>("cbRefresh")->isChecked());

        StatsView live;
        live.searchRunning = true;
        live.cardStats[0] = {31, 5, 6, 7};
        live.proposalSquare = 13;
        live.proposalCard = "Кит";
        test::Put(live.searchBoard, 11, test::MakeCard("Ворон", "1234"), kOpponent);
        Tick(live);
        QCOMPARE(Colour(22), kSkyBlue);
        QCOMPARE(Name(22), QStringLiteral("Лунная сова"));
        ExpectPlainExcept({22});
        QCOMPARE(Text("lStat10"), QStringLiteral("31"));
        QCOMPARE(Text("lStat13"), QStringLiteral("7"));
        QCOMPARE(Text("lPropose"), QStringLiteral("Кит в левый верхний угол"));

        Child<QCheckBox>("cbRefresh")->click();
        Tick(live);
        QCOMPARE(Colour(11), kPink);
        ExpectPlainExcept({11});
    }

    // The user's close request, as the window system delivers it, is refused.
    void refusesTheUsersCloseRequest() {
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::instance()->notify(stat_.get(), &request);
        QVERIFY(!request.isAccepted());
        QVERIFY(stat_->isVisible());
        QVERIFY(Child<QTimer>("Timer1")->isActive());
    }

    // When the main window closes the application quits, asking every window to close; the
    // statistics window must not stop that.
    void doesNotKeepTheProgramRunning() {
        QVERIFY(!stat_->testAttribute(Qt::WA_QuitOnClose));
        bool blocked = false;
        QTimer quit, rescue; // rescue: end the loop anyway if quitting was refused
        quit.setSingleShot(true);
        rescue.setSingleShot(true);
        connect(&quit, &QTimer::timeout, qApp, &QCoreApplication::quit);
        connect(&rescue, &QTimer::timeout, qApp, [&] {
            blocked = true;
            stat_->hide();
            main_->hide();
            QCoreApplication::quit();
        });
        quit.start(0);
        rescue.start(2000);
        QApplication::exec();
        QVERIFY(!blocked);
        QVERIFY(!stat_->isVisible());
    }

    // While a search runs the timer reads the position it examines and its progress; the
    // rows and the suggestion are only what the window was told.
    void timerTicksRedrawTheLiveView() {
        StatsView told;
        told.searchRunning = true;
        told.gamesTotal = 1000;
        Tick(told);
        StatsView live = Suggestion();
        live.searchRunning = true;
        live.gamesCounted = 500;
        live.gamesTotal = 1000;
        live.secondsLeft = 5;
        test::Put(live.searchBoard, 13, test::MakeCard("Ворон", "1234"), kOpponent);
        stat_->SetLiveReader([&live] { return live; });
        Child<QTimer>("Timer1")->setInterval(1); // the wiring, without waiting a second
        QTRY_COMPARE(Name(13), QStringLiteral("Ворон"));
        QCOMPARE(Child<QProgressBar>("pbGames")->value(), 500);
        QCOMPARE(Text("lStat10"), QStringLiteral("0"));
        QCOMPARE(Text("lPropose"), QString());

        Tick(Suggestion()); // the search has ended: the timer reads nothing more
        live.searchBoard = {};
        QTest::qWait(20);
        QCOMPARE(Name(22), QStringLiteral("Лунная сова"));
        ExpectPlainExcept({22});
    }

    // Created beside the main window's right edge as if the pair were centred, but on the
    // screen; the button
    // then hides it and centres the main window alone, and shows it again where it was with
    // the main window moved back to make room for it.
    void placementAndToggling() {
        // Outer sizes count, frames included.
        const QRect screen = main_->screen()->geometry();
        const int mainWidth = main_->frameGeometry().width();
        const int statWidth = stat_->frameGeometry().width();
        QVERIFY(mainWidth >= 673 && statWidth >= 281);
        // Wholly on the screen, also when it is narrower than the pair.
        const QPoint statPlace(
            std::min((screen.width() + mainWidth - statWidth) / 2, screen.width() - statWidth),
            (screen.height() - stat_->frameGeometry().height()) / 2);
        QCOMPARE(stat_->pos(), screen.topLeft() + statPlace);
        auto* timer = Child<QTimer>("Timer1");

        ToggleStatistics(*stat_, *main_);
        QVERIFY(!stat_->isVisible());
        QVERIFY(!timer->isActive());
        QCOMPARE(main_->pos(), QPoint(screen.x() + (screen.width() - mainWidth) / 2, 30));
        QCOMPARE(stat_->pos(), screen.topLeft() + statPlace);

        ToggleStatistics(*stat_, *main_);
        QVERIFY(stat_->isVisible());
        QVERIFY(timer->isActive());
        QCOMPARE(main_->pos(),
                 QPoint(screen.x() + (screen.width() - statWidth - mainWidth) / 2, 30));
        QCOMPARE(stat_->pos(), screen.topLeft() + statPlace);

        // The timer follows the window however it is hidden or shown.
        stat_->hide();
        QVERIFY(!timer->isActive());
        stat_->show();
        QVERIFY(timer->isActive());
    }
};

QTEST_MAIN(StatWindowTest)
#include "statistics_window_qtest.moc"
