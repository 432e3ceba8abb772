// tarvex.ini beside config.json: the adb folder the user chose and the addresses that connected last, read back as
// written whatever they hold, in the working folder, with config.json left exactly as it was.
#include "TempWorkdir.h"
#include "TestInit.h"
#include "myfunction/keptsettings.h"
#include "platform/toolsearch.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarvex;

class TestKeptSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    // Newest first; an address connected again moves to the front; the oldest gives way after five.
    void addressesNewestFirst()
    {
        TempWorkdir workdir;
        QCOMPARE(myfunction::keptaddresses(), QStringList());
        const QStringList typed{QStringLiteral("192.168.0.1"),      QStringLiteral("192.168.0.2:5555"),
                                QStringLiteral("192.168.0.3"),      QStringLiteral("192.168.0.4"),
                                QStringLiteral("192.168.0.5:5555"), QStringLiteral("192.168.0.6")};
        for (const QString &address : typed.first(3))
            myfunction::keepaddress(address);
        QCOMPARE(myfunction::keptaddresses(), (QStringList{typed[2], typed[1], typed[0]}));
        myfunction::keepaddress(typed[0]);
        QCOMPARE(myfunction::keptaddresses(), (QStringList{typed[0], typed[2], typed[1]}));
        for (const QString &address : typed.mid(3))
            myfunction::keepaddress(address);
        QCOMPARE(myfunction::keptaddresses(), (QStringList{typed[5], typed[4], typed[3], typed[0], typed[2]}));
        QVERIFY(QFile::exists(workdir.filePath(QStringLiteral("tarvex.ini"))));
        QCOMPARE(myfunction::keptsettingspath(), QDir(workdir.path()).absoluteFilePath(QStringLiteral("tarvex.ini")));
    }

    // What the user typed comes back exactly, characters that mean something in an INI file included.
    void addressesAsTyped()
    {
        TempWorkdir workdir;
        const QStringList typed{QStringLiteral(" 192.168.0.5 "), QStringLiteral("a,b, c"),
                                QStringLiteral("x=y;z # not a comment"), QStringLiteral("\"quoted\" \\back\\slash"),
                                QStringLiteral("電話.local:5555")};
        for (const QString &address : typed)
            myfunction::keepaddress(address);
        QStringList newestfirst(typed.crbegin(), typed.crend());
        QCOMPARE(myfunction::keptaddresses(), newestfirst);
    }

    // The chosen folder is kept beside config.json, whose bytes stay as they were, and is the search's first place
    // once used at start.
    void adbFolderBesideConfig()
    {
        TempWorkdir workdir;
        const QByteArray config("{\n    \"Settings\": {\n        \"new-gui\": true\n    },\n    \"version\": 2.7\n}");
        QFile file(workdir.filePath(QStringLiteral("config.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config);
        file.close();
        QCOMPARE(myfunction::keptadbfolder(), QString());

        const QString folder = workdir.filePath(QStringLiteral("プラットフォーム ツール/platform-tools"));
        QVERIFY(myfunction::keepadbfolder(folder));
        myfunction::keepaddress(QStringLiteral("192.168.0.5:5555"));
        QCOMPARE(myfunction::keptadbfolder(), QDir::toNativeSeparators(folder));
        myfunction::usekeptadbfolder();
        QCOMPARE(platform::toolsearch::chosen(), QDir::toNativeSeparators(folder));

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), config);
        QCOMPARE(QDir(workdir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("config.json"), QStringLiteral("tarvex.ini")}));
        platform::toolsearch::choose({});
    }
};

QTEST_GUILESS_MAIN(TestKeptSettings)
#include "TestKeptSettings.moc"
