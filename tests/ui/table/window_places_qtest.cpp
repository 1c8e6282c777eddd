// Windows that stay where they were put: every window's place and size come back after a
// restart, places that no screen holds (an edited or damaged settings file, a smaller screen
// than last time) end wholly on the screen with the frame counted, and at the first start the
// statistics window stands beside the table, above it, without covering it.

#include "ui/table/table_harness.h"

#include "stats/statistics_window.h"
#include "widgets/screen_fit.h"
#include "widgets/window_places.h"

#include <QAction>
#include <QDataStream>
#include <QDockWidget>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <climits>
#include <memory>

using kav::test::CatalogueDir;
using kav::test::Table;
using kav::ui::FrameBox;

Q_DECLARE_METATYPE(FrameBox)

namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The program's windows as they start: the table, then the statistics window beside it.
struct Program {
    Table table;
    kav::StatisticsWindow statistics;
    Program(const std::filesystem::path& catalogue, const QString& preferences)
        : table(
              catalogue, 7, [](const QUrl&) { return true; }, {}, preferences),
          statistics(table.main) {
        table.main.SetStatisticsWindow(&statistics);
    }
    QAction* Action(const char* name) { return table.main.findChild<QAction*>(name); }
    // The window a part of the program is seen in: its own, or the floating panel holding it.
    QWidget* Window(const char* name) {
        auto* content = table.main.findChild<QWidget*>(name);
        return content ? content->window() : nullptr;
    }
};

