// Long commands through the fake adb acting as a small device (its storage a folder, a push growing there at a set
// rate): the progress of a push and of an install from their first second until the box, their stop, and app bundles
// installed with exactly their APKs or refused with nothing run and nothing left in the temporary folder.
#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "ZipFixture.h"
#include "commands/feature.h"
#include "myvariable/myvariable.h"
#include "operations/transfer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

using namespace tarvex;
using Call = FakeTools::Call;
using Request = ScriptedDialogs::Request;

Q_DECLARE_METATYPE(QList<ZipEntry>)

namespace {
const QString serial = QStringLiteral("192.168.0.5:5555");
const QString pushquestion = QStringLiteral(
    "retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれて"
    "いないか確認してからファイルの選択をしてください。");
const QString pushed = QStringLiteral("info:/sdcard/にファイルを転送しました");
const QString installed = QStringLiteral("info:インストールが完了しました");
const QString stopped = QStringLiteral("info:中止しました");

// What the display was asked to show, in order, with the time since the press.
struct Seen
{
    QString text;
    int percent = -1;
    qint64 at = 0;
    bool end = false;
};

class RecordingView : public operations::ProgressView
{
public:
    RecordingView() { operations::setprogressview(this); }
    ~RecordingView() override { operations::setprogressview(nullptr); }
    void showprogress(const operations::Progress &progress) override
    {
        seen.append({progress.text, progress.percent, clock.elapsed(), false});
        transfer = progress.transfer;
    }
    void endprogress(const operations::Transfer *) override { seen.append({{}, -1, clock.elapsed(), true}); }

    QElapsedTimer clock;
    QList<Seen> seen;
    std::shared_ptr<operations::Transfer> transfer;
};

// The new front-end connected to the fake device; the system's temporary folder is one of the test's own.
struct Session
{
    TempWorkdir dir;
    QTemporaryDir temp;
    QByteArray oldtemp[3];
    ScriptedDialogs dialogs;
    FakeTools fakes;
    InstalledWorkers workers;
    RecordingView view;

