#include "commands/adbcommands.h"

#include <QTest>

using namespace tarvex;
using platform::Command;
using platform::Encoding;

class TestAdbCommands : public QObject
{
    Q_OBJECT
private slots:
    void connectionCommands()
    {
        QCOMPARE(adbcommands::connect(QStringLiteral(" 192.168.0.5 ")),
                 (Command{QStringLiteral("adb"), {QStringLiteral("connect"), QStringLiteral(" 192.168.0.5 ")},
                          Encoding::Utf8}));
        QCOMPARE(adbcommands::devices(), (Command{QStringLiteral("adb"), {QStringLiteral("devices")}, Encoding::Utf8}));
        QCOMPARE(adbcommands::disconnect(),
                 (Command{QStringLiteral("adb"), {QStringLiteral("disconnect")}, Encoding::ShiftJis}));
    }

    void devicelisted_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("listed");
        QTest::newRow("empty list") << QStringLiteral("List of devices attached\n\n") << false;
        QTest::newRow("no output (adb missing)") << QString() << false;
        QTest::newRow("unexpected text") << QStringLiteral("error: something went wrong, quite long text\n") << false;
        QTest::newRow("header only, no final blank") << QStringLiteral("List of devices attached\n") << false;
        QTest::newRow("network device") << QStringLiteral("List of devices attached\n192.168.0.5:5555\tdevice\n\n")
                                        << true;
        QTest::newRow("usb device offline still listed")
            << QStringLiteral("List of devices attached\nemulator-5554\toffline\n\n") << true;
        QTest::newRow("daemon start lines before the header")
            << QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
                              "List of devices attached\nR58M\tunauthorized\n\n")
            << true;
        QTest::newRow("line without a tab") << QStringLiteral("List of devices attached\nnonsense line\n\n") << false;
    }

    void devicelisted()
    {
        QFETCH(QString, output);
        QFETCH(bool, listed);
        QCOMPARE(adbcommands::devicelisted(output), listed);
    }
};

QTEST_GUILESS_MAIN(TestAdbCommands)
#include "TestAdbCommands.moc"
