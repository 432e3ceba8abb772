// App bundles below the worker: the zip wrapper (what it reports of each entry, what it writes and refuses to write)
// and the choice of what a bundle installs or why it is refused; and the texts of a long command's display.
#include "ZipFixture.h"
#include "operations/bundle.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvex;
using platform::ZipArchive;
using operations::bundle::Kind;
using operations::bundle::Plan;
using operations::bundle::Refusal;

// The enums and the fixture list are columns in the data tables below, and QTest can only store
// registered metatypes there.
Q_DECLARE_METATYPE(operations::bundle::Kind)
Q_DECLARE_METATYPE(operations::bundle::Refusal)
Q_DECLARE_METATYPE(QList<ZipEntry>)

namespace {
// 1 TiB of free space, far above the 8 GiB limit tested below, so a row using it is never refused
// for lack of space. The cast comes before the shift because 1 << 40 does not fit an int.
constexpr qint64 plenty = qint64(1) << 40;

// Hidden names and folders are listed too, so a leftover temporary file or a folder made by
// mistake shows up in the comparisons. QDir sorts by name by default, which the expected lists
// rely on.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The names of the entries a plan installs, and of its OBB files with their names on the phone.
QStringList names(const QList<ZipArchive::Entry> &entries, const Plan &plan)
{
    // A plan holds indexes into the entry list it was made from, so both arguments must belong
    // together. APKs come first, then each OBB as "entry -> name on the phone".
    QStringList out;
    for (qsizetype index : plan.apks)
        out << entries[index].name;
    for (const auto &obb : plan.obbs)
        out << entries[obb.entry].name + QStringLiteral(" -> ") + obb.name;
    return out;
}

// A fixture's entries as the wrapper lists them.
QList<ZipArchive::Entry> listed(const QList<ZipEntry> &fixture, QTemporaryDir &dir)
{
    // The archive lives in the caller's folder and goes when that folder does. If it cannot be
    // written the list comes back empty, which a caller must not mistake for an empty bundle.
    const QString path = dir.filePath(QStringLiteral("b.zip"));
    if (!zipfixture::write(path, fixture))
        return {};
    return ZipArchive(path).entries();
}
} // namespace

// Most tests here build small archives from fixtures, so that flags and declared sizes no ordinary
// zip tool would write can be set directly. A fixture entry is given as name, data, encrypted,
// link and declared size, the later ones being optional.
class TestBundles : public QObject
{
    Q_OBJECT
private slots:
    // Rows for the check on names alone; no archive is opened.
    void staysinside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain") << QStringLiteral("base.apk") << true;
        QTest::newRow("folder") << QStringLiteral("splits/base-master.apk") << true;
        // Two dots step up only when they are a whole part of the path. "a..b" and "..c.apk" are
        // ordinary names and must pass.
        QTest::newRow("dots in a name") << QStringLiteral("a..b/..c.apk") << true;
        QTest::newRow("up a folder") << QStringLiteral("../evil.apk") << false;
        // Traced part by part: "splits" goes one down, the first ".." returns to the start, the
        // second leaves it. Looking only at the beginning of the name would miss this.
        QTest::newRow("up inside") << QStringLiteral("splits/../../evil.apk") << false;
        // Zip names use '/', but Windows takes a backslash as a separator too, so both have to
        // count on every platform.
        QTest::newRow("up with backslashes") << QStringLiteral("splits\\..\\..\\evil.apk") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/evil.apk") << false;
        QTest::newRow("absolute with a backslash") << QStringLiteral("\\evil.apk") << false;
        // No separator at all, yet on Windows this names a file in the current folder of drive C,
        // not one below the target folder.
        QTest::newRow("a drive") << QStringLiteral("C:evil.apk") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void staysinside()
    {
        QFETCH(QString, name);
        QFETCH(bool, inside);
        QCOMPARE(ZipArchive::staysinside(name), inside);
    }

