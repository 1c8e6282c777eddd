// The table at any size: the window resizes, the table grows and shrinks as a whole, and no
// text on it is cut, in either language. Run also at a device pixel ratio of 2.

#include "ui/table/table_harness.h"

#include "table/table_view.h"
#include "widgets/language.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;
using kav::ui::Language;

namespace {

// The controls of `view` whose text does not fit them, with what they show.
QStringList CutTexts(const QWidget& view) {
    QStringList cut;
    for (const QWidget* w : view.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&view))
            continue;
        QString text;
        int room = 0;
        const QFontMetrics metrics = w->fontMetrics();
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->textFormat() == Qt::RichText || label->wordWrap())
                continue;
            text = label->text();
            room = label->contentsRect().width();
            if (!text.isEmpty() && metrics.height() > label->contentsRect().height() + 2)
                cut << w->objectName() + ": " + text + " (height)";
        } else if (auto* check = qobject_cast<const QCheckBox*>(w)) {
            text = check->text();
            QStyleOptionButton option;
            option.initFrom(check);
            room =
                check->width() -
                check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).left();
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
            room = button->width() - 4;
        } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
            text = box->title().replace("&&", "&");
            room = box->width() - 8;
        }
        if (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
            cut << QStringLiteral("%1: %2 (%3 > %4)")
                       .arg(w->objectName(), text)
                       .arg(metrics.horizontalAdvance(text))
                       .arg(room);
    }
    return cut;
}

} // namespace

class TableSizeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }
    void cleanup() {
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), Language::Russian);
    }

    void noTextCut_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<double>("scale"); // of the table's own size; 0: the smallest window
        QTest::addColumn<QSize>("extra");  // added to the scaled size (a window out of shape)
        for (auto [language, name] :
             {std::pair{Language::Russian, "ru"}, {Language::English, "en"}}) {
            QTest::addRow("%s, as drawn", name) << language << 1.0 << QSize();
            QTest::addRow("%s, smallest", name) << language << 0.0 << QSize();
            QTest::addRow("%s, 1.5 times", name) << language << 1.5 << QSize();
            QTest::addRow("%s, twice, wider", name) << language << 2.0 << QSize(300, 0);
            QTest::addRow("%s, 1.3 times, taller", name) << language << 1.3 << QSize(0, 200);
        }
    }

    // A dealt game with a card on the field, the margins and a capture preview shown; every
    // label, check box, button and group title keeps its whole text.
    void noTextCut() {
        QFETCH(Language, language);
        QFETCH(double, scale);
        QFETCH(QSize, extra);
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language);
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        Table t(catalogue.Path());
        t.Click(t.Button("bReset"));
        t.Play(1, 22);
        auto* view = t.main.findChild<kav::TableView*>();
        QVERIFY(view);
        QCOMPARE(view->size(), kav::TableView::kDesignSize); // the default size
        QVERIFY(t.main.minimumSize() != t.main.maximumSize());

        const QSize wanted = scale == 0
                                 ? view->minimumSize()
                                 : (QSizeF(kav::TableView::kDesignSize) * scale).toSize() + extra;
        t.main.resize(t.main.size() - view->size() + wanted);
        QTRY_COMPARE(view->size(), wanted);
        const double expected = scale == 0 ? kav::TableView::kMinimumScale : scale;
        QVERIFY2(std::abs(view->Scale() - expected) < 0.01,
                 qPrintable(QString::number(view->Scale())));
        // The table keeps its shape: the field's box grows with the scale.
        QVERIFY(std::abs(t.Box("gFieldBox")->width() - 401 * expected) <= 2);
        QVERIFY(t.Box("gCard1")->width() > 100 * expected);
        const QStringList cut = CutTexts(*view);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }
};

QTEST_MAIN(TableSizeTest)
#include "table_size_qtest.moc"
