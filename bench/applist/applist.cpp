// The app list with 700 apps, side by side with a reference in one process: the new front-end's app list panel
// and a plain QListWidget of the same 700 names in a 300x500 window. Two measures, each a median of RUNS runs
// taken in turn:
//   list: from the end of the last adb call (the fake adb stamps the steady clock as it ends) to the rows painted
//         (the first paint of the list's viewport with every row there, once that frame has gone out);
//   key:  from a key typed into the filter (one letter on an empty filter) to the rows that match painted.
// The reference reads one listing through the same fake adb on a thread, then fills its list; its filter hides the
// rows that do not match. Run by bench/applist.sh under Xvfb, with the fake adb alone first on PATH and
// FAKE_TOOLS_DIR set. Usage: applistbench RUNS
#include "adbcommands/adbcommands.h"
#include "myvariable/myvariable.h"
#include "newgui/AppRows.h"
#include "newgui/Panel.h"
#include "newgui/newgui.h"
#include "newgui/state.h"
#include "platform/ProcessRunner.h"
#include "platform/WidgetDialogs.h"
#include "platform/Workers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tarvex;

namespace {

const QString serial = QStringLiteral("192.168.0.5:5555");

double nowms()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// 700 names as phones carry them: the vendors' and Google's packages, and the user's.
QStringList names()
{
    const QStringList prefixes{QStringLiteral("com.android."),      QStringLiteral("com.google.android."),
                               QStringLiteral("com.samsung.android."), QStringLiteral("com.sec.android.app."),
                               QStringLiteral("com.qualcomm.qti."),  QStringLiteral("jp.co."),
                               QStringLiteral("com.facebook."),      QStringLiteral("com.microsoft."),
                               QStringLiteral("net."),               QStringLiteral("org.")};
    const QStringList words = QStringLiteral(
                                  "bluetooth camera gallery settings contacts dialer messaging calendar clock music "
                                  "video keyboard launcher wallpaper weather health pay wallet browser email notes "
                                  "files backup location nfc providers.media providers.telephony inputmethod "
                                  "printspooler theme game store maps photos youtube drive translate assistant")
                                  .split(QLatin1Char(' '));
    QStringList all;
    for (int i = 0; i < 700; ++i)
        all << prefixes.at(i % 10) + words.at((i / 10) % words.size()) + (i >= 380 ? QStringLiteral(".service") : QString());
    return all;
}

// The fake adb's package table (tests/fakes/fakepackages.h): some apps disabled, some removed, a third the user's.
void writetable(const QStringList &all)
{
    const QDir tools(qEnvironmentVariable("FAKE_TOOLS_DIR"));
    QByteArray json("{\"install_existing\": true, \"packages\": [");
    for (qsizetype i = 0; i < all.size(); ++i) {
        const char *state = i % 29 == 0 ? "removed" : i % 17 == 0 ? "disabled" : "enabled";
        const bool user = i % 10 >= 5 && i % 10 != 6 && i % 10 != 7;
        json += (i ? ", " : "") + QByteArray("{\"name\": \"") + all.at(i).toUtf8() + "\", \"state\": \"" + state +
                "\", \"user\": " + (user ? "true" : "false") + "}";
    }
    QFile table(tools.filePath(QStringLiteral("packages.json")));
    table.open(QIODevice::WriteOnly);
    table.write(json + "]}");
    QFile(tools.filePath(QStringLiteral("stamp-ends"))).open(QIODevice::WriteOnly);
}

// The end of the last adb call, as the fake stamped it; the stamps are cleared.
double lastend()
{
    QFile ends(QDir(qEnvironmentVariable("FAKE_TOOLS_DIR")).filePath(QStringLiteral("ends.txt")));
    double last = 0;
    if (ends.open(QIODevice::ReadOnly))
        for (const QByteArray &line : ends.readAll().split('\n'))
            if (!line.isEmpty())
                last = std::max(last, double(line.toLongLong()) / 1e6);
    ends.remove();
    return last;
}

// Notes when a widget's paint has gone out: the first paint once `ready` holds, then the next turn of the loop.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(QWidget *widget) { widget->installEventFilter(this); }
    void arm(std::function<bool()> ready)
    {
        m_ready = std::move(ready);
        m_at = 0;
    }
    // Runs the loop until the paint was noted; its time, 0 when none came within 10 s.
    double wait()
    {
        if (m_at == 0) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        return m_at;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ready && m_ready()) {
            m_ready = nullptr;
            QTimer::singleShot(0, this, [this] {
                m_at = nowms();
                if (m_loop)
                    m_loop->quit();
            });
        }
        return false;
    }