    explicit Session(qint64 rate)
    {
        const char *names[] = {"TMPDIR", "TMP", "TEMP"};
        for (int i = 0; i < 3; ++i) {
            oldtemp[i] = qgetenv(names[i]);
            qputenv(names[i], QFile::encodeName(temp.path()));
        }
        myvariable::reset();
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_serial(serial);
        fakes.actAsDevice(rate);
    }
    ~Session()
    {
        dialogs.setClosing(true);
        workers.drain();
        const char *names[] = {"TMPDIR", "TMP", "TEMP"};
        for (int i = 0; i < 3; ++i)
            qputenv(names[i], oldtemp[i]);
    }
    QString make(const QString &name, const QByteArray &content) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }
    bool ended() { return QTest::qWaitFor([] { return platform::workers().running() == 0; }, 30000); }
    QStringList leftintemp() const
    {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

QByteArray filled(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 251);
    return bytes;
}

QByteArray readall(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

Call adbon(QStringList args)
{
    return {QStringLiteral("adb"), QStringList{QStringLiteral("-s"), serial} + args};
}
} // namespace

class TestLongTransfers : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    // A push of a few hundred KB at 256 KB a second: nothing during the first second, then the percentage and the
    // bytes read from the phone's copy (asked with the path quoted for its shell) rising about twice a second; the
    // display is gone before the box.
    void pushShowsItsProgress()
    {
        Session session(256 * 1024);
        const QByteArray content = filled(768 * 1024, 'a');
        const QString path = session.make(QStringLiteral("it's a 写真.bin"), content);
        bool goneatbox = false;
        session.dialogs.answer(true);
        session.dialogs.choose(path);
        session.dialogs.dismiss([&](const Request &) {
            goneatbox = !session.view.seen.isEmpty() && session.view.seen.last().end;
        });
        session.view.clock.start();
        feature::pushfile();
        QVERIFY(session.ended());

        QCOMPARE(session.dialogs.log(), QStringList({pushquestion, QStringLiteral("file:ファイルを選択"), pushed}));
        QVERIFY(goneatbox);
        const QList<Seen> &seen = session.view.seen;
        QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
        QVERIFY(seen.first().at >= 1000);
        static const QRegularExpression form(QStringLiteral("^\\d+% \\((\\d+ KB|[\\d.]+ MB) / 768 KB\\)$"));
        QList<int> percents;
        for (qsizetype i = 0; i + 1 < seen.size(); ++i) {
            QVERIFY2(form.match(seen[i].text).hasMatch(), qPrintable(seen[i].text));
            percents << seen[i].percent;
        }
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QVERIFY2(std::any_of(percents.begin(), percents.end(), [](int p) { return p > 0 && p < 100; }),
                 qPrintable(seen.first().text));
        QVERIFY(seen.last().end);

        const Call stat = adbon({QStringLiteral("shell"), QStringLiteral("stat"), QStringLiteral("-c"),
                                 QStringLiteral("%s"), QStringLiteral("'/sdcard/it'\\''s a 写真.bin'")});
        const QList<Call> calls = session.fakes.calls();
        QCOMPARE(calls.first(), adbon({QStringLiteral("push"), path, QStringLiteral("/sdcard/")}));
        QVERIFY(calls.size() >= 3);
        for (qsizetype i = 1; i < calls.size(); ++i)
            QCOMPARE(calls[i], stat);
        QCOMPARE(readall(session.fakes.deviceFile(QStringLiteral("/sdcard/it's a 写真.bin"))), content);
        QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("ファイル転送成功\n")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // An install tells its size and the time elapsed; adb reports no progress for it.
    void installShowsSizeAndTime()
    {
        Session session(200 * 1024);
        const QString path = session.make(QStringLiteral("my app.apk"), filled(600 * 1024, 'b'));
        session.dialogs.choose(path);
        session.dialogs.dismiss();
        session.view.clock.start();
        feature::installapp();
        QVERIFY(session.ended());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("file:ファイルを選択"), installed}));
        const QList<Seen> &seen = session.view.seen;
        QVERIFY(seen.size() >= 2);
        static const QRegularExpression form(QStringLiteral("^600 KB  経過 0:0\\d$"));
        for (qsizetype i = 0; i + 1 < seen.size(); ++i) {
            QVERIFY2(form.match(seen[i].text).hasMatch(), qPrintable(seen[i].text));
            QCOMPARE(seen[i].percent, -1);
        }
        QVERIFY(seen.last().end);
        QCOMPARE(session.fakes.calls(), QList<Call>({adbon({QStringLiteral("install"), path})}));
    }

    // A command over within its first second looks as it always did: no display, no look at the phone's copy.
    void shortCommandShowsNothing()
    {
        Session session(0);
        const QString path = session.make(QStringLiteral("a.txt"), "small");
        session.dialogs.answer(true);
        session.dialogs.choose(path);
        session.dialogs.dismiss();
        feature::pushfile();
        QVERIFY(session.ended());
        QVERIFY(session.view.seen.isEmpty());
        QCOMPARE(session.fakes.calls(), QList<Call>({adbon({QStringLiteral("push"), path, QStringLiteral("/sdcard/")})}));
    }

    // A look at the phone's copy that never answers holds nothing up: the push's end is seen as it comes, the look
    // is ended with it, and the box follows.
    void aLookThatHangsHoldsNothingUp()
    {
        Session session(512 * 1024);
        const QByteArray content = filled(768 * 1024, 'c');
        const QString path = session.make(QStringLiteral("clip.bin"), content);
        const QStringList look{QStringLiteral("-s"),
                               serial,
                               QStringLiteral("shell"),
                               QStringLiteral("stat"),
                               QStringLiteral("-c"),
                               QStringLiteral("%s"),
                               QStringLiteral("'/sdcard/clip.bin'")};
        session.fakes.hold(QStringLiteral("adb"), look, QStringLiteral("look"));
        session.dialogs.answer(true);
        session.dialogs.choose(path);
        session.dialogs.dismiss();
        feature::pushfile();
        QVERIFY(session.ended());

        QVERIFY(session.fakes.isHeld(QStringLiteral("look"))); // it was started, and never answered
        QCOMPARE(session.dialogs.log(), QStringList({pushquestion, QStringLiteral("file:ファイルを選択"), pushed}));
        QCOMPARE(session.fakes.calls(), QList<Call>({adbon({QStringLiteral("push"), path, QStringLiteral("/sdcard/")}),
                                                     Call{QStringLiteral("adb"), look}}));
        QCOMPARE(readall(session.fakes.deviceFile(QStringLiteral("/sdcard/clip.bin"))), content);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void stop_data()
    {
        QTest::addColumn<bool>("push");
        QTest::addColumn<bool>("yes");
        QTest::newRow("push, yes") << true << true;
        QTest::newRow("push, no") << true << false;
        QTest::newRow("install, yes") << false << true;
    }

    // The stop asks first. Yes ends the command (its box is the stop's, not the failure's, so the command did not
    // run to its end), removes the push's part on the phone with its path quoted, and says so in the box and the
    // history; No lets it go on to its own end.
    void stop()
    {
        QFETCH(bool, push);
        QFETCH(bool, yes);
        Session session(128 * 1024);
        const QString name = push ? QStringLiteral("big $(x) file.bin") : QStringLiteral("big.apk");
        const QString path = session.make(name, filled(512 * 1024, 'c'));
        const QString remote = QStringLiteral("/sdcard/") + name;
        if (push)
            session.dialogs.answer(true);
        session.dialogs.choose(path);
        session.dialogs.answer(yes);
        bool goneatbox = false;
        session.dialogs.dismiss([&](const Request &) { goneatbox = session.view.seen.last().end; });
        session.view.clock.start();
        push ? feature::pushfile() : feature::installapp();
        QTRY_VERIFY_WITH_TIMEOUT(session.view.transfer, 30000);
        operations::askstop(session.view.transfer);
        QVERIFY(session.ended());

        const QString question = push ? QStringLiteral("yesno:ファイル転送を中止しますか?")
                                      : QStringLiteral("yesno:インストールを中止しますか?");
        const QString box = !yes ? pushed : stopped;
        QCOMPARE(session.dialogs.log().mid(push ? 2 : 1), QStringList({question, box}));
        QVERIFY(goneatbox);
        const Call removal = adbon({QStringLiteral("shell"), QStringLiteral("rm"), QStringLiteral("-f"),
                                    QStringLiteral("'/sdcard/big $(x) file.bin'")});
        QCOMPARE(session.fakes.calls().contains(removal), push && yes);
        if (push)
            QCOMPARE(QFile::exists(session.fakes.deviceFile(remote)), !yes);
        QCOMPARE(myvariable::get_log(), QStringList({yes ? QStringLiteral("中止しました\n")
                                                         : QStringLiteral("ファイル転送成功\n")}));
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The install dialog lists APKs first, as always, and app bundles as a second choice.
    void installDialogOffersBundles()
    {
        Session session(0);
        session.dialogs.choose(QString());
        session.dialogs.dismiss();
        feature::installapp();
        const platform::Dialogs::FileRequest &file = session.dialogs.requests().first().file;
        QCOMPARE(file.filterName, QStringLiteral("apk file"));
        QCOMPARE(file.filterPattern, QStringLiteral("*.apk"));
        QCOMPARE(file.secondName, QStringLiteral("アプリのバンドル"));
        QCOMPARE(file.secondPattern, QStringLiteral("*.apks *.xapk *.apkm *.APKS *.XAPK *.APKM"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void bundles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<ZipEntry>>("fixture");
        QTest::addColumn<QStringList>("apks"); // the entries installed; none: refused
        QTest::addColumn<QString>("obb");      // the entry pushed to the phone's OBB folder
        QTest::addColumn<QString>("refusal");  // the box's text
        const QByteArray base = filled(3000, 'B'), split = filled(2000, 'S'), other = filled(1000, 'O');
        QTest::newRow("apks") << QStringLiteral("game 1.apks")
                              << QList<ZipEntry>{{QStringLiteral("toc.pb"), "toc"},
                                                 {QStringLiteral("standalones/standalone.apk"), other},
                                                 {QStringLiteral("splits/base-master.apk"), base},
                                                 {QStringLiteral("splits/base-ja 日本.apk"), split}}
                              << QStringList{QStringLiteral("splits/base-master.apk"),
                                             QStringLiteral("splits/base-ja 日本.apk")}
                              << QString() << QString();
        const QString obbentry = QStringLiteral("Android/obb/com.example.game/main.3.com.example.game.obb");
        QTest::newRow("xapk in capitals, with its OBB")
            << QStringLiteral("Game.XAPK")
            << QList<ZipEntry>{{QStringLiteral("manifest.json"),
                                "{\"package_name\": \"com.example.game\", \"expansions\": [{\"file\": \"" +
                                    obbentry.toUtf8() + "\", \"install_path\": \"" + obbentry.toUtf8() + "\"}]}"},
                               {QStringLiteral("com.example.game.apk"), base},
                               {QStringLiteral("config.arm64_v8a.apk"), split},
                               {obbentry, other}}
            << QStringList{QStringLiteral("com.example.game.apk"), QStringLiteral("config.arm64_v8a.apk")} << obbentry
            << QString();
        QTest::newRow("apkm") << QStringLiteral("app.apkm")
                              << QList<ZipEntry>{{QStringLiteral("info.json"), "{}"},
                                                 {QStringLiteral("base.apk"), base},
                                                 {QStringLiteral("split_config.xxhdpi.apk"), split}}
                              << QStringList{QStringLiteral("base.apk"), QStringLiteral("split_config.xxhdpi.apk")}
                              << QString() << QString();
        const QList<ZipEntry> none;
        QTest::newRow("not a zip") << QStringLiteral("a.apks") << none << QStringList() << QString()
                                   << QStringLiteral("アプリのバンドルとして開けません。ZIPファイルではないか、壊れています。");
        QTest::newRow("no APK") << QStringLiteral("a.apkm") << QList<ZipEntry>{{QStringLiteral("info.json"), "{}"}}
                                << QStringList() << QString() << QStringLiteral("バンドルの中にAPKファイルがありません。");
        QTest::newRow("encrypted") << QStringLiteral("a.apkm")
                                   << QList<ZipEntry>{{QStringLiteral("base.apk"), base, true}} << QStringList()
                                   << QString() << QStringLiteral("暗号化されたバンドルはインストールできません。");
        const QString outside =
            QStringLiteral("バンドルにフォルダの外を指すパスやリンクが含まれているため、インストールできません。");
        QTest::newRow("a path up") << QStringLiteral("a.apks")
                                   << QList<ZipEntry>{{QStringLiteral("splits/base.apk"), base},
                                                      {QStringLiteral("splits/../../evil.apk"), other}}
                                   << QStringList() << QString() << outside;
        QTest::newRow("an absolute path") << QStringLiteral("a.apks")
                                          << QList<ZipEntry>{{QStringLiteral("ABSOLUTE/evil.apk"), other}}
                                          << QStringList() << QString() << outside;
        QTest::newRow("a link") << QStringLiteral("a.apks")
                                << QList<ZipEntry>{{QStringLiteral("splits/base.apk"), base},
                                                   {QStringLiteral("splits/l.apk"), "../../evil.apk", false, true}}
                                << QStringList() << QString() << outside;
        QTest::newRow("more than 8 GiB unpacked")
            << QStringLiteral("a.apkm")
            << QList<ZipEntry>{{QStringLiteral("base.apk"), base},
                               {QStringLiteral("huge.apk"), other, false, false, qint64(9) << 30}}
            << QStringList() << QString() << QStringLiteral("展開すると8GBを超えるバンドルはインストールできません。");
        QTest::newRow("an xapk manifest naming a folder of its own")
            << QStringLiteral("a.xapk")
            << QList<ZipEntry>{{QStringLiteral("manifest.json"),
                                R"({"package_name": "../../x", "expansions": [{"file": "main.obb"}]})"},
                               {QStringLiteral("base.apk"), base},
                               {QStringLiteral("main.obb"), other}}
            << QStringList() << QString() << QStringLiteral("XAPKのmanifest.jsonが正しくないため、インストールできません。");
    }

    // Each kind installs exactly its APKs, one argument each, unpacked under plain ASCII names without blanks into a
    // private folder of the temporary folder (and an XAPK's OBB goes to its package's OBB folder); each bad one is
    // refused with its box before adb runs. The temporary folder holds nothing afterwards, nor beside it, in every row.
    void bundles()
    {
        QFETCH(QString, name);
        QFETCH(QList<ZipEntry>, fixture);
        QFETCH(QStringList, apks);
        QFETCH(QString, obb);
        QFETCH(QString, refusal);
        Session session(0);
        // An absolute entry names a file in the working folder of this test.
        const QString absolute = session.dir.filePath(QStringLiteral("evil-absolute.apk"));
        for (ZipEntry &entry : fixture)
            entry.name.replace(QStringLiteral("ABSOLUTE/evil.apk"), absolute);
        const QString path = session.dir.filePath(name);
        if (fixture.isEmpty())
            session.make(name, "PK not really");
        else
            QVERIFY(zipfixture::write(path, fixture));
        QStringList leftatbox{QStringLiteral("<not asked>")};
        session.dialogs.choose(path);
        session.dialogs.dismiss([&](const Request &) { leftatbox = session.leftintemp(); });
        feature::installapp();
        QVERIFY(session.ended());

        QCOMPARE(leftatbox, QStringList());
        QCOMPARE(session.leftintemp(), QStringList());
        QVERIFY(!QFile::exists(absolute));
        QVERIFY(!QFile::exists(QDir(session.temp.path()).filePath(QStringLiteral("../evil.apk"))));
        QVERIFY(!QFile::exists(session.dir.filePath(QStringLiteral("evil.apk"))));
        QList<Call> calls = session.fakes.calls();
        // An OBB push that outlasts its first second (Wine starts programs slowly) is looked at on the phone.
        calls.removeIf([](const Call &call) {
            return call.args.size() > 3 && call.args[2] == QLatin1String("shell") && call.args[3] == QLatin1String("stat");
        });
        if (!refusal.isEmpty()) {
            QCOMPARE(session.dialogs.log().last(), QStringLiteral("error:") + refusal);
            QVERIFY(calls.isEmpty());
            QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("インストール失敗\n")}));
            return;
        }
        QCOMPARE(session.dialogs.log().last(), installed);
        QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("インストール成功\n")}));
        QCOMPARE(calls.size(), obb.isEmpty() ? 1 : 2);
        const QStringList args = calls.first().args;
        QCOMPARE(args.mid(0, 3), QStringList({QStringLiteral("-s"), serial, QStringLiteral("install-multiple")}));
        QCOMPARE(args.size(), 3 + apks.size());
        static const QRegularExpression plain(QStringLiteral("^\\d\\d-[A-Za-z0-9._-]+\\.apk$"));
        const QString folder = QFileInfo(args[3]).absolutePath();
        QVERIFY2(QFileInfo(folder).fileName().startsWith(QLatin1String("tarvex-bundle-")), qPrintable(folder));
        QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(session.temp.path()).absoluteFilePath());
        for (qsizetype i = 0; i < apks.size(); ++i) {
            const QString unpacked = QFileInfo(args[3 + i]).fileName();
            QVERIFY2(plain.match(unpacked).hasMatch(), qPrintable(unpacked));
            const auto entry = std::find_if(fixture.begin(), fixture.end(),
                                            [&](const ZipEntry &e) { return e.name == apks[i]; });
            QCOMPARE(readall(session.fakes.deviceFile(QStringLiteral("/installed/") + unpacked)), entry->data);
        }
        if (!obb.isEmpty()) {
            const QString remote = QStringLiteral("/sdcard/Android/obb/com.example.game/main.3.com.example.game.obb");
            QCOMPARE(calls[1].args.mid(0, 3), QStringList({QStringLiteral("-s"), serial, QStringLiteral("push")}));
            QCOMPARE(calls[1].args.last(), remote);
            QCOMPARE(readall(session.fakes.deviceFile(remote)), fixture.last().data);
        }
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_GUILESS_MAIN(TestLongTransfers)
#include "TestLongTransfers.moc"
