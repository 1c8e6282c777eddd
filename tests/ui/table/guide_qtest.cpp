// The guide in the rules documents ("Как пользоваться программой" / "Using the program") names
// every menu command with its key, every tick and check box and every window of the program, in the
// interface's language: the names are read from the windows as built, so a command added
// without its description fails here.

#include "cards/card_editor_window.h"
#include "cards/card_picker_window.h"
#include "cards/element_picker_window.h"
#include "stats/statistics_window.h"
#include "table/main_window.h"
#include "widgets/language.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using kav::ui::Language;

Q_DECLARE_METATYPE(Language)

namespace {

// A name as the guide writes it: without the '&' of a keyboard accelerator, spaces as one.
QString Plain(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text.replace(QChar::Nbsp, u' ');
    return text.simplified();
}

// The guide's text: the part of the document from its heading on, tags and entities read.
QString GuideText(const QString& file, const QString& anchor) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(in.readAll());
    const qsizetype at = html.indexOf(anchor);
    if (at < 0)
        return {};
    QTextDocument doc;
    doc.setHtml(html.mid(at));
    return Plain(doc.toPlainText());
}

// Every command and submenu of `menu`, by the path the guide names them with.
void CollectMenu(const QMenu* menu, QStringList& names) {
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || Plain(action->text()).isEmpty())
            continue;
        names << Plain(action->text());
        // Its key, as the guide writes keys ("Ctrl+Shift+S").
        if (!action->shortcut().isEmpty())
            names << action->shortcut().toString(QKeySequence::PortableText);
        // The recent games list holds file names, not commands.
        if (action->menu() && action->menu()->objectName() != QLatin1String("menuRecentGames"))
            CollectMenu(action->menu(), names);
    }
}

} // namespace

class GuideTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), Language::Russian);
    }

    void namesEveryCommandSettingAndWindow_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("ru") << Language::Russian << QStringLiteral(KAVESSA_DATA_DIR "/Rules.htm")
                            << QStringLiteral("<h2 id=\"program\">");
        QTest::newRow("en") << Language::English << QStringLiteral(KAVESSA_DATA_DIR "/Rules.en.htm")
                            << QStringLiteral("<h2 id=\"program\">");
    }

    void namesEveryCommandSettingAndWindow() {
        QFETCH(Language, language);
        QFETCH(QString, file);
        QFETCH(QString, anchor);
        QCOMPARE(kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language), QString());
        const QString guide = GuideText(file, anchor);
        QVERIFY2(guide.size() > 1000, qPrintable(file));

        QTemporaryDir dir;
        kav::MainWindowSettings settings;
        settings.catalogue = QDir(dir.path()).filePath("Cards.ini").toStdString();
        settings.preferencesFile = dir.filePath("Kavessa.ini");
        kav::MainWindow table(settings);
        kav::StatisticsWindow statistics(table);
        table.SetStatisticsWindow(&statistics);
        kav::CardEditorWindow editor(settings.catalogue, &table);
        kav::CardPickerWindow picker(settings.catalogue, &table);
        kav::ElementPickerWindow elements(&table);

        QStringList names;
        for (const QMenu* menu :
             table.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
            names << Plain(menu->title());
            CollectMenu(menu, names);
        }
        // Ticks and check boxes of every window, the table's panels included.
        for (const QWidget* window : std::initializer_list<const QWidget*>{
                 &table, &statistics, &editor, &picker, &elements})
            for (const QCheckBox* box : window->findChildren<QCheckBox*>())
                if (!Plain(box->text()).isEmpty())
                    names << Plain(box->text());
        // The windows, by their titles.
        names << Plain(statistics.windowTitle()) << Plain(editor.windowTitle())
              << Plain(picker.windowTitle()) << Plain(elements.windowTitle());
        for (const QWidget* w : table.findChildren<QWidget*>())
            if (w->isWindow() && !Plain(w->windowTitle()).isEmpty() && !w->inherits("QMenu") &&
                !w->inherits("QMessageBox"))
                names << Plain(w->windowTitle());
        names.removeDuplicates();
        QVERIFY(names.size() > 30);

        QStringList missing;
        for (const QString& name : names)
            if (!guide.contains(name, Qt::CaseInsensitive))
                missing << name;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("not in the guide: ") + missing.join(" | ")));
    }
};

QTEST_MAIN(GuideTest)
#include "guide_qtest.moc"
