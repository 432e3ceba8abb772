#include "InstalledWorkers.h"
#include "TestInit.h"
#include "platform/BlockedCloseFilter.h"
#include "platform/InputGuard.h"
#include "platform/WidgetDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

using namespace tarvex;
using platform::Dialogs;

namespace {

enum class Ask { Info, Error, Retry, YesNo, File, Folder };

// Whatever a user would do to the box once it is up: dismiss it without consenting.
void ask(Ask what)
{
    Dialogs &dialogs = platform::dialogs();
    switch (what) {
    case Ask::Info:
        dialogs.info(QStringLiteral("Tarvex"), QStringLiteral("情報"));
        break;
    case Ask::Error:
        dialogs.error(QStringLiteral("Tarvex"), QStringLiteral("エラー"));
        break;
    case Ask::Retry:
        dialogs.askRetry(QStringLiteral("Tarvex"), QStringLiteral("再試行"));
        break;
    case Ask::YesNo:
        dialogs.askYesNo(QStringLiteral("Tarvex"), QStringLiteral("はい/いいえ"));
        break;
    case Ask::File:
        dialogs.openFile(
            {QStringLiteral("ファイルを選択"), QStringLiteral("apk file"), QStringLiteral("*.apk"), QDir::tempPath()});
        break;
    case Ask::Folder:
        dialogs.openFolder({QStringLiteral("adbのフォルダーを選択"), QDir::tempPath()});
        break;
    }
}

// The answer a request gave, as text: "false", "true", a path or "" (cancelled).
QString askedAnswer(Ask what)
{
    Dialogs &dialogs = platform::dialogs();
    switch (what) {
    case Ask::Retry:
        return dialogs.askRetry(QStringLiteral("Tarvex"), QStringLiteral("再試行")) ? QStringLiteral("true")
                                                                                    : QStringLiteral("false");
    case Ask::YesNo:
        return dialogs.askYesNo(QStringLiteral("Tarvex"), QStringLiteral("はい/いいえ")) ? QStringLiteral("true")
                                                                                         : QStringLiteral("false");
    case Ask::File:
        return dialogs.openFile(
            {QStringLiteral("ファイルを選択"), QStringLiteral("apk file"), QStringLiteral("*.apk"), QDir::tempPath()});
    case Ask::Folder:
        return dialogs.openFolder({QStringLiteral("adbのフォルダーを選択"), QDir::tempPath()});
    default:
        ask(what);
        return QStringLiteral("shown");
    }
}

QWidget *window(const QString &name, const QRect &geometry)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    widget->show();
    return widget;
}

// Where a key typed now lands: the popup that is up (the completer's list), else the dialog's file-name field.
QWidget *keyTarget(QWidget *field)
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup : field;
}

// Types `path` as a user does: the keys go to the list the completer opens once the first "/" has been
// typed, while it is up, else to the field. Returns what the file-name field then holds.
QString typeThroughTheCompleter(QFileDialog *dialog, const QString &path)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!field)
        return QStringLiteral("<no file-name field>");
    dialog->activateWindow(); // as the window system does for a new dialog: typing goes to its field
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        return QStringLiteral("<the file-name field has no focus>");
    QTest::keyClicks(keyTarget(field), path.left(1));
    if (!QTest::qWaitFor([] { return qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget()); }))
        return QStringLiteral("<no completer list after />");
    for (const QChar c : path.mid(1)) // one key a character, Japanese ones as an input method commits them
        QTest::sendKeyEvent(QTest::Click, keyTarget(field), Qt::Key_unknown, QString(c), Qt::NoModifier);
    return field->text();
}

} // namespace