    // What the wrapper reports of each entry: the flags a refusal rests on, and a size only declared (zip64).
    void entries()
    {
        QTemporaryDir dir;
        const QList<ZipArchive::Entry> entries =
            listed({{QStringLiteral("a.apk"), "AAAA"},
                    {QStringLiteral("secret.apk"), "xx", true},
                    {QStringLiteral("link.apk"), "/etc/passwd", false, true},
                    {QStringLiteral("dir/"), {}},
                    {QStringLiteral("../up.apk"), "u"},
                    {QStringLiteral("big.obb"), "b", false, false, qint64(9) << 30}},
                   dir);
        // Nothing is filtered out: folders, links and names leading outside are reported with
        // their flags, and the indexes stay those of the fixture. Deciding what to refuse is left
        // to the plan and to extract().
        QCOMPARE(entries.size(), 6);
        QCOMPARE(entries[0].name, QStringLiteral("a.apk"));
        QCOMPARE(entries[0].size, 4);
        QVERIFY(!entries[0].encrypted && !entries[0].link && !entries[0].directory && entries[0].inside);
        QVERIFY(entries[1].encrypted);
        // The link has its encrypted flag explicitly false in the fixture, so this also shows that
        // the two flags are read apart.
        QVERIFY(entries[2].link && !entries[2].encrypted);
        QVERIFY(entries[3].directory);
        QVERIFY(!entries[4].inside);
        // 9 GiB is 9663676416, more than the 4294967295 a 32-bit size field can hold, while the
        // entry has a single byte of data. The size must come through unclipped.
        QCOMPARE(entries[5].size, qint64(9) << 30);
    }

