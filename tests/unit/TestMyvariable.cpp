/*
 * Pins down the program's shared state: its values after a reset, what the setters store, and the
 * log under several writers. The state is global, so it is reset before each test and the tests do
 * not depend on their order.
 */
#include "myvariable/myvariable.h"

#include <QTest>

#include <thread>
#include <vector>

using namespace tarvex;

class TestMyvariable : public QObject
{
    Q_OBJECT
private slots:
    void init() { myvariable::reset(); }

    void initialValues()
    {
        QCOMPARE(myvariable::appname, QStringLiteral("Tarvex"));
        QCOMPARE(myvariable::appversiontext(), QStringLiteral("2.7"));
        QCOMPARE(myvariable::get_state_button(), true);
        QCOMPARE(myvariable::get_anbroidstatus(), false);
        QCOMPARE(myvariable::get_connecting_ip(), std::nullopt);
        QCOMPARE(myvariable::get_discordrpc_status(), false);
        QVERIFY(myvariable::get_log().isEmpty());
    }

    void settersReplaceValues()
    {
        myvariable::set_androidstatus(true);
        // The spaces must come back as they went in: the address is stored untrimmed.
        myvariable::set_connecting_ip(QStringLiteral(" 10.0.0.2:5555 "));
        QCOMPARE(myvariable::get_anbroidstatus(), true);
        QCOMPARE(myvariable::get_connecting_ip(), std::optional<QString>(QStringLiteral(" 10.0.0.2:5555 ")));
        myvariable::set_connecting_ip(std::nullopt);
        QCOMPARE(myvariable::get_connecting_ip(), std::nullopt);
    }

    void addLogAppendsALineFeed()
    {
        myvariable::add_log(QStringLiteral("インストール成功"));
        // An empty entry is not dropped; it becomes a line of its own.
        myvariable::add_log(QString());
        QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("インストール成功\n"), QStringLiteral("\n")}));
    }

    void concurrentAppendsLandWhole()
    {
        constexpr int threads = 4, each = 500;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([t] {
                for (int i = 0; i < each; ++i)
                    myvariable::add_log(QStringLiteral("worker %1 entry %2").arg(t).arg(i));
            });
        // The log is read after all workers have ended, so no append is still under way.
        for (auto &worker : workers)
            worker.join();
        const QStringList log = myvariable::get_log();
        // 4 * 500 = 2000 entries: a lost append shows here, a torn or merged one in the loop
        // below.
        QCOMPARE(log.size(), threads * each);
        for (const QString &entry : log)
            QVERIFY2(entry.startsWith(QLatin1String("worker ")) && entry.endsWith(QLatin1Char('\n')) &&
                         entry.count(QLatin1Char('\n')) == 1,
                     qPrintable(entry));
    }
};

QTEST_GUILESS_MAIN(TestMyvariable)
#include "TestMyvariable.moc"
