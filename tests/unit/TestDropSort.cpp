// Which operation a dropped file runs, and how a drop's addresses are sorted into files and refusals.
#include "operations/drop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvex;
using operations::DroppedFile;
using operations::Op;

// Lets Op be stored in a QVariant, which addColumn and QFETCH need for the op column.
Q_DECLARE_METATYPE(Op)

class TestDropSort : public QObject
{
    Q_OBJECT
private slots:
    // The paths are only text and no file is made for them, so the result has to come from the
    // name alone.
    void operationOfAFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Op>("op");
        QTest::newRow("apk") << QStringLiteral("/tmp/a.apk") << Op::Install;
        QTest::newRow("capitals") << QStringLiteral("/tmp/A.APK") << Op::Install;
        QTest::newRow("mixed, blanks and Japanese")
            << QStringLiteral("/tmp/写真 フォルダ/テスト アプリ.aPk") << Op::Install;
        QTest::newRow("Windows path") << QStringLiteral("C:/Users/u/a b.apk") << Op::Install;
        QTest::newRow("text") << QStringLiteral("/tmp/a.txt") << Op::Push;
        // Only the last extension counts: a.apk.txt ends in .txt and is pushed.
        QTest::newRow("apk inside the name only") << QStringLiteral("/tmp/a.apk.txt") << Op::Push;
        // App bundles are installed, in any case of their extension.
        QTest::newRow("apks bundle") << QStringLiteral("/tmp/a.apks") << Op::Install;
        QTest::newRow("xapk bundle in capitals") << QStringLiteral("/tmp/ゲーム 1.XAPK") << Op::Install;
        QTest::newRow("apkm bundle, mixed") << QStringLiteral("C:/Users/u/a.ApKm") << Op::Install;
        QTest::newRow("bundle inside the name only") << QStringLiteral("/tmp/a.xapk.zip") << Op::Push;
        // The name is apk without a dot, so comparing just the last three letters would wrongly
        // give Install.
        QTest::newRow("no extension") << QStringLiteral("/tmp/apk") << Op::Push;
    }

    void operationOfAFile()
    {
        QFETCH(QString, path);
        QFETCH(Op, op);
        QCOMPARE(operations::dropoperation(path), op);
    }

    // Files in the order dropped; a folder, a missing path and addresses of other computers refused, as the user
    // knows them.
    void sorting()
    {
        QTemporaryDir dir;
        // Makes an empty file and returns its full path. The QFile closes when the lambda returns,
        // so the file is on disk before sortdrop() looks at it.
        const auto make = [&dir](const QString &name) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            return dir.filePath(name);
        };
        const QString text = make(QStringLiteral("メモ 1.txt"));
        const QString apk = make(QStringLiteral("テスト アプリ.APK"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub 写真")));
        const QString folder = dir.filePath(QStringLiteral("sub 写真"));
        // Files and refusals are interleaved: of the six addresses the first and fourth are files,
        // and the other four are refused. This shows that both lists keep the drop's order.
        const operations::Drop drop = operations::sortdrop(
            {QUrl::fromLocalFile(text), QUrl(QStringLiteral("https://example.com/a.apk")), QUrl::fromLocalFile(folder),
             QUrl::fromLocalFile(apk), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.apk"))),
             QUrl(QStringLiteral("sftp://host/home/u/b.apk"))});
        // The operation follows dropoperation(), and the path keeps its spelling, including the
        // capitals of .APK.
        QCOMPARE(drop.files, QList<DroppedFile>({{Op::Push, text}, {Op::Install, apk}}));
        // Local paths come back with the platform's separators, other addresses as whole URLs. The
        // https and sftp ones end in .apk and are refused all the same.
        QCOMPARE(drop.refused,
                 QStringList({QStringLiteral("https://example.com/a.apk"), QDir::toNativeSeparators(folder),
                              QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone.apk"))),
                              QStringLiteral("sftp://host/home/u/b.apk")}));
    }
};

QTEST_GUILESS_MAIN(TestDropSort)
#include "TestDropSort.moc"