    void notazip()
    {
        QTemporaryDir dir;
        // An empty file, plain text, and the signature of a zip entry followed by junk, so a
        // matching start is not enough. The escape \x04 ends before 'j', as that is no hexadecimal
        // digit.
        for (const QByteArray &content : {QByteArray(), QByteArray("not a zip at all\n"), QByteArray("PK\x03\x04junk")}) {
            QFile file(dir.filePath(QStringLiteral("x.apks")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
            // Closing writes out the buffer; the archive opened next would otherwise see a file
            // that is still empty.
            file.close();
            ZipArchive zip(file.fileName());
            QVERIFY(!zip.isOpen());
            QVERIFY(zip.entries().isEmpty());
        }
        // A missing file gives the same answer as a broken one: the archive is simply not open.
        QVERIFY(!ZipArchive(dir.filePath(QStringLiteral("gone.apks"))).isOpen());
    }

    void extract_data()
    {
        QTest::addColumn<QList<ZipEntry>>("fixture");
        QTest::addColumn<QString>("name");
        // The outcome travels as an int, so the enum needs no metatype; extract() casts its result
        // the same way before comparing.
        QTest::addColumn<int>("written");
        using W = ZipArchive::Written;
        // The file gets the caller's name and not the entry's: the folder "splits" is not created
        // and the blank of "a b.apk" does not reach the disk.
        QTest::newRow("a file") << QList<ZipEntry>{{QStringLiteral("splits/a b.apk"), "payload"}}
                                << QStringLiteral("01-a_b.apk") << int(W::Ok);
        QTest::newRow("encrypted") << QList<ZipEntry>{{QStringLiteral("a.apk"), "xx", true}} << QStringLiteral("a.apk")
                                   << int(W::Refused);
        QTest::newRow("a link") << QList<ZipEntry>{{QStringLiteral("a.apk"), "/etc/passwd", false, true}}
                                << QStringLiteral("a.apk") << int(W::Refused);
        // The caller's name is harmless here, so the refusal can only come from the entry's own
        // name.
        QTest::newRow("leaving the folder") << QList<ZipEntry>{{QStringLiteral("../a.apk"), "x"}}
                                            << QStringLiteral("a.apk") << int(W::Refused);
        QTest::newRow("a folder") << QList<ZipEntry>{{QStringLiteral("d/"), {}}} << QStringLiteral("d") << int(W::Refused);
        // The name the caller gives is a plain one: no separator, no step up, no blank.
        QTest::newRow("a name with a separator") << QList<ZipEntry>{{QStringLiteral("a.apk"), "x"}}
                                                 << QStringLiteral("sub/a.apk") << int(W::Refused);
        QTest::newRow("a name stepping up") << QList<ZipEntry>{{QStringLiteral("a.apk"), "x"}}
                                            << QStringLiteral("..") << int(W::Refused);
        QTest::newRow("a name with a blank") << QList<ZipEntry>{{QStringLiteral("a.apk"), "x"}}
                                             << QStringLiteral("a b.apk") << int(W::Refused);
        // Declared larger than it is (an archive that lies): nothing is left behind.
        QTest::newRow("shorter than declared") << QList<ZipEntry>{{QStringLiteral("a.apk"), "abc", false, false, 10}}
                                               << QStringLiteral("a.apk") << int(W::Failed);
        // This entry declares 1 PiB and holds 3 bytes, so it is also shorter than declared.
        // Expecting NoSpace and not Failed means the space is judged from the declared size before
        // the data is found to be short.
        QTest::newRow("larger than the free space")
            << QList<ZipEntry>{{QStringLiteral("a.apk"), "abc", false, false, qint64(1) << 50}} << QStringLiteral("a.apk")
            << int(W::NoSpace);
    }

    // The entry is written under the caller's name only, inside the folder; a refused or failed one leaves nothing,
    // in the folder or beside it.
    void extract()
    {
        QFETCH(QList<ZipEntry>, fixture);
        QFETCH(QString, name);
        QFETCH(int, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.zip"));
        QVERIFY(zipfixture::write(path, fixture));
        // The target is a folder below the temporary one, so that a file written one step up lands
        // where the test can see it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        ZipArchive zip(path);
        QVERIFY(zip.isOpen());
        QCOMPARE(int(zip.extract(0, dir.filePath(QStringLiteral("out")), name)), written);
        const bool ok = written == int(ZipArchive::Written::Ok);
        QCOMPARE(files(dir.filePath(QStringLiteral("out"))), ok ? QStringList{name} : QStringList());
        // Only the archive and the target folder may be here, whatever the outcome. For the entry
        // "../a.apk" a stray a.apk would show up in this list.
        QCOMPARE(files(dir.path()), QStringList({QStringLiteral("b.zip"), QStringLiteral("out")}));
        if (ok) {
            QFile out(dir.filePath(QStringLiteral("out/") + name));
            QVERIFY(out.open(QIODevice::ReadOnly));
            QCOMPARE(out.readAll(), fixture[0].data);
        }
    }

    // A damaged entry (its check sum no longer matches), a file already there, and a stop: nothing is left behind,
    // and the file that was there stays as it was.
    void extractLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.zip"));
        QByteArray bytes = zipfixture::bytes({{QStringLiteral("a.apk"), QByteArray(300 * 1024, 'a')}});
        // The fixed part of an entry's header is 30 bytes and the name "a.apk" takes 5, so without
        // an extra field the data begins at 35 and byte 40 is its sixth.
        bytes[40] = 'b'; // in the data of the one entry
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
        damaged.close();
        // A wrong check sum can be known only after the whole entry was read, so by then data may
        // be on disk and has to be removed again.
        QCOMPARE(ZipArchive(path).extract(0, dir.path(), QStringLiteral("x.apk")), ZipArchive::Written::Failed);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.apk"))));

        // Replaces the damaged archive with an intact one, large enough for the progress callback
        // to be asked more than once.
        QVERIFY(zipfixture::write(path, {{QStringLiteral("a.apk"), QByteArray(600 * 1024, 'a')}}));
        ZipArchive zip(path);
        int asked = 0;
        // The callback decides whether to go on: the first call gives 1 < 2 and continues, the
        // second gives 2 < 2 and stops.
        QCOMPARE(zip.extract(0, dir.path(), QStringLiteral("x.apk"), [&](qint64) { return ++asked < 2; }),
                 ZipArchive::Written::Stopped);
        // Once the callback has said no it must not be asked again.
        QCOMPARE(asked, 2);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.apk"))));

        QFile there(dir.filePath(QStringLiteral("x.apk")));
        QVERIFY(there.open(QIODevice::WriteOnly));
        there.write("mine");
        there.close();
        // The existing file makes this fail, and the clean-up after a failure must not touch it:
        // only a file that extract() made itself may be deleted. The archive object is the one
        // stopped before, so it has to stay usable after a stop.
        QCOMPARE(zip.extract(0, dir.path(), QStringLiteral("x.apk")), ZipArchive::Written::Failed);
        QVERIFY(there.open(QIODevice::ReadOnly));
        QCOMPARE(there.readAll(), QByteArray("mine"));
    }

    void read()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.zip"));
        QVERIFY(zipfixture::write(path, {{QStringLiteral("manifest.json"), "{}"},
                                         {QStringLiteral("big"), QByteArray(100, 'x')},
                                         {QStringLiteral("lies"), "abc", false, false, 10}}));
        ZipArchive zip(path);
        QCOMPARE(zip.read(0, 10), std::optional<QByteArray>("{}"));
        // The second argument is the most the caller accepts. 100 bytes against 99 give no value
        // at all, not the first 99 bytes, as a cut manifest would be misread.
        QCOMPARE(zip.read(1, 99), std::nullopt);
        // Declared as 10 bytes but holding 3: within the limit, yet the short data is not handed
        // out.
        QCOMPARE(zip.read(2, 99), std::nullopt);
        // The archive has entries 0 to 2, so 3 is one past the end and gives no value.
        QCOMPARE(zip.read(3, 99), std::nullopt);
    }

    void plans_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<ZipEntry>>("fixture");
        QTest::addColumn<QByteArray>("manifest"); // empty: none
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("package");
        // The planner is given the listed entries and not their data, so any bytes will do as an
        // APK.
        const QByteArray apk = "apk";
        // Standalones are complete APKs for one kind of device and would clash with the splits, so
        // they are left out when splits exist. The chosen ones keep the archive's order, and
        // ".APK" counts like ".apk".
        QTest::newRow("apks: the splits, not the standalones")
            << Kind::Apks
            << QList<ZipEntry>{{QStringLiteral("toc.pb"), "t"},
                               {QStringLiteral("standalones/standalone-arm64_v8a.apk"), apk},
                               {QStringLiteral("splits/base-master.apk"), apk},
                               {QStringLiteral("splits/base-arm64_v8a.apk"), apk},
                               {QStringLiteral("splits/base-ja.APK"), apk}}
            << QByteArray()
            << QStringList{QStringLiteral("splits/base-master.apk"), QStringLiteral("splits/base-arm64_v8a.apk"),
                           QStringLiteral("splits/base-ja.APK")}
            << QString();
        QTest::newRow("apks without splits: its universal APK")
            << Kind::Apks << QList<ZipEntry>{{QStringLiteral("toc.pb"), "t"}, {QStringLiteral("universal.apk"), apk}}
            << QByteArray() << QStringList{QStringLiteral("universal.apk")} << QString();
        // The manifest and the icon are passed over. The OBB is found through the manifest and
        // keeps only the last part of its path as its name on the phone. The line breaks inside
        // the raw string fall between JSON tokens, where they are allowed.
        QTest::newRow("xapk: its APKs and the OBB its manifest names")
            << Kind::Xapk
            << QList<ZipEntry>{{QStringLiteral("manifest.json"), "m"},
                               {QStringLiteral("com.example.game.apk"), apk},
                               {QStringLiteral("config.arm64_v8a.apk"), apk},
                               {QStringLiteral("Android/obb/com.example.game/main.7.com.example.game.obb"), "obb"},
                               {QStringLiteral("icon.png"), "p"}}
            << QByteArray(R"({"package_name": "com.example.game", "expansions": [{"file":
                   "Android/obb/com.example.game/main.7.com.example.game.obb", "install_location": "EXTERNAL_STORAGE",
                   "install_path": "Android/obb/com.example.game/main.7.com.example.game.obb"}]})")
            << QStringList{QStringLiteral("com.example.game.apk"), QStringLiteral("config.arm64_v8a.apk"),
                           QStringLiteral("Android/obb/com.example.game/main.7.com.example.game.obb -> "
                                          "main.7.com.example.game.obb")}
            << QStringLiteral("com.example.game");
        // A missing manifest is no reason to refuse; the package name just stays empty. A manifest
        // that is there but unreadable is refused, as the rows of refusals_data() show.
        QTest::newRow("xapk without expansions or manifest: its APKs")
            << Kind::Xapk << QList<ZipEntry>{{QStringLiteral("a.apk"), apk}} << QByteArray()
            << QStringList{QStringLiteral("a.apk")} << QString();
        QTest::newRow("apkm: its APKs")
            << Kind::Apkm
            << QList<ZipEntry>{{QStringLiteral("info.json"), "{}"}, {QStringLiteral("base.apk"), apk},
                               {QStringLiteral("split_config.ja.apk"), apk}}
            << QByteArray() << QStringList{QStringLiteral("base.apk"), QStringLiteral("split_config.ja.apk")}
            << QString();
    }
    void plans()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<ZipEntry>, fixture);
        QFETCH(QByteArray, manifest);
        QFETCH(QStringList, installed);
        QFETCH(QString, package);
        QTemporaryDir dir;
        const QList<ZipArchive::Entry> entries = listed(fixture, dir);
        // An empty column stands for an archive without a manifest, so it is passed as no value
        // and not as an empty text, which would be invalid JSON.
        const auto planned = operations::bundle::plan(
            kind, entries, manifest.isEmpty() ? std::nullopt : std::optional<QByteArray>(manifest), plenty);
        // Has to come before std::get: a failed QVERIFY leaves the test function, where std::get
        // on a refusal would throw.
        QVERIFY(std::holds_alternative<Plan>(planned));
        QCOMPARE(names(entries, std::get<Plan>(planned)), installed);
        QCOMPARE(std::get<Plan>(planned).package, package);
    }

    void refusals_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<ZipEntry>>("fixture");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<qint64>("freespace");
        QTest::addColumn<Refusal>("refusal");
        // A sound APK of 3 bytes. Rows that include it cannot be refused for having no APK, so the
        // other entry or the manifest is what decides.
        const ZipEntry base{QStringLiteral("base.apk"), "apk"};
        QTest::newRow("no APK") << Kind::Apkm << QList<ZipEntry>{{QStringLiteral("info.json"), "{}"}} << QByteArray()
                                << plenty << Refusal::NoApk;
        // The name ends in ".apk/", which makes it a folder; it must not count as an APK.
        QTest::newRow("an APK folder only") << Kind::Apks << QList<ZipEntry>{{QStringLiteral("splits/x.apk/"), {}}}
                                            << QByteArray() << plenty << Refusal::NoApk;
        // One encrypted APK refuses the whole bundle; installing the remaining part would give an
        // incomplete app.
        QTest::newRow("encrypted") << Kind::Apkm
                                   << QList<ZipEntry>{base, {QStringLiteral("split.apk"), "x", true}} << QByteArray()
                                   << plenty << Refusal::Encrypted;
        // evil.sh would never be installed, but a single entry leading outside is enough to refuse
        // the archive.
        QTest::newRow("a path up, in an entry not installed")
            << Kind::Apkm << QList<ZipEntry>{base, {QStringLiteral("../../evil.sh"), "x"}} << QByteArray() << plenty
            << Refusal::Outside;
        QTest::newRow("an absolute path") << Kind::Apkm << QList<ZipEntry>{base, {QStringLiteral("/tmp/evil.apk"), "x"}}
                                          << QByteArray() << plenty << Refusal::Outside;
        // The link's own name is inside, but its target need not be, so it is refused for the same
        // reason as a path leading out.
        QTest::newRow("a link") << Kind::Apkm << QList<ZipEntry>{base, {QStringLiteral("l.apk"), "/etc", false, true}}
                                << QByteArray() << plenty << Refusal::Outside;
        // The limit is on the sum: 3 bytes of base.apk and 8 GiB less 2 make 8 GiB and 1 byte. The
        // large entry alone would still pass.
        QTest::newRow("more than 8 GiB")
            << Kind::Apkm
            << QList<ZipEntry>{base, {QStringLiteral("huge.apk"), "x", false, false, (qint64(8) << 30) - 2}}
            << QByteArray() << plenty << Refusal::TooLarge;
        // 3 and 3 bytes make 6, one more than the 5 that are free, though each APK would fit
        // alone.
        QTest::newRow("more than the free space")
            << Kind::Apkm << QList<ZipEntry>{base, {QStringLiteral("b.apk"), "xyz"}} << QByteArray() << qint64(5)
            << Refusal::NoSpace;
        const ZipEntry obb{QStringLiteral("main.obb"), "o"};
        QTest::newRow("xapk: not JSON") << Kind::Xapk << QList<ZipEntry>{base, obb} << QByteArray("{") << plenty
                                        << Refusal::Manifest;
        // The OBB it names exists, so the package name is the only thing wrong here.
        QTest::newRow("xapk: a package name that is a path")
            << Kind::Xapk << QList<ZipEntry>{base, obb}
            << QByteArray(R"({"package_name": "../../x", "expansions": [{"file": "main.obb"}]})") << plenty
            << Refusal::Manifest;
        // An OBB the manifest promises but the archive lacks is not skipped quietly, since the app
        // would then be installed without its data.
        QTest::newRow("xapk: an OBB that is not there")
            << Kind::Xapk << QList<ZipEntry>{base}
            << QByteArray(R"({"package_name": "a.b", "expansions": [{"file": "main.obb"}]})") << plenty
            << Refusal::Manifest;
        // The entry "main.obb" has a plain name; the blank comes from install_path, whose last
        // part "m a.obb" would be the name on the phone.
        QTest::newRow("xapk: an OBB name with a blank")
            << Kind::Xapk << QList<ZipEntry>{base, obb}
            << QByteArray(R"({"package_name": "a.b", "expansions": [{"file": "main.obb", "install_path": "x/m a.obb"}]})")
            << plenty << Refusal::Manifest;
        // OBB files count towards the 8 GiB as well: the APK here is tiny and the OBB declares 9
        // GiB.
        QTest::newRow("xapk: an OBB past the limit")
            << Kind::Xapk << QList<ZipEntry>{base, {QStringLiteral("main.obb"), "o", false, false, qint64(9) << 30}}
            << QByteArray(R"({"package_name": "a.b", "expansions": [{"file": "main.obb"}]})") << plenty
            << Refusal::TooLarge;
    }
    void refusals()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<ZipEntry>, fixture);
        QFETCH(QByteArray, manifest);
        QFETCH(qint64, freespace);
        QFETCH(Refusal, refusal);
        QTemporaryDir dir;
        const QList<ZipArchive::Entry> entries = listed(fixture, dir);
        // Guards against a fixture that could not be written: listed() would return nothing, the
        // plan would answer NoApk, and the rows expecting just that would pass without testing
        // anything.
        QCOMPARE(entries.size(), fixture.size());
        const auto planned = operations::bundle::plan(
            kind, entries, manifest.isEmpty() ? std::nullopt : std::optional<QByteArray>(manifest), freespace);
        QVERIFY(std::holds_alternative<Refusal>(planned));
        QCOMPARE(std::get<Refusal>(planned), refusal);
    }

    void kinds()
    {
        using operations::bundle::kindof;
        // The kind comes from the file name alone, case aside; none of these files exist.
        QCOMPARE(kindof(QStringLiteral("/a/b c.apks")), Kind::Apks);
        QCOMPARE(kindof(QStringLiteral("G.XAPK")), Kind::Xapk);
        QCOMPARE(kindof(QStringLiteral("C:\\x\\y.ApKm")), Kind::Apkm);
        QCOMPARE(kindof(QStringLiteral("a.apk")), std::nullopt);
        // A suffix needs its dot: a file simply called "apks" is no bundle. In the next line only
        // the last suffix counts, which is "txt".
        QCOMPARE(kindof(QStringLiteral("apks")), std::nullopt);
        QCOMPARE(kindof(QStringLiteral("a.apks.txt")), std::nullopt);
    }

    // What the display writes.
    void texts()
    {
        QCOMPARE(operations::sizetext(850 * 1024), QStringLiteral("850 KB"));
        // Megabytes show one decimal and gigabytes two, both counted in steps of 1024.
        QCOMPARE(operations::sizetext(qint64(12.34 * 1024 * 1024)), QStringLiteral("12.3 MB"));
        QCOMPARE(operations::sizetext(qint64(1.25 * 1024 * 1024 * 1024)), QStringLiteral("1.25 GB"));
        // 12.3 of 27 is 45.6 percent and shows as 45, so the percentage is cut and not rounded;
        // 100% cannot appear before everything is sent.
        QCOMPARE(operations::pushtext(qint64(12.3 * 1024 * 1024), 27 * 1024 * 1024),
                 QStringLiteral("45% (12.3 MB / 27.0 MB)"));
        // Nothing to send counts as done, which also avoids dividing by zero.
        QCOMPARE(operations::pushtext(0, 0), QStringLiteral("100% (0 KB / 0 KB)"));
        // 30 of 20 would be 150 percent and is held at 100. Both sizes are below one kilobyte and
        // show as 0 KB.
        QCOMPARE(operations::pushtext(30, 20), QStringLiteral("100% (0 KB / 0 KB)"));
        // The time is in milliseconds: 65999 are 65 whole seconds, so 1:05 and not 1:06, with the
        // seconds padded to two digits.
        QCOMPARE(operations::installtext(27 * 1024 * 1024, 65 * 1000 + 999), QStringLiteral("27.0 MB  経過 1:05"));
        QCOMPARE(operations::unpackingtext(1, 4), QStringLiteral("展開中 25%"));
    }
};

QTEST_GUILESS_MAIN(TestBundles)
#include "TestBundles.moc"
