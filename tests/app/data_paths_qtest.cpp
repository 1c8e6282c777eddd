// Where the catalogue is read and written, and which rules document opens, for the program
// in its build tree and installed.

#include "app/data_paths.h"
#include "catalogue/catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using kav::app::DataPlaces;

namespace {

// A sandbox with the four places: prog/ (the executable's folder), share/ (installed data),
// user/ (the user's data folder), work/ (the current folder).
struct Sandbox {
    QTemporaryDir root;

    QString Dir(const QString& name) const { return root.filePath(name); }
    QString File(const QString& dir, const QString& name) const {
        return QDir(Dir(dir)).filePath(name);
    }
    void Write(const QString& dir, const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(Dir(dir));
        QFile f(File(dir, name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& dir, const QString& name) const {
        QFile f(File(dir, name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // installed: whether the program runs installed (its data folder exists).
    DataPlaces Places(bool installed) const {
        DataPlaces p;
        p.programDir = Dir("prog");
        p.workingDir = Dir("work");
        p.userDir = Dir("user");
        if (installed)
            p.installedDirs << Dir("share");
        return p;
    }
    QString Which(const std::filesystem::path& file) const {
        const QString path = QString::fromStdString(file.string());
        for (const char* dir : {"prog", "user", "share", "work"})
            if (path == File(dir, "Cards.ini"))
                return dir;
        return "elsewhere: " + path;
    }
};

const QByteArray kInstalled = "; shipped\n[Ash Wolf]\nLeft=3\nUp=5\nRight=2\nDown=7\nElement=1\n";

} // namespace

class DataPathsTest : public QObject {
    Q_OBJECT

  private slots:
    void catalogueLookup_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("present"); // folders holding a Cards.ini
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("written");

        // The build tree: the file beside the program, even when missing (created there).
        QTest::newRow("build tree") << false << QStringList{"prog"} << "prog"
                                    << "prog";
        QTest::newRow("build tree, no catalogue") << false << QStringList{} << "prog"
                                                  << "prog";
        QTest::newRow("build tree ignores a user copy")
            << false << QStringList{"prog", "user"} << "prog"
            << "prog";
        // Installed: a catalogue kept beside the program still comes first, written in place.
        QTest::newRow("installed, copy beside the program")
            << true << QStringList{"prog", "user", "share"} << "prog"
            << "prog";
        QTest::newRow("installed, before the first write")
            << true << QStringList{"share"} << "share"
            << "user";
        QTest::newRow("installed, after the first write")
            << true << QStringList{"user", "share"} << "user"
            << "user";
        QTest::newRow("installed, no catalogue at all") << true << QStringList{} << "prog"
                                                        << "user";
    }

    void catalogueLookup() {
        QFETCH(bool, installed);
        QFETCH(QStringList, present);
        QFETCH(QString, read);
        QFETCH(QString, written);
        Sandbox box;
        QDir().mkpath(box.Dir("share"));
        for (const QString& dir : present)
            box.Write(dir, "Cards.ini", dir.toUtf8());

        const DataPlaces places = box.Places(installed);
        QCOMPARE(box.Which(kav::app::CatalogueToRead(places)), read);
        QCOMPARE(box.Which(kav::app::CatalogueToWrite(places)), written);
        // Nothing was written to the catalogues that were there.
        for (const QString& dir : present)
            QCOMPARE(box.Read(dir, "Cards.ini"), dir.toUtf8());
    }

    // The first write of an installed program copies the installed catalogue, comments and
    // all, and writes the copy; from then on the copy is read, and the installed file never
    // changes.
    void firstWriteCopiesTheInstalledCatalogue() {
        Sandbox box;
        box.Write("share", "Cards.ini", kInstalled);
        const DataPlaces places = box.Places(true);

        kav::Catalogue target(kav::app::CatalogueToWrite(places));
        QCOMPARE(box.Read("user", "Cards.ini"), kInstalled);
        QVERIFY(target.WriteCard({"Moss Sprite", "1", "2", "3", "4", 6}).ok());

        const kav::Catalogue read(kav::app::CatalogueToRead(places));
        QCOMPARE(box.Which(read.Path()), QString("user"));
        QCOMPARE(read.CardNames(), (std::vector<std::string>{"Ash Wolf", "Moss Sprite"}));
        QVERIFY(box.Read("user", "Cards.ini").startsWith("; shipped\n"));
        QCOMPARE(box.Read("share", "Cards.ini"), kInstalled);

        // A second write goes to the same copy and makes no new one from the installed file.
        kav::Catalogue again(kav::app::CatalogueToWrite(places));
        QVERIFY(again.WriteCard({"Ash Wolf", "9", "9", "9", "9", 0}).ok());
        QCOMPARE(kav::Catalogue(kav::app::CatalogueToRead(places)).ReadEntry("Ash Wolf").left,
                 std::string("9"));
        QCOMPARE(box.Read("share", "Cards.ini"), kInstalled);
    }

    // When the user's folder cannot be made, the write fails with a reason and nothing is
    // written anywhere: the windows go on reading the installed catalogue.
    void unwritableUserFolderFailsTheWrite() {
        Sandbox box;
        box.Write("share", "Cards.ini", kInstalled);
        box.Write("", "blocker", "a file where the user's folder would go");
        DataPlaces places = box.Places(true);
        places.userDir = QDir(box.File("", "blocker")).filePath("Kavessa");

        kav::Catalogue target(kav::app::CatalogueToWrite(places));
        QVERIFY(!target.WriteCard({"Moss Sprite", "1", "2", "3", "4", 6}).ok());
        QCOMPARE(box.Which(kav::app::CatalogueToRead(places)), QString("share"));
        QCOMPARE(box.Read("share", "Cards.ini"), kInstalled);
        QVERIFY(!QFileInfo::exists(box.File("prog", "Cards.ini")));
    }

    // Any catalogue path other than the program's default is left as it is given.
    void givenPathsStandAsTheyAre() {
        const std::filesystem::path chosen = "/nonexistent/chosen/Cards.ini";
        QCOMPARE(kav::app::CatalogueForReading(chosen), chosen);
        QCOMPARE(kav::app::CatalogueForWriting(chosen), chosen);
    }

    void rulesDocument_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("present"); // "folder/name"
        QTest::addColumn<QString>("opened");      // "folder/name" or ""

        const QStringList everywhere{"work/Rules.htm",    "prog/Rules.htm",
                                     "share/Rules.htm",   "work/Rules.en.htm",
                                     "prog/Rules.en.htm", "share/Rules.en.htm"};
        QTest::newRow("ru: working folder first") << "ru" << everywhere << "work/Rules.htm";
        QTest::newRow("en: working folder first") << "en" << everywhere << "work/Rules.en.htm";
        QTest::newRow("ru: beside the program")
            << "ru" << QStringList{"prog/Rules.htm", "share/Rules.htm"} << "prog/Rules.htm";
        QTest::newRow("ru: installed")
            << "ru" << QStringList{"share/Rules.htm"} << "share/Rules.htm";
        QTest::newRow("ru never opens the English one")
            << "ru" << QStringList{"work/Rules.en.htm"} << "";
        QTest::newRow("en: own language anywhere before Russian")
            << "en" << QStringList{"work/Rules.htm", "share/Rules.en.htm"} << "share/Rules.en.htm";
        QTest::newRow("en: Russian when there is no English")
            << "en" << QStringList{"prog/Rules.htm"} << "prog/Rules.htm";
        QTest::newRow("none anywhere") << "en" << QStringList{} << "";
    }

    void rulesDocument() {
        QFETCH(QString, language);
        QFETCH(QStringList, present);
        QFETCH(QString, opened);
        Sandbox box;
        for (const QString& file : present)
            box.Write(file.section('/', 0, 0), file.section('/', 1), "<html></html>");

        const QString expected = opened.isEmpty()
                                     ? QString()
                                     : box.File(opened.section('/', 0, 0), opened.section('/', 1));
        QCOMPARE(kav::app::RulesDocument(box.Places(true), language), expected);
    }
};

QTEST_MAIN(DataPathsTest)
#include "data_paths_qtest.moc"
