// The preferences: each choice kept in the settings file and read back by a later run; and
// whatever is not a regular file at the settings' place (a device, a fifo, a link to either)
// left alone, never read, never replaced, the choices then kept for the run only.

#include "widgets/preferences.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `work` in a child process and gives whether it ended well within `limitMs`; a child
// still running then (blocked on a fifo, say) is killed and counts as failed.
bool EndsWithin(const std::function<bool()>& work, int limitMs) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (clock.elapsed() < limitMs) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        QThread::msleep(10);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

std::filesystem::file_type TypeAt(const QString& path) {
    return std::filesystem::symlink_status(path.toStdString()).type();
}

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT

  private slots:
    void keptBetweenRuns() {
        QTemporaryDir dir;
        const QString file = dir.filePath("Kavessa.conf");
        {
            kav::ui::Preferences preferences(file);
            QVERIFY(preferences.Kept());
            QVERIFY(preferences.AskBeforeDiscarding()); // the defaults
            QVERIFY(!preferences.MoveList());
            QVERIFY(!preferences.Rules());
            preferences.SetAskBeforeDiscarding(false);
            preferences.SetMoveList(true);
            preferences.SetRules({"same", "plus"});
            preferences.SetRecentGames({"a.kavessa", "b.kavessa"});
            preferences.SetWindowPlace("table", QRect(10, 20, 300, 400));
            preferences.SetComputerLevel("best");
            // Each choice is in the file at once.
            QCOMPARE(QSettings(file, QSettings::IniFormat).value("moveList").toBool(), true);
        }
        kav::ui::Preferences again(file);
        QVERIFY(!again.AskBeforeDiscarding());
        QVERIFY(again.MoveList());
        QCOMPARE(again.Rules(), std::optional<QStringList>(QStringList{"same", "plus"}));
        QCOMPARE(again.RecentGames(), (QStringList{"a.kavessa", "b.kavessa"}));
        QCOMPARE(again.WindowPlace("table").toRect(), QRect(10, 20, 300, 400));
        QVERIFY(!again.HasWindowPlace("review"));
        QCOMPARE(again.ComputerLevel(), QStringLiteral("best"));
    }

    // A link to a regular file is written through, the link kept.
    void aLinkToAFileIsWrittenThrough() {
        QTemporaryDir dir;
        const QString target = dir.filePath("real.conf");
        const QString link = dir.filePath("Kavessa.conf");
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(target, link));
        {
            kav::ui::Preferences preferences(link);
            QVERIFY(preferences.Kept());
            preferences.SetPonder(false);
        }
        QCOMPARE(TypeAt(link), std::filesystem::file_type::symlink);
        QVERIFY(QFileInfo(target).isFile());
        QVERIFY(!kav::ui::Preferences(link).Ponder());
    }

    void otherThingsAreLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a fifo") << "link to fifo";
        QTest::newRow("link to a device") << "link to device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "dangling link";
    }

    // Started, used and ended in a child process within a time limit (a fifo that were
    // opened would block it); afterwards the thing at the settings' place is what it was.
    void otherThingsAreLeftAlone() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Kavessa.conf");
        const QString fifo = dir.filePath("pipe");
        QVERIFY(::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        if (kind == "fifo")
            QVERIFY(::mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
        else if (kind == "link to fifo")
            QVERIFY(QFile::link(fifo, path));
        else if (kind == "link to device") {
            // A device of the test's own (as /dev/null's), so that a fault replaces nothing
            // of the system's.
            const QString device = dir.filePath("null");
            if (::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device can be made here (not the superuser)");
            QVERIFY(QFile::link(device, path));
        } else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("Kavessa.conf"));
        else
            QVERIFY(QFile::link(dir.filePath("nothing"), path));
        const auto before = TypeAt(path);

        QVERIFY(EndsWithin(
            [&] {
                kav::ui::Preferences preferences(path);
                preferences.SetMoveList(true);
                // Kept for the run.
                return !preferences.Kept() && preferences.MoveList();
            },
            5000));
        QCOMPARE(TypeAt(path), before);
        QCOMPARE(TypeAt(fifo), std::filesystem::file_type::fifo);
        QVERIFY(!QFileInfo::exists(dir.filePath("nothing")));
        if (kind == "link to device")
            QVERIFY(std::filesystem::is_character_file(dir.filePath("null").toStdString()));
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "preferences_qtest.moc"