// Qt's geometry state holding `frame` and `client`, as another version or a damaged file
// might.
QByteArray GeometryState(const QRect& frame, const QRect& client) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << client << qint32(0)
        << quint8(0) << quint8(0) << qint32(1920) << client;
    return bytes;
}

} // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{kav::test::TenDistinctCards()};

  private slots:
    // The fit itself, at the ends of int: moved in, shrunk to the area, never an overflow
    // (the test runs under UBSan too).
    void fitInto_data() {
        QTest::addColumn<FrameBox>("frame");
        QTest::addColumn<FrameBox>("fitted"); // in 1920 × 1040, at least 200 × 100
        QTest::newRow("inside stays") << FrameBox{10, 20, 300, 400} << FrameBox{10, 20, 300, 400};
        QTest::newRow("title bar above")
            << FrameBox{100, -30, 300, 400} << FrameBox{100, 0, 300, 400};
        QTest::newRow("past the right and bottom")
            << FrameBox{1800, 1000, 300, 400} << FrameBox{1620, 640, 300, 400};
        QTest::newRow("larger than the screen")
            << FrameBox{-50, -50, 4000, 3000} << FrameBox{0, 0, 1920, 1040};
        QTest::newRow("smallest int everywhere")
            << FrameBox{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << FrameBox{0, 0, 1920, 1040};
        QTest::newRow("largest int everywhere")
            << FrameBox{INT_MAX, INT_MAX, INT_MAX, INT_MAX} << FrameBox{0, 0, 1920, 1040};
        QTest::newRow("negative size")
            << FrameBox{INT_MAX, 5, INT_MIN, -1} << FrameBox{1720, 5, 200, 100};
    }
    void fitInto() {
        QFETCH(FrameBox, frame);
        QFETCH(FrameBox, fitted);
        const FrameBox got = kav::ui::FitInto(frame, {0, 0, 1920, 1040}, 200, 100);
        QCOMPARE(got.left, fitted.left);
        QCOMPARE(got.top, fitted.top);
        QCOMPARE(got.width, fitted.width);
        QCOMPARE(got.height, fitted.height);
    }

    // Each window moved and resized, then the program restarted five times: every window
    // where it was, to the pixel, after each restart.
    void placesComeBack() {
        const QTemporaryDir folder;
        const QString preferences = folder.filePath("Kavessa.ini");
        const QRect area = Area();
        const struct {
            const char* name;
            QRect place; // frame top-left and inner size
        } windows[] = {{"fMain", {area.left() + 40, area.top() + 60, 760, 700}},
                       {"fStat", {area.left() + 900, area.top() + 100, 380, 560}},
                       {"fMoves", {area.left() + 1300, area.top() + 500, 400, 300}},
                       {"fReview", {area.left() + 200, area.top() + 600, 700, 330}}};
        {
            Program p(catalogue_.Path(), preferences);
            p.Action("actionMoveList")->trigger();
            p.Action("actionReview")->trigger();
            for (const auto& w : windows) {
                QWidget* window = w.name == QByteArray("fMain") ? &p.table.main : p.Window(w.name);
                QVERIFY2(window && window->isVisible(), w.name);
                window->resize(w.place.size());
                window->move(w.place.topLeft());
            }
            QVERIFY(p.table.main.close());
        }
        for (int restart = 1; restart <= 5; ++restart) {
            Program p(catalogue_.Path(), preferences);
            p.Action("actionReview")->trigger();
            for (const auto& w : windows) {
                QWidget* window = w.name == QByteArray("fMain") ? &p.table.main : p.Window(w.name);
                QVERIFY2(window && window->isVisible(), w.name);
                QCOMPARE(QRect(window->pos(), window->size()), w.place);
            }
            QVERIFY(p.table.main.close());
        }
    }

    // Places no screen can hold, as an older version wrote them (a rectangle) or as Qt's
    // geometry state: every window ends wholly on the screen, its frame counted.
    void absurdPlacesClamped_data() {
        QTest::addColumn<QByteArray>("stored");
        const QByteArray rects[] = {
            "@Rect(-2147483648 -2147483648 2147483647 2147483647)",
            "@Rect(2147483647 2147483647 2147483647 2147483647)",
            "@Rect(-2147483648 0 -2147483648 100)",
            "@Rect(300 -400 700 600)",   // the title bar above the screen
            "@Rect(1850 1000 700 700)",  // past the right and bottom edges
            "@Rect(3000 2000 2500 1600)" // from a larger screen, larger than this one
        };
        for (const QByteArray& rect : rects)
            QTest::newRow(rect.constData()) << rect;
        QTest::newRow("not a geometry state") << QByteArray("@ByteArray(\\0\\x1\\x2garbage)");
        // Qt's own state with far places, written as the settings file writes it.
        const auto asSetting = [](const QByteArray& state) {
            QTemporaryDir dir;
            const QString file = dir.filePath("one.ini");
            QSettings(file, QSettings::IniFormat).setValue("v", state);
            QSettings(file, QSettings::IniFormat).sync();
            QFile read(file);
            read.open(QIODevice::ReadOnly);
            const QByteArray text = read.readAll();
            return text.mid(text.indexOf("v=") + 2).trimmed();
        };
        QTest::newRow("state at the ends of int") << asSetting(
            GeometryState({QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)},
                          {QPoint(INT_MIN + 5, INT_MIN + 30), QPoint(INT_MAX, INT_MAX)}));
        QTest::newRow("state from a larger screen")
            << asSetting(GeometryState({2500, 1500, 900, 800}, {2504, 1530, 892, 766}));
        QTest::newRow("state above the screen")
            << asSetting(GeometryState({100, -300, 700, 600}, {104, -270, 692, 566}));
    }
    void absurdPlacesClamped() {
        QFETCH(QByteArray, stored);
        const QTemporaryDir folder;
        const QString preferences = folder.filePath("Kavessa.ini");
        {
            QFile file(preferences);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\naskBeforeDiscarding=false\nmoveList=true\n\n[places]\n");
            for (const char* key : {"table", "statistics", "moveList", "review"})
                file.write(QByteArray(key) + "=" + stored + "\n");
        }
        Program p(catalogue_.Path(), preferences);
        p.Action("actionReview")->trigger();
        const QRect area = Area();
        for (QWidget* window : {static_cast<QWidget*>(&p.table.main), p.Window("fStat"),
                                p.Window("fMoves"), p.Window("fReview")}) {
            QVERIFY(window && window->isVisible());
            const QRect frame(window->pos(), window->size().grownBy(kav::ui::FrameMargins(window)));
            QVERIFY2(area.contains(frame),
                     qPrintable(window->objectName() + ": " + QString::number(frame.x()) + "," +
                                QString::number(frame.y()) + " " + QString::number(frame.width()) +
                                "x" + QString::number(frame.height())));
            QVERIFY(window->width() >= window->minimumWidth());
        }
    }

    // At the first start the statistics window is a tool window of the table (kept above it)
    // and stands at its right, touching neither its frame nor the screen's edges.
    void firstStartBeside() {
        const QTemporaryDir folder;
        kav::MainWindow table(
            Table::Settings(catalogue_.Path(), 7, {}, {}, folder.filePath("Kavessa.ini")));
        kav::StatisticsWindow statistics(table);
        table.SetStatisticsWindow(&statistics);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(statistics.isVisible());
        QWidget* window = statistics.window();
        QVERIFY(window != &table);
        QCOMPARE(window->parentWidget(), &table);
        QVERIFY(window->windowFlags().testFlag(Qt::Tool));
        const QRect tableFrame(table.pos(), table.size().grownBy(kav::ui::FrameMargins(&table)));
        const QRect statFrame(window->pos(), window->size().grownBy(kav::ui::FrameMargins(window)));
        QVERIFY(!tableFrame.intersects(statFrame));
        QVERIFY(statFrame.left() > tableFrame.right());
        QVERIFY(statFrame.left() - tableFrame.right() <= 2);
        QVERIFY(Area().contains(tableFrame));
        QVERIFY(Area().contains(statFrame));
        QCOMPARE(statistics.size(), QSize(329, 519));
    }

    // "Все панели в окне стола" docks every panel in the table's window, and so they come back
    // at the next start; "Панели по умолчанию" makes each a window of its own again, the
    // statistics window beside the table at its own size.
    void panelsDockedAndBack() {
        const QTemporaryDir folder;
        const QString preferences = folder.filePath("Kavessa.ini");
        const auto docked = [](Program& p) {
            QStringList where;
            for (const char* name : {"fStat", "fMoves", "fReview"})
                where << QString(name) + (p.Window(name) == &p.table.main ? " docked" : " floats");
            return where.join(", ");
        };
        {
            Program p(catalogue_.Path(), preferences);
            QCOMPARE(docked(p), QString("fStat floats, fMoves floats, fReview floats"));
            p.Action("actionMoveList")->trigger();
            p.Action("actionPanelsDocked")->trigger();
            QCOMPARE(docked(p), QString("fStat docked, fMoves docked, fReview docked"));
            QVERIFY(p.statistics.isVisible() && p.Window("fMoves") &&
                    p.Window("fMoves")->isVisible());
            QVERIFY(p.table.main.findChild<QWidget*>("fMoves")->isVisible());
            QVERIFY(!p.table.main.findChild<QWidget*>("fReview")->isVisible());
            // The board keeps its room; the window grew, and stays on the screen.
            QVERIFY(p.table.main.width() > p.table.main.findChild<QWidget*>("tableArea")->width());
            QVERIFY(Area().contains(p.table.main.frameGeometry()));
            QVERIFY(p.table.main.close());
        }
        {
            Program p(catalogue_.Path(), preferences);
            QCOMPARE(docked(p), QString("fStat docked, fMoves docked, fReview docked"));
            QVERIFY(p.statistics.isVisible());
            QVERIFY(p.table.main.findChild<QWidget*>("fMoves")->isVisible());
            // The statistics button hides the panel and shows it again; the table stays.
            const QPoint table = p.table.main.pos();
            p.table.Click(p.table.Button("bStatistics"));
            QVERIFY(!p.statistics.isVisible());
            p.table.Click(p.table.Button("bStatistics"));
            QVERIFY(p.statistics.isVisible());
            QCOMPARE(p.table.main.pos(), table);

            p.Action("actionPanelsDefault")->trigger();
            QCOMPARE(docked(p), QString("fStat floats, fMoves floats, fReview floats"));
            QCOMPARE(p.statistics.size(), QSize(329, 519));
            QWidget* stat = p.Window("fStat");
            QVERIFY(stat->frameGeometry().left() > p.table.main.frameGeometry().right());
            QVERIFY(p.table.main.close());
        }
        Program p(catalogue_.Path(), preferences);
        QCOMPARE(docked(p), QString("fStat floats, fMoves floats, fReview floats"));
    }

    // The statistics panel has no close button (its button on the table hides it); the
    // others have, and closing the move list clears its tick.
    void panelsClosable() {
        const QTemporaryDir folder;
        Program p(catalogue_.Path(), folder.filePath("Kavessa.ini"));
        const auto panel = [&p](const char* name) {
            return qobject_cast<QDockWidget*>(
                p.table.main.findChild<QWidget*>(name)->parentWidget());
        };
        QVERIFY(!panel("fStat")->features().testFlag(QDockWidget::DockWidgetClosable));
        QVERIFY(panel("fMoves")->features().testFlag(QDockWidget::DockWidgetClosable));
        QVERIFY(panel("fReview")->features().testFlag(QDockWidget::DockWidgetClosable));
        p.Action("actionMoveList")->trigger();
        QVERIFY(panel("fMoves")->isVisible());
        QVERIFY(panel("fMoves")->close());
        QVERIFY(!p.Action("actionMoveList")->isChecked());
        p.Action("actionMoveList")->trigger();
        QVERIFY(p.table.main.findChild<QWidget*>("fMoves")->isVisible());
    }
};

QTEST_MAIN(WindowPlacesTest)
#include "window_places_qtest.moc"