// The real boxes are centred over the window that asked for them, whichever window has the focus.
class TestWidgetDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void boxIsCentredOverTheAskingWindow_data()
    {
        QTest::addColumn<Ask>("what");
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<bool>("secondary"); // asked while a secondary window's handler runs
        QTest::newRow("info, GUI thread") << Ask::Info << false << false;
        QTest::newRow("error, worker") << Ask::Error << true << false;
        QTest::newRow("retry question, worker") << Ask::Retry << true << false;
        QTest::newRow("yes/no question, GUI thread") << Ask::YesNo << false << false;
        QTest::newRow("file dialog, GUI thread") << Ask::File << false << false;
        QTest::newRow("file dialog, worker") << Ask::File << true << false;
        QTest::newRow("folder dialog, secondary window's handler") << Ask::Folder << false << true;
        QTest::newRow("secondary window's handler") << Ask::YesNo << false << true;
        QTest::newRow("worker started by a secondary window's handler") << Ask::Info << true << true;
    }

    void boxIsCentredOverTheAskingWindow()
    {
        QFETCH(Ask, what);
        QFETCH(bool, fromWorker);
        QFETCH(bool, secondary);
        platform::WidgetDialogs dialogs;
        platform::setDialogs(&dialogs);
        InstalledWorkers workers;
        const std::unique_ptr<QWidget> mainwindow(window(QStringLiteral("main"), {250, 40, 300, 500}));
        const std::unique_ptr<QWidget> other(window(QStringLiteral("other"), {140, 400, 520, 180}));
        const std::unique_ptr<QWidget> focus(window(QStringLiteral("focus"), {700, 10, 90, 60}));
        dialogs.setMainWindow(mainwindow.get());
        focus->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), focus.get());
        QWidget *asking = secondary ? other.get() : mainwindow.get();

        QRect boxGeometry;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxGeometry = box->frameGeometry();
            box->reject();
        });
        watcher.start(10);

        std::unique_ptr<Dialogs::AskingWindow> scope;
        if (secondary)
            scope = std::make_unique<Dialogs::AskingWindow>(other.get());
        if (fromWorker) {
            std::atomic<bool> done{false};
            workers.start(QStringLiteral("asker"), [&] {
                ask(what);
                done = true;
            });
            scope.reset(); // the worker keeps the window it was started for
            QTRY_VERIFY(done.load());
        } else {
            ask(what);
        }

        QVERIFY(boxGeometry.isValid());
        const QPoint offset = boxGeometry.center() - asking->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("box centred %1,%2 away from %3")
                                                               .arg(offset.x())
                                                               .arg(offset.y())
                                                               .arg(asking->objectName())));
        workers.drain();
        platform::setDialogs(nullptr);
    }

    // Behind the input guard (an operation waiting for its command) the file dialog the operation opens takes
    // typing as usual, also through the windows it owns: the completer's list that opens after "/" gets the
    // keys while it is up. The main window still takes none.
    void guardLetsTheDialogsOwnWindowsThrough()
    {
#ifdef Q_OS_WIN
        QSKIP("the Windows program's file dialog is the system's own, whose input never passes Qt's event filter");
#endif
        platform::WidgetDialogs dialogs;
        platform::setDialogs(&dialogs);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("リカバリ イメージ.img"));
        QFile image(path);
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.close();
        const std::unique_ptr<QWidget> mainwindow(window(QStringLiteral("main"), {250, 40, 300, 500}));
        auto *button = new QPushButton(QStringLiteral("接続"), mainwindow.get());
        int presses = 0;
        connect(button, &QPushButton::clicked, button, [&presses] { ++presses; });
        button->show();
        dialogs.setMainWindow(mainwindow.get());
        platform::InputGuard::raise();

        QString typed;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !typed.isNull())
                return;
            watcher.stop();
            typed = typeThroughTheCompleter(dialog, path);
            QTest::mouseClick(button, Qt::LeftButton);
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (QWidget *list = QApplication::activePopupWidget())
                list->hide(); // Escape would reach the dialog too and cancel it
            QTest::keyClick(field, Qt::Key_Return);
            if (QApplication::activeModalWidget() == dialog)
                dialog->reject(); // the path did not arrive: fail below instead of waiting here
        });
        watcher.start(10);
        const QString chosen = dialogs.openFile({QStringLiteral("ファイルを選択"), QStringLiteral("img file"),
                                                 QStringLiteral("*.img"), QDir::tempPath()});
        platform::InputGuard::lower();

        QCOMPARE(typed, path);
        QCOMPARE(chosen, path);
        QCOMPARE(presses, 0);
        platform::setDialogs(nullptr);
    }

    void closeWhileABoxIsOpen_data()
    {
        QTest::addColumn<Ask>("what");
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<QString>("dismissed"); // the answer of the box so dismissed
        QTest::newRow("retry question, worker") << Ask::Retry << true << QStringLiteral("false");
        QTest::newRow("yes/no question, GUI thread") << Ask::YesNo << false << QStringLiteral("false");
        QTest::newRow("file dialog, worker") << Ask::File << true << QString();
        QTest::newRow("folder dialog, GUI thread") << Ask::Folder << false << QString();
        QTest::newRow("information box, GUI thread") << Ask::Info << false << QStringLiteral("shown");
    }

    // Ending at once: the open box is dismissed as if closed, the window closes, and nothing shows after it.
    void closeWhileABoxIsOpen()
    {
        QFETCH(Ask, what);
        QFETCH(bool, fromWorker);
        QFETCH(QString, dismissed);
        platform::WidgetDialogs dialogs;
        platform::setDialogs(&dialogs);
        InstalledWorkers workers;
        dialogs.setBlockedClose(Dialogs::BlockedClose::EndNow);
        platform::BlockedCloseFilter filter(dialogs);
        const std::unique_ptr<QWidget> mainwindow(window(QStringLiteral("main"), {250, 40, 300, 500}));
        int boxes = 0;
        bool handedOn = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (QApplication::activeModalWidget() && boxes++ == 0)
                handedOn = filter.closeBlocked(mainwindow.get()); // the window manager's close button
        });
        watcher.start(10);

        QStringList answers;
        auto asker = [&] {
            answers << askedAnswer(what);
            answers << askedAnswer(what); // asked after the close: answered at once, not shown
        };
        if (fromWorker) {
            std::atomic<bool> done{false};
            workers.start(QStringLiteral("asker"), [&] {
                asker();
                done = true;
            });
            QTRY_VERIFY(done.load());
        } else {
            asker();
        }

        QVERIFY(handedOn);
        QCOMPARE(answers, QStringList({dismissed, what == Ask::Info ? QStringLiteral("shown") : dismissed}));
        QTRY_VERIFY(!mainwindow->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(boxes, 1);
        QVERIFY(dialogs.closing());
        workers.drain();
        platform::setDialogs(nullptr);
    }

    // Kept: the box stays until the user dismisses it, and only then the window gets its close request.
    void closeKeptUntilTheBoxIsDismissed()
    {
        platform::WidgetDialogs dialogs;
        platform::setDialogs(&dialogs);
        dialogs.setBlockedClose(Dialogs::BlockedClose::Keep);
        platform::BlockedCloseFilter filter(dialogs);
        const std::unique_ptr<QWidget> mainwindow(window(QStringLiteral("main"), {250, 40, 300, 500}));
        const std::unique_ptr<QWidget> other(window(QStringLiteral("other"), {140, 400, 520, 180}));
        QVERIFY(!filter.closeBlocked(mainwindow.get())); // no box: left to the toolkit

        QStringList seen;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen << box->windowTitle();
            if (seen.size() == 1) {
                QVERIFY(!filter.closeBlocked(box)); // the box's own close button is the box's
                QVERIFY(filter.closeBlocked(mainwindow.get()));
                QVERIFY(filter.closeBlocked(other.get()));
            } else if (seen.size() == 3) {
                QVERIFY(mainwindow->isVisible()); // still waiting for the box
                box->reject();
            }
        });
        watcher.start(10);
        QVERIFY(!dialogs.askYesNo(QStringLiteral("Tarvex"), QStringLiteral("はい/いいえ")));

        QTRY_VERIFY(!mainwindow->isVisible());
        QVERIFY(!other->isVisible());
        QVERIFY(!dialogs.closing());
        QCOMPARE(seen.size(), 3);
        platform::setDialogs(nullptr);
    }
};

QTEST_MAIN(TestWidgetDialogs)
#include "TestWidgetDialogs.moc"
