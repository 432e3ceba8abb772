#include "TempWorkdir.h"
#include "TestInit.h"
#include "platform/QtTranslations.h"
#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tarvex::platform;

namespace {

// What the user reads on the box or dialog that is open: its button texts, then its labels' texts.
struct Seen
{
    QStringList buttons;
    QStringList labels;
};

// Runs the request, reads the modal window it opens and closes it.
Seen readModal(const std::function<void()> &request)
{
    Seen seen;
    bool read = false;
    QTimer poll; // stops with this function, whatever the request did
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal || read)
            return;
        for (const QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->isVisible())
                seen.buttons << button->text();
        }
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            if (const auto *label = modal->findChild<QLabel *>(QLatin1String(name)))
                seen.labels << label->text();
        }
        read = true;
        modal->reject();
    });
    poll.start();
    request();
    if (!read)
        qWarning("no modal window was opened");
    seen.buttons.sort();
    return seen;
}

} // namespace

// Qt's own texts on the boxes and the file dialog read in Japanese, like the rest of the interface.
class TestJapaneseBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QtTranslations::install(*qApp), "qtbase_ja.qm was not found or did not load"); }
    void init() { failOnThreadWarnings(); }

    void boxButtons_data()
    {
        QTest::addColumn<bool>("yesNo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("yes/no question") << true << QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")};
        QTest::newRow("retry/cancel question")
            << false << QStringList{QStringLiteral("キャンセル"), QStringLiteral("再試行")};
    }

    void boxButtons()
    {
        QFETCH(bool, yesNo);
        QFETCH(QStringList, expected);
        WidgetDialogs dialogs;
        bool consent = true;
        const Seen seen = readModal([&] {
            consent = yesNo ? dialogs.askYesNo(QStringLiteral("Tarvex"), QStringLiteral("終了しますか?"))
                            : dialogs.askRetry(QStringLiteral("Tarvex"), QStringLiteral("本当によろしいですか？"));
        });
        QCOMPARE(seen.buttons, expected);
        QVERIFY(!consent); // closed without an answer: no consent
    }

    void fileDialog()
    {
        WidgetDialogs dialogs;
        QString chosen = QStringLiteral("not asked");
        const Seen seen = readModal([&] {
            chosen = dialogs.openFile({QStringLiteral("ファイルを選択"), QStringLiteral("apk file"),
                                       QStringLiteral("*.apk"), QDir::tempPath()});
        });
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("キャンセル"), QStringLiteral("開く(&O)")}));
        QCOMPARE(seen.labels, (QStringList{QStringLiteral("アドレス:"), QStringLiteral("ファイル名(&N):"),
                                           QStringLiteral("ファイルの種類:")}));
        QCOMPARE(chosen, QString());
    }

    // Beside the program first (the build tree, a Windows folder), then the installed share folder, then Qt's.
    void searchOrder_data()
    {
        QTest::addColumn<QList<bool>>("holds");
        QTest::addColumn<int>("expected"); // index of the folder found, -1 for none
        QTest::newRow("first of three") << QList<bool>{true, true, true} << 0;
        QTest::newRow("second when the first lacks it") << QList<bool>{false, true, true} << 1;
        QTest::newRow("last resort") << QList<bool>{false, false, true} << 2;
        QTest::newRow("none") << QList<bool>{false, false, false} << -1;
    }

    void searchOrder()
    {
        QFETCH(QList<bool>, holds);
        QFETCH(int, expected);
        TempWorkdir dir;
        QStringList folders;
        for (int i = 0; i < holds.size(); ++i) {
            const QString folder = dir.filePath(QString::number(i));
            QVERIFY(QDir().mkpath(folder));
            if (holds[i]) {
                QFile file(folder + QStringLiteral("/qtbase_ja.qm"));
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                // A folder of that name is not the catalogue.
                QVERIFY(QDir().mkpath(folder + QStringLiteral("/qtbase_ja.qm")));
            }
            folders << folder;
        }
        QCOMPARE(QtTranslations::find(folders), expected < 0 ? QString() : folders[expected]);
        // An empty entry (Qt built without a translations folder) is passed over, not read as the current one.
        QFile here(dir.filePath(QStringLiteral("qtbase_ja.qm")));
        QVERIFY(here.open(QIODevice::WriteOnly));
        QCOMPARE(QtTranslations::find(QStringList{QString()} + folders),
                 expected < 0 ? QString() : folders[expected]);
    }
};

QTEST_MAIN(TestJapaneseBoxes)
#include "TestJapaneseBoxes.moc"
