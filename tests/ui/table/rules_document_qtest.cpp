// The rules documents as the program's viewer draws them: each worked example rendered by Qt's
// rich-text engine must show the sides' colours, the laid card's frame and every square, so
// that "before" and "after" differ where the text says a card is taken. Also the viewer
// window's own keys.

#include "ui/table/table_harness.h"

#include "widgets/ui_style.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// A card of an example as drawn: its side by the colour that fills it ('o', 'p'; '-' for an
// empty square) and whether it stands in the dark frame of the card laid.
struct DrawnCard {
    char side = '-';
    bool laid = false;
    QRectF rect;
};

// Every table under `frame`, in document order.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables << table;
        CollectTables(child, tables);
    }
}

bool IsCard(const QTextTable* table) {
    return table->rows() == 3 && table->columns() == 3 && table->childFrames().isEmpty();
}

// A field picture: 3x3 squares, or 5x5 with the walls round them, holding card tables.
bool IsBoard(const QTextTable* table) {
    const bool shape = (table->rows() == 3 && table->columns() == 3) ||
                       (table->rows() == 5 && table->columns() == 5);
    return shape && !table->childFrames().isEmpty();
}

class Rendered {
  public:
    explicit Rendered(const QString& file) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            doc_.setHtml(QString::fromUtf8(in.readAll()));
        doc_.setTextWidth(900);
        const QSize size = doc_.size().toSize();
        image_ = QImage(size, QImage::Format_RGB32);
        image_.fill(Qt::white);
        QPainter painter(&image_);
        doc_.drawContents(&painter);
    }

    QList<QTextTable*> Boards() {
        QList<QTextTable*> all, boards;
        CollectTables(doc_.rootFrame(), all);
        for (QTextTable* table : all)
            if (IsBoard(table))
                boards << table;
        return boards;
    }

    QRectF RectOf(QTextFrame* frame) { return doc_.documentLayout()->frameBoundingRect(frame); }

    // The colour that fills most of `rect`.
    QColor Fill(const QRectF& rect) const {
        QHash<QRgb, int> counts;
        const QRect r = rect.toAlignedRect().intersected(image_.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[image_.pixel(x, y)];
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return QColor::fromRgb(most);
    }

    // The card drawn on square (row, column) of `board`, rows from the top.
    DrawnCard Card(QTextTable* board, int row, int column) {
        const int wall = board->rows() == 5 ? 1 : 0;
        const QTextTableCell cell = board->cellAt(row + wall, column + wall);
        QList<QTextTable*> inside;
        CollectTables(board, inside);
        DrawnCard drawn;
        for (QTextTable* table : inside) {
            if (!IsCard(table) || board->cellAt(table->firstPosition()) != cell)
                continue;
            drawn.rect = RectOf(table);
            const QColor fill = Fill(drawn.rect);
            drawn.side = fill == kav::ui::kOpponentColour ? 'o'
                         : fill == kav::ui::kPlayerColour ? 'p'
                                                          : '-';
            auto* frame = qobject_cast<QTextTable*>(table->parentFrame());
            if (frame && frame != board && frame->rows() == 1 && frame->columns() == 1) {
                const QRectF around = RectOf(frame);
                // The frame's left edge, half way down.
                drawn.laid = Fill(QRectF(around.left(), around.center().y() - 2,
                                         drawn.rect.left() - around.left(), 4))
                                 .lightness() < 80;
            }
        }
        return drawn;
    }

  private:
    QTextDocument doc_;
    QImage image_;
};

// The table's window, shown, with the rules opened from it in the program's own viewer.
struct RulesOpened {
    RulesOpened() {
        main.show();
        if (QTest::qWaitForWindowExposed(&main))
            main.OnRulesDocumentClicked();
    }
    // The viewer, none when it did not open.
    QTextBrowser* Viewer() const { return main.findChild<QTextBrowser*>("fRules"); }

    kav::MainWindowSettings Settings() const {
        kav::MainWindowSettings settings = kav::test::Table::Settings(
            catalogue.Path(), 7, {}, {}, preferences.filePath("Kavessa.ini"));
        settings.rulesFolders = {QStringLiteral(KAVESSA_DATA_DIR)};
        return settings;
    }

    kav::test::CatalogueDir catalogue{kav::test::TenDistinctCards()};
    QTemporaryDir preferences;
    kav::MainWindow main{Settings()};
};

} // namespace

class RulesDocumentTest : public QObject {
    Q_OBJECT

  private slots:
    void examplesShowTheirColours_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("ru") << QStringLiteral(KAVESSA_DATA_DIR "/Rules.htm");
        QTest::newRow("en") << QStringLiteral(KAVESSA_DATA_DIR "/Rules.en.htm");
    }

    // Every example's pair of pictures: each card in its side's colour, the laid card framed,
    // the same cards in both, at least one taken by the player and none given back. The first
    // example, the basic capture, takes the card on the left of the centre.
    void examplesShowTheirColours() {
        QFETCH(QString, file);
        Rendered doc(file);
        const QList<QTextTable*> boards = doc.Boards();
        QVERIFY2(boards.size() >= 10 && boards.size() % 2 == 0,
                 qPrintable(QString::number(boards.size())));
        for (int pair = 0; pair < boards.size(); pair += 2) {
            const QString where = QStringLiteral("example %1").arg(pair / 2 + 1);
            int taken = 0, laid = 0;
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    const DrawnCard before = doc.Card(boards[pair], row, column);
                    const DrawnCard after = doc.Card(boards[pair + 1], row, column);
                    const QString at =
                        where + QStringLiteral(", square %1,%2").arg(row).arg(column);
                    // Every square is drawn, an empty one too, at a card's width.
                    QVERIFY2(before.rect.width() > 40 && after.rect.width() > 40, qPrintable(at));
                    QVERIFY2((before.side == '-') == (after.side == '-'), qPrintable(at));
                    QVERIFY2(!(before.side == 'p' && after.side == 'o'), qPrintable(at));
                    QCOMPARE(after.laid, before.laid);
                    taken += before.side == 'o' && after.side == 'p';
                    if (after.laid) {
                        ++laid;
                        QVERIFY2(after.side == 'p', qPrintable(at));
                    }
                }
            }
            QVERIFY2(laid == 1, qPrintable(where));
            QVERIFY2(taken >= 1, qPrintable(where));
        }
        QCOMPARE(doc.Card(boards[0], 1, 0).side, 'o');
        QCOMPARE(doc.Card(boards[1], 1, 0).side, 'p');
        QCOMPARE(doc.Card(boards[1], 0, 1).side, 'o'); // 7 against 8: kept
    }

    // At its first size the viewer shows the examples' pictures whole: nothing to scroll
    // sideways.
    void viewerShowsTheExamplesWhole() {
        RulesOpened opened;
        QTextBrowser* viewer = opened.Viewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QCOMPARE(viewer->horizontalScrollBar()->maximum(), 0);
        QVERIFY(viewer->width() <= viewer->screen()->availableGeometry().width());
    }

    // The viewer closes on Escape and on Ctrl+W.
    void viewerClosesByKey_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void viewerClosesByKey() {
        QFETCH(QKeySequence, keys);
        RulesOpened opened;
        QTextBrowser* viewer = opened.Viewer();
        QVERIFY(viewer);
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QTRY_VERIFY(viewer->isActiveWindow());
        QTest::keySequence(viewer, keys);
        QTRY_VERIFY(!viewer->isVisible());
        QVERIFY(opened.main.isVisible());
    }
};

QTEST_MAIN(RulesDocumentTest)
#include "rules_document_qtest.moc"
