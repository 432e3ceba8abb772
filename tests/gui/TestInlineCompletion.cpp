// Completion in place of an entry from the addresses that connected last: the rest of the newest address that
// starts with what was typed, selected; Up and Down through the choices; no list over the window.
#include "TestInit.h"
#include "platform/inlinecompletion.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

using namespace tarvex;

namespace {

// An entry of its own window, completed from `choices`, newest first.
struct Entry
{
    QWidget window;
    QLineEdit *entry = new QLineEdit(&window);
    QStringList choices;

    explicit Entry(QStringList initial) : choices(std::move(initial))
    {
        platform::completeinline(entry, [this] { return choices; });
        window.show();
        entry->setFocus();
    }
    QString selected() const { return entry->selectedText(); }
};

const QStringList kept{QStringLiteral("192.168.0.7:5555"), QStringLiteral("192.168.0.5"), QStringLiteral("10.0.0.2"),
                       QStringLiteral("192.168.1.20:37000")};

} // namespace

class TestInlineCompletion : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("the newest that starts so") << "192"
                                                   << "192.168.0.7:5555"
                                                   << ".168.0.7:5555";
        QTest::newRow("one character") << "1"
                                       << "192.168.0.7:5555"
                                       << "92.168.0.7:5555";
        QTest::newRow("another address") << "10"
                                         << "10.0.0.2"
                                         << ".0.0.2";
        QTest::newRow("an older one, typed further") << "192.168.1"
                                                     << "192.168.1.20:37000"
                                                     << ".20:37000";
        QTest::newRow("typed whole") << "192.168.0.5"
                                     << "192.168.0.5"
                                     << "";
        QTest::newRow("no address starts so") << "172."
                                              << "172."
                                              << "";
        QTest::newRow("case as typed") << "ABC"
                                       << "ABC"
                                       << "";
    }

    // Each key completes anew: typing over the selected rest goes on from what was typed.
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        Entry e(kept + QStringList{QStringLiteral("abc.local")});
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        QTest::keyClicks(e.entry, typed);
        QCOMPARE(e.entry->text(), text);
        QCOMPARE(e.selected(), selected);
    }

    // Backspace takes the completed rest away and completes nothing; the next key completes again.
    void backspaceDropsTheRest()
    {
        Entry e(kept);
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        QTest::keyClicks(e.entry, QStringLiteral("192"));
        QTest::keyClick(e.entry, Qt::Key_Backspace);
        QCOMPARE(e.entry->text(), QStringLiteral("192"));
        QTest::keyClick(e.entry, Qt::Key_Backspace);
        QCOMPARE(e.entry->text(), QStringLiteral("19"));
        QTest::keyClicks(e.entry, QStringLiteral("2.168.0.5"));
        QCOMPARE(e.entry->text(), QStringLiteral("192.168.0.5"));
    }

    // Down from the empty entry gives the newest address, then the next ones; Up goes back. With a prefix typed,
    // only the addresses that start with it.
    void upAndDown()
    {
        Entry e(kept);
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(e.entry, Qt::Key_Down);
            seen << e.entry->text();
        }
        QCOMPARE(seen, kept.first(3));
        QTest::keyClick(e.entry, Qt::Key_Up);
        QCOMPARE(e.entry->text(), kept[1]);

        e.entry->clear();
        QTest::keyClicks(e.entry, QStringLiteral("192.168.0"));
        QCOMPARE(e.entry->text(), kept[0]);
        QTest::keyClick(e.entry, Qt::Key_Down);
        QCOMPARE(e.entry->text(), kept[1]);
        QCOMPARE(e.selected(), QStringLiteral(".5"));
    }

    // The choices of the moment: an address kept after the entry was made is offered at the next key.
    void choicesOfTheMoment()
    {
        Entry e({});
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        QTest::keyClicks(e.entry, QStringLiteral("10"));
        QCOMPARE(e.entry->text(), QStringLiteral("10"));
        e.entry->clear();
        e.choices = {QStringLiteral("10.0.0.2")};
        QTest::keyClicks(e.entry, QStringLiteral("10"));
        QCOMPARE(e.entry->text(), QStringLiteral("10.0.0.2"));
    }

    // Nothing opens over the window: no list of the completer, no other window.
    void noListOpens()
    {
        Entry e(kept);
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        QTest::keyClicks(e.entry, QStringLiteral("1"));
        QTest::keyClick(e.entry, Qt::Key_Down);
        QCOMPARE(e.entry->completer()->completionMode(), QCompleter::InlineCompletion);
        QList<QWidget *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shown << widget;
        QCOMPARE(shown, QList<QWidget *>{&e.window});
    }
};

QTEST_MAIN(TestInlineCompletion)
#include "TestInlineCompletion.moc"