private:
    std::function<bool()> m_ready;
    double m_at = 0;
    QEventLoop *m_loop = nullptr;
};

void settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QWidget *topmost()
{
    QWidget *top = newgui::maingui();
    for (QObject *child : newgui::maingui()->children())
        if (auto *panel = dynamic_cast<newgui::Panel *>(child); panel && panel->isVisible())
            top = panel;
    return top;
}

void press(const char *name)
{
    topmost()->findChild<QAbstractButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly)->click();
    settle();
}

void typekey(QLineEdit *filter)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QApplication::sendEvent(filter, &down);
    QApplication::sendEvent(filter, &up);
}

// The reference: a plain QListWidget of the names below a filter entry, in a 300x500 window.
struct Reference
{
    QWidget window;
    QLineEdit *filter = new QLineEdit(&window);
    QListWidget *list = new QListWidget(&window);

    Reference()
    {
        window.setFixedSize(300, 500);
        window.move(400, 0);
        filter->setGeometry(144, 8, 150, 24);
        list->setGeometry(0, 47, 300, 372);
        QObject::connect(filter, &QLineEdit::textChanged, list, [this](const QString &text) {
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setHidden(!list->item(row)->text().contains(text, Qt::CaseInsensitive));
        });
        window.show();
    }
    // One listing on a thread, then the names into the list.
    void read()
    {
        QThread *thread = QThread::create([this] {
            const platform::CommandResult result = platform::ProcessRunner::run(
                adbcommands::ondevice(adbcommands::listpackages(adbcommands::Listing::All), serial));
            QStringList read;
            for (const QString &line : result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                read << line.mid(8);
            QMetaObject::invokeMethod(list, [this, read] { list->addItems(read); }, Qt::QueuedConnection);
        });
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    platform::WidgetDialogs dialogs;
    platform::setDialogs(&dialogs);
    platform::Workers workers;
    platform::setWorkers(&workers);
    writetable(names());
    std::unique_ptr<QWidget> window = newgui::startup();
    myvariable::set_androidstatus(true);
    myvariable::set_connecting_serial(serial);
    Reference reference;
    settle(1000);
    press("featuregui");
    press("uninstallappgui");
    press("applistgui");
    auto *rows = topmost()->findChild<newgui::AppRows *>(QStringLiteral("approws"));
    auto *filter = topmost()->findChild<QLineEdit *>(QStringLiteral("appfilter"));
    PaintProbe tarvexpaint(rows->viewport()), referencepaint(reference.list->viewport());
    std::vector<double> list[2], key[2]; // [0]: Tarvex, [1]: the reference
    for (int run = 0; run <= runs; ++run) { // run 0 warms up and is not counted
        rows->setapps({});
        settle();
        lastend();
        tarvexpaint.arm([rows] { return rows->model()->rowCount() == 700; });
        press("refreshapps");
        const double tarvexlist = tarvexpaint.wait() - lastend();
        reference.list->clear();
        settle();
        referencepaint.arm([&reference] { return reference.list->count() == 700; });
        reference.read();
        const double referencelist = referencepaint.wait() - lastend();
        double start = nowms();
        tarvexpaint.arm([] { return true; });
        typekey(filter);
        const double tarvexkey = tarvexpaint.wait() - start;
        start = nowms();
        referencepaint.arm([] { return true; });
        typekey(reference.filter);
        const double referencekey = referencepaint.wait() - start;
        filter->clear();
        reference.filter->clear();
        if (run > 0) {
            list[0].push_back(tarvexlist);
            list[1].push_back(referencelist);
            key[0].push_back(tarvexkey);
            key[1].push_back(referencekey);
        }
        std::fprintf(stderr, "run %d: list %.2f / %.2f ms, key %.2f / %.2f ms\n", run, tarvexlist, referencelist,
                     tarvexkey, referencekey);
    }
    const auto line = [](const char *measure, const std::vector<double> *values) {
        const double tarvex = median(values[0]), plain = median(values[1]);
        std::printf("| %s | %.2f ms | %.2f ms | %.2f× | ≤ 1.5× |\n", measure, plain, tarvex, tarvex / plain);
    };
    std::printf("| measure (700 apps, medians of %d runs) | plain QListWidget | Tarvex app list | ratio | target |\n",
                runs);
    std::printf("|---|---|---|---|---|\n");
    line("end of the last adb call → rows painted", list);
    line("a key typed into the filter → matching rows painted", key);
    dialogs.setClosing(true);
    return 0;
}
