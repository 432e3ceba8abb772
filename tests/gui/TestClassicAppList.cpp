// The classic app window (menu "ツール" → "アプリ一覧…") with the fake adb holding the phone's package table: one
// window at a time, the list in the new front-end's order and marks, the filter, the six buttons on the selected
// app with their questions, boxes and history entries, each disabled while its operation runs, and the list read
// again after each change.
#include "PhoneApps.h"
#include "TestClassicSupport.h"

#include <QAbstractItemModel>
#include <QListView>

using namespace classictest;
using Package = FakeTools::Package;

namespace {
const QString adbprogram = QStringLiteral("adb");

// The four listings of one reading, of the device Session::connect() connects.
QList<Call> listings()
{
    // The serial has to be the one Session::connect() uses, or no comparison of calls would match.
    return applistings(QStringLiteral("192.168.0.5:5555"));
}

// Null while the window is not open, which rows() turns into an empty list.
QListView *applist(const Session &session)
{
    return session.find<QListView>(QStringLiteral("app_list"));
}

// The texts as shown, marks such as （無効） included, so a comparison checks order, names and states
// in one go.
QStringList rows(const Session &session)
{
    QStringList texts;
    if (QListView *view = applist(session))
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 0).data().toString();
    return texts;
}

// The window open, once its first reading has been shown.
bool openwindow(Session &session, const QStringList &expected)
{
    // The trigger only starts the reading. The wait polls the rows while events run, and the
    // result is returned so that the caller's QVERIFY fails in the test itself.
    session.trigger(QStringLiteral("applistgui_action"));
    return QTest::qWaitFor([&] { return rows(session) == expected; }) && session.idle();
}

void select(const Session &session, const QString &name)
{
    // Goes by the package name in the user role, since the shown text may carry a mark after it. A
    // name that is not listed leaves the selection as it was, and the window must already be open.
    QListView *view = applist(session);
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->model()->index(row, 0).data(Qt::UserRole).toString() == name)
            view->setCurrentIndex(view->model()->index(row, 0));
}

// Goes through real mouse events, so a disabled button ignores the press; the tests rely on that
// when they press a button twice.
void pressbutton(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}
} // namespace

