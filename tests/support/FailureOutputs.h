/*
 * Pairs raw adb output with the Japanese text expected for it, in one table that data-driven tests
 * walk by index. An entry gives the kind of command, its exit code and both output streams, then
 * the expected line and verdict. A test's data function calls failureoutputrows() to get one data
 * row per entry; the fetched index then leads back to the same entry through failureoutputs().
 * Both functions rely on the table staying unchanged during the run.
 */
#pragma once

// adb's output of failed installs and transfers, as captured (what it writes to standard error apart), and the
// line each adds under the box's text (a failure's reason, and on any outcome adb's word that it ended another
// program's server): the same table for both front-ends.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

// The name labels the case, the next four fields describe the command and what it gave, and the
// last two what is expected. The rows fill the fields by position, so a new field belongs at the
// end with a default, or the rows have to change with it.
struct FailureOutput
{
    const char *name;
    bool install; // else a transfer
    // Not the verdict by itself: the adb 29 row has status 0 and still counts as failed, because
    // its standard output holds a Failure line.
    int exitCode;
    // Raw bytes with the line ends as they came, so both LF and CR LF occur among the rows.
    QByteArray out;
    QByteArray err;
    // A known reason keeps its code and gets an explanation in brackets, without adb's detail:
    // "INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: ..." shrinks to the code. An unknown
    // one keeps adb's wording, minus the "adb: error: " prefix or the "Failure [...]" around it,
    // and minus the line end. When a server was ended too, the reason comes first and a newline
    // parts the two.
    QString line;    // empty: the box as it is
    // Failing rows leave it out. A successful row has to write the line as well, even as {}, to
    // reach this field by position.
    bool ok = false; // what adb wrote to standard error does not change the verdict
};

// The line for adb 39 having ended a server of version 41, as a box shows it.
inline const QString clashline41 =
    QStringLiteral("adbの衝突: "
                   "別のプログラムがバージョン41のadbを使っています（adbのWi-"
                   "Fi接続は切断されました。そのプログラムを閉じるか、設定の「adbの場所」で同じadbを選んでください）");

// clang-format off
inline const QList<FailureOutput> &failureoutputs()
{
    // Built on the first call and constant afterwards, so an index or reference taken from it
    // stays valid for the rest of the run.
    static const QList<FailureOutput> rows = {
        {"install: adb 34, the reason on standard error", true, 1, "Performing Streamed Install\r\n",
         "adb: failed to install /tmp/my apps/アプリ 1.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update version code 1 is older than current 2]\r\n",
         QStringLiteral("原因: INSTALL_FAILED_VERSION_DOWNGRADE（端末にもっと新しいバージョンがインストールされています）")},
        {"install: adb 29, the verdict on standard output with status 0", true, 0,
         "Performing Streamed Install\nFailure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package com.example signatures do not match previously installed version; ignoring!]\n", "",
         QStringLiteral("原因: INSTALL_FAILED_UPDATE_INCOMPATIBLE（同じ名前で署名の違うアプリがインストールされています）")},
        {"install: storage", true, 1, "", "adb: failed to install a.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n",
         QStringLiteral("原因: INSTALL_FAILED_INSUFFICIENT_STORAGE（端末の空き容量が足りません）")},
        {"install: an unknown code as adb wrote it", true, 1, "Performing Streamed Install\r\n",
         "adb: failed to install a.apk: Failure [INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/app/vmdl.tmp/base.apk]\r\n",
         QStringLiteral("原因: INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/app/vmdl.tmp/base.apk")},
        {"install: the device is gone", true, 1, "", "adb: device '192.168.0.5:5555' not found\n", {}},
        {"install: nothing said", true, 1, "", "", {}},
        {"push: no space", false, 1, "",
         "adb: error: failed to copy '/tmp/写真 フォルダ/a b.txt' to '/sdcard/a b.txt': remote No space left on device\n",
         QStringLiteral("原因: No space left on device（端末の空き容量が足りません）")},
        {"push: permission denied, CR LF", false, 1, "[  0%] /sdcard/a b.txt\r\n",
         "adb: error: failed to copy 'a b.txt' to '/sdcard/a b.txt': remote couldn't create file: Permission denied\r\n",
         QStringLiteral("原因: Permission denied（ファイルの読み書きが許可されていません）")},
        {"push: no such folder", false, 1, "",
         "adb: error: failed to copy 'a b.txt' to '/sdcard/a b.txt': remote secure_mkdirs() failed: No such file or directory\n",
         QStringLiteral("原因: No such file or directory（ファイルか送り先のフォルダが見つかりません）")},
        {"push: an unknown error as adb wrote it", false, 1, "",
         "adb: error: failed to copy 'a b.txt' to '/sdcard/a b.txt': remote File too large\n",
         QStringLiteral("原因: failed to copy 'a b.txt' to '/sdcard/a b.txt': remote File too large")},
        {"push: an unknown error quoting a Japanese file name (adb writes UTF-8)", false, 1, "",
         "adb: error: failed to copy '/tmp/写真 フォルダ/a b.txt' to '/sdcard/a b.txt': remote File too large\n",
         QStringLiteral("原因: failed to copy '/tmp/写真 フォルダ/a b.txt' to '/sdcard/a b.txt': remote File too large")},
        {"install: an unknown code quoting a Japanese file name", true, 1, "Performing Streamed Install\r\n",
         "adb: failed to install /tmp/アプリ.apk: Failure [INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/local/tmp/アプリ.apk]\r\n",
         QStringLiteral("原因: INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/local/tmp/アプリ.apk")},
        {"push: the device is gone", false, 1, "", "adb: error: failed to get feature set: device '192.168.0.5:5555' not found\n", {}},
        {"install: status 0, adb's server started on standard error", true, 0, "Performing Streamed Install\nSuccess\n",
         "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n", {}, true},
        {"push: status 0 whatever standard error says", false, 0, "a b.txt: 1 file pushed, 0 skipped.\n",
         "Failure [x]\nadb: error: failed to copy 'x' to 'y': remote No space left on device\n", {}, true},
        {"install: status 0 after ending another program's adb server", true, 0, "Performing Streamed Install\r\nSuccess\r\n",
         "adb server version (41) doesn't match this client (39); killing...\r\n* daemon started successfully\r\n",
         clashline41, true},
        {"push: the reason, and before it another program's adb server ended", false, 1, "",
         "adb server version (41) doesn't match this client (39); killing...\n* daemon started successfully\n"
         "adb: error: failed to get feature set: device '192.168.0.5:5555' not found\n",
         clashline41},
        {"install: the reason, and another program's adb server ended", true, 1, "",
         "adb server version (41) doesn't match this client (39); killing...\n* daemon started successfully\n"
         "adb: failed to install a.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n",
         QStringLiteral("原因: INSTALL_FAILED_INSUFFICIENT_STORAGE（端末の空き容量が足りません）\n") + clashline41},
    };
    return rows;
}
// clang-format on

// A data table of one row per output, named as it is, holding its place in failureoutputs() as "row".
inline void failureoutputrows()
{
    // The column must exist before the first newRow(), and its type must match the streamed value,
    // hence the cast of the qsizetype index to int.
    QTest::addColumn<int>("row");
    // The first entry, "install: adb 34, the reason on standard error", thus becomes a data row of
    // that name holding 0.
    for (qsizetype i = 0; i < failureoutputs().size(); ++i)
        QTest::newRow(failureoutputs().at(i).name) << int(i);
}