class TestClassicAppList : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and again before each data row.
    void init() { failOnThreadWarnings(); }

    // Not connected: the warning and no window (TestClassicWindow::menus has the entry's place in "ツール").
    void notConnected()
    {
        Session session;
        // The table is there, so the missing window can only come from the missing connection.
        session.fakes.packages(phoneapps);
        QVERIFY(session.start());
        // Scripted before the trigger, because the box comes up while the trigger is handled.
        session.dialogs.dismiss();
        session.trigger(QStringLiteral("applistgui_action"));
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("warning:接続されていないため実行できません")});
        QVERIFY(!session.find<QWidget>(QStringLiteral("applistgui")));
        QVERIFY(session.fakes.calls().isEmpty());
    }

    // One window at a time, titled アプリ一覧, its rows as the new front-end lists them; the filter narrows them by
    // the package name; 更新 reads the list again and is disabled meanwhile.
    void listFilterRefresh()
    {
        Session session;
        session.fakes.packages(phoneapps);
        QVERIFY(session.start());
        QVERIFY(session.connect());
        QVERIFY(openwindow(session, phoneapprows));
        // With the window already open this must neither make a second one nor read again: the
        // calls below are still those of one reading.
        session.trigger(QStringLiteral("applistgui_action"));
        QCOMPARE(session.window->findChildren<QWidget *>(QStringLiteral("applistgui")).size(), 1);
        QCOMPARE(session.find<QWidget>(QStringLiteral("applistgui"))->windowTitle(), QStringLiteral("アプリ一覧"));
        QCOMPARE(session.fakes.calls(), listings());
        auto *filter = session.find<QLineEdit>(QStringLiteral("app_filter"));
        // Typed in capitals to show that case does not count. The dot matters:
        // com.sec.android.app.sbrowser stays, while jp.naver.line.android has nothing after
        // "android" and goes.
        QTest::keyClicks(filter, QStringLiteral("ANDROID."));
        QCOMPARE(rows(session), (QStringList{phoneapprows.at(3), phoneapprows.at(4)}));

        // From here the log holds the calls of the refresh alone.
        session.fakes.clearCalls();
        // Holding the first of the four listings stops the reading midway, so the button can be
        // looked at while it runs.
        session.fakes.hold(adbprogram, listings().at(0).args, QStringLiteral("all"));
        QPushButton *refresh = session.button(QStringLiteral("app_refresh_button"));
        pressbutton(refresh);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("all")));
        QVERIFY(!refresh->isEnabled());
        // Lands on a disabled button. Had it counted, the log below would hold more than one set
        // of listings.
        pressbutton(refresh);
        session.fakes.release(QStringLiteral("all"));
        QVERIFY(session.idle());
        QVERIFY(refresh->isEnabled());
        QCOMPARE(session.fakes.calls(), listings());
        // The filter text outlives the reading and is applied to the new rows.
        QCOMPARE(rows(session), (QStringList{phoneapprows.at(3), phoneapprows.at(4)}));
    }

    // Each row of data gives a button, the app it works on, the exact adb command, the box, the
    // history entry and the full list expected afterwards. The lists are copies of phoneapprows
    // with one place altered, so any other row that moves or changes its mark fails the test too.
    void operations_data()
    {
        // The types here have to match those of the QFETCH lines in operations(), and the values
        // below must follow the order of the columns.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("installExisting");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("after"); // the rows once the operation has ended
        const QString line = QStringLiteral("jp.naver.line.android"), game = QStringLiteral("com.example.Game"),
                      browser = QStringLiteral("com.sec.android.app.sbrowser"),
                      fb = QStringLiteral("com.facebook.appmanager");
        // Only the plain uninstall makes the list shorter. A forced one leaves the app in the
        // fake's table as removed, so its row stays and gains a mark.
        QStringList gone = phoneapprows;
        gone.removeAt(1);
        QStringList removed = phoneapprows;
        removed[4] = browser + QStringLiteral("（削除済み）");
        QStringList disabled = phoneapprows;
        disabled[1] = line + QStringLiteral("（無効）");
        // Enabling and restoring work the other way round: the row loses its mark and the bare
        // package name is left.
        QStringList enabled = phoneapprows;
        enabled[0] = game;
        QStringList restored = phoneapprows;
        restored[2] = fb;
        // This one is adb's own "uninstall" and not a shell command, so the name is not quoted.
        QTest::newRow("uninstall") << "app_uninstall_button" << line << true << false
                                   << QStringList{QStringLiteral("uninstall"), line}
                                   << "info:アンインストールが完了しました"
                                   << "アンインストール成功" << gone;
        QTest::newRow("force uninstall") << "app_forceuninstall_button" << browser << true << true
                                         << FakeTools::words(
                                                "shell pm uninstall -k --user 0 'com.sec.android.app.sbrowser'")
                                         << "info:強制アンインストールが完了しました"
                                         << "強制アンインストール成功" << removed;
        QTest::newRow("force disable") << "app_forcedisable_button" << line << true << true
                                       << FakeTools::words("shell pm disable-user --user 0 'jp.naver.line.android'")
                                       << "info:強制無効化が完了しました"
                                       << "強制無効化成功" << disabled;
        QTest::newRow("enable") << "app_enable_button" << game << true << false
                                << FakeTools::words("shell pm enable --user 0 'com.example.Game'")
                                << "info:有効化が完了しました"
                                << "有効化成功" << enabled;
        QTest::newRow("restore") << "app_restore_button" << fb << true << false
                                 << FakeTools::words(
                                        "shell cmd package install-existing --user 0 'com.facebook.appmanager'")
                                 << "info:復元が完了しました"
                                 << "復元成功" << restored;
        // With install_existing false the fake answers "Unknown command: install-existing" and
        // exit code 255; the table stays as it was, and so do the rows.
        QTest::newRow("restore, Android without install-existing: no new reading")
            << "app_restore_button" << fb << false << false
            << FakeTools::words("shell cmd package install-existing --user 0 'com.facebook.appmanager'")
            << "error:この端末のAndroidは復元に対応していません。復元にはより新しいAndroidが必要です。"
            << "復元失敗" << phoneapprows;
    }

    // The selected app's command on the connected device, the force operations' question first, the box, then the
    // history entry; the button disabled until the end; after a success the list read again, the app still
    // selected where it is listed.
    void operations()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(bool, installExisting);
        QFETCH(bool, asks);
        QFETCH(QStringList, command);
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(QStringList, after);
        Session session;
        session.fakes.packages(phoneapps, installExisting);
        QVERIFY(session.start());
        QVERIFY(session.connect());
        QVERIFY(openwindow(session, phoneapprows));
        // Drops the four listings of the opening, so that the comparison below starts at the
        // command itself.
        session.fakes.clearCalls();
        select(session, name);
        QPushButton *pressed = session.button(button);
        // Starts as false, so a box that never appears fails the test as well.
        bool disabledAtBox = false;
        // The question comes before the closing box, so its answer has to be queued first.
        if (asks)
            session.dialogs.answer(true);
        // Looks at the button at the moment the box is up, which proves that it is held until the
        // user has closed the box. The lambda refers to locals of this function, so the box must
        // come before the function ends.
        session.dialogs.dismiss([&](const ScriptedDialogs::Request &) { disabledAtBox = !pressed->isEnabled(); });
        pressbutton(pressed);
        QVERIFY(session.idle());
        // Tried repeatedly, because the button may come back slightly after the work has ended.
        QTRY_VERIFY(pressed->isEnabled());
        QVERIFY(disabledAtBox);
        // The kind of box decides the expected calls: "info:" means the command plus the four
        // listings, five in all, and "error:" the command alone.
        const bool success = box.startsWith(QLatin1String("info:"));
        QCOMPARE(session.fakes.calls(),
                 QList<Call>{adb(session.ondevice(command))} + (success ? listings() : QList<Call>()));
        QCOMPARE(session.dialogs.log(),
                 (asks ? QStringList{QStringLiteral("retry:この動作は完全自己責任です。"), box} : QStringList{box}));
        QCOMPARE(session.newhistory(), QStringList{entry});
        QCOMPARE(rows(session), after);
        // A new reading replaces the rows, so the selection has to be found again by name. Only
        // the uninstalled app is no longer listed, seen by the shorter list, and then nothing may
        // be selected, not even a neighbour.
        const QModelIndexList chosen = applist(session)->selectionModel()->selectedRows();
        QCOMPARE(chosen.isEmpty() ? QString() : chosen.first().data(Qt::UserRole).toString(),
                 after.size() < phoneapprows.size() ? QString() : name);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Each button waits for its own operation only; refusing the question or selecting nothing runs nothing.
    void guardsAndRefusals()
    {
        Session session;
        session.fakes.packages(phoneapps);
        QVERIFY(session.start());
        QVERIFY(session.connect());
        QVERIFY(openwindow(session, phoneapprows));
        session.fakes.clearCalls();
        session.dialogs.dismiss();
        // Nothing has been selected yet, so this ends in the warning and no command.
        pressbutton(session.button(QStringLiteral("app_enable_button")));
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("warning:アプリを選択してください")});
        select(session, QStringLiteral("com.example.Game"));
        // The user says no to the force question. The empty log after it covers this press and the
        // one without a selection.
        session.dialogs.answer(false);
        pressbutton(session.button(QStringLiteral("app_forcedisable_button")));
        QVERIFY(session.fakes.calls().isEmpty());

        // The held call brings its own exit code and output, used once it is released; until then
        // the operation counts as running.
        session.fakes.hold(adbprogram,
                           session.ondevice(FakeTools::words("shell pm enable --user 0 'com.example.Game'")),
                           QStringLiteral("enable"), 0, "Package com.example.Game new state: enabled\n");
        session.dialogs.clear();
        pressbutton(session.button(QStringLiteral("app_enable_button")));
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("enable")));
        QVERIFY(!session.button(QStringLiteral("app_enable_button"))->isEnabled());
        // The second argument names the button in the failure message, as the loop alone would not
        // tell which one was disabled.
        for (const char *other : {"app_uninstall_button", "app_forceuninstall_button", "app_forcedisable_button",
                                  "app_restore_button", "app_refresh_button"})
            QVERIFY2(session.button(QLatin1String(other))->isEnabled(), other);
        // A second press during the run; the count of calls below shows that it started nothing.
        pressbutton(session.button(QStringLiteral("app_enable_button")));
        // Scripted before the release, since the closing box follows as soon as adb's call has
        // ended.
        session.dialogs.dismiss();
        session.fakes.release(QStringLiteral("enable"));
        QVERIFY(session.idle());
        QTRY_VERIFY(session.button(QStringLiteral("app_enable_button"))->isEnabled());
        QCOMPARE(session.fakes.calls().size(), 1 + 4); // one enable, one reading

        // Takes the connection away with the window still open: the buttons must ask for the state
        // at each press and not rely on the check made when the window opened.
        tarvex::classic::set_androidstatus(false);
        session.dialogs.clear();
        session.dialogs.dismiss();
        pressbutton(session.button(QStringLiteral("app_restore_button")));
        QCOMPARE(session.dialogs.log(), QStringList{QStringLiteral("warning:接続されていないため実行できません")});
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestClassicAppList)
#include "TestClassicAppList.moc"
