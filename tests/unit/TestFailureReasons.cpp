// Why an install or a file transfer failed, read from adb's output as captured (standard error merged in), and
// the line the failure's box adds for it; adb's word that it ended another program's server, and its line.
#include "adbcommands/failures.h"
#include "operations/failurereasons.h"

#include <QTest>

#include <optional>

using namespace tarvex;
using adbcommands::FailureReason;
using Reason = std::optional<FailureReason>;
using adbcommands::ServerClash;
using Clash = std::optional<ServerClash>;
// Columns travel through QVariant, so each type used in addColumn and QFETCH is declared, the
// optional ones separately from the types they hold.
Q_DECLARE_METATYPE(FailureReason)
Q_DECLARE_METATYPE(Reason)
Q_DECLARE_METATYPE(ServerClash)
Q_DECLARE_METATYPE(Clash)

// How QCOMPARE prints a reason (found by argument-dependent lookup).
namespace tarvex::adbcommands {
// The text comes from QTest::toString, which allocates it the way QCOMPARE expects to free it. The
// brackets make an empty message visible: code -99 alone prints as [-99] []. Both values go into
// one arg() call, so a %2 inside a code is not replaced in turn.
char *toString(const std::optional<FailureReason> &reason)
{
    return QTest::toString(reason ? QStringLiteral("[%1] [%2]").arg(reason->code, reason->message)
                                  : QStringLiteral("none"));
}
// A clash without versions prints as server [] client [], which keeps it apart from none, the text
// for no clash at all.
char *toString(const std::optional<ServerClash> &clash)
{
    return QTest::toString(clash ? QStringLiteral("server [%1] client [%2]").arg(clash->server, clash->client)
                                 : QStringLiteral("none"));
}
} // namespace tarvex::adbcommands

namespace {
// Takes UTF-8 because file names in the messages are Japanese. Without a second argument the
// message is empty, as for a verdict that holds only a code.
Reason reason(const char *code, const char *message = "")
{
    return FailureReason{QString::fromUtf8(code), QString::fromUtf8(message)};
}
} // namespace

class TestFailureReasons : public QObject
{
    Q_OBJECT
private slots:
    // A verdict has the form Failure [code: message] or Failure [code] and closes its line. For
    // example, Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI] gives the code
    // INSTALL_FAILED_TEST_ONLY and the message installPackageLI. Output without such a line gives
    // an empty optional.
    void install_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<Reason>("expected");
        // clang-format off
        QTest::newRow("adb 34: streamed, CR LF, code and message")
            << QStringLiteral("Performing Streamed Install\r\nadb: failed to install /home/u/my apps/アプリ 1.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update version code 1 is older than current 2]\r\n")
            << reason("INSTALL_FAILED_VERSION_DOWNGRADE", "Downgrade detected: Update version code 1 is older than current 2");
        // Without a colon the whole bracket is the code and the message stays empty.
        QTest::newRow("adb 29: code alone on its line after the streamed install")
            << QStringLiteral("Performing Streamed Install\nFailure [INSTALL_FAILED_ALREADY_EXISTS]\n")
            << reason("INSTALL_FAILED_ALREADY_EXISTS");
        // The blank line after the verdict must not hide it, so looking at just the last line of
        // the output would not do.
        QTest::newRow("old adb: push to the device first, then pm's verdict")
            << QStringLiteral("  pkg: /data/local/tmp/app.apk\r\nFailure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\r\n\r\n")
            << reason("INSTALL_FAILED_INSUFFICIENT_STORAGE");
        QTest::newRow("message holding colons, brackets and a semicolon")
            << QStringLiteral("Performing Streamed Install\nadb: failed to install a.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package com.example signatures do not match previously installed version; ignoring!]\n")
            << reason("INSTALL_FAILED_UPDATE_INCOMPATIBLE", "Package com.example signatures do not match previously installed version; ignoring!");
        // Only the first colon splits code from message; the later ones, as well as the
        // parentheses and the # signs, stay in the message.
        QTest::newRow("message with a path and parentheses")
            << QStringLiteral("adb: failed to install a.apk: Failure [INSTALL_FAILED_OLDER_SDK: Failed parse during installPackageLI: /data/app/vmdl1.tmp/base.apk (at Binary XML file line #7): Requires newer sdk version #33 (current version is #29)]\n")
            << reason("INSTALL_FAILED_OLDER_SDK", "Failed parse during installPackageLI: /data/app/vmdl1.tmp/base.apk (at Binary XML file line #7): Requires newer sdk version #33 (current version is #29)");
        // The path itself holds Failure [x], so taking the first match would give the code x. The
        // verdict wanted is the one whose bracket closes the line.
        QTest::newRow("a file name that looks like a verdict")
            << QStringLiteral("adb: failed to install /tmp/Failure [x]: y.apk: Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI]\n")
            << reason("INSTALL_FAILED_TEST_ONLY", "installPackageLI");
        // An earlier attempt's verdict is passed over: the result is
        // INSTALL_FAILED_NO_MATCHING_ABIS, not INSTALL_FAILED_INVALID_APK.
        QTest::newRow("several lines: the last verdict")
            << QStringLiteral("Failure [INSTALL_FAILED_INVALID_APK]\nRetrying\r\nFailure [INSTALL_FAILED_NO_MATCHING_ABIS: Failed to extract native libraries, res=-113]\r\n")
            << reason("INSTALL_FAILED_NO_MATCHING_ABIS", "Failed to extract native libraries, res=-113");
        // A lone CR ends a line too. Splitting at LF alone would leave this output as one long
        // line.
        QTest::newRow("user restriction, lone CR line ends")
            << QStringLiteral("Performing Streamed Install\radb: failed to install a.apk: Failure [INSTALL_FAILED_USER_RESTRICTED: Install canceled by user]\r")
            << reason("INSTALL_FAILED_USER_RESTRICTED", "Install canceled by user");
        // Codes need not be known to be returned. Whether there is an explanation for one matters
        // only later, in reasonline().
        QTest::newRow("unknown parse failure")
            << QStringLiteral("adb: failed to install a.apk: Failure [INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/app/vmdl.tmp/base.apk]\n")
            << reason("INSTALL_PARSE_FAILED_NOT_APK", "Failed to parse /data/app/vmdl.tmp/base.apk");
        // The code is whatever stands in the brackets, even a number.
        QTest::newRow("a numeric code") << QStringLiteral("Failure [-99]\n") << reason("-99");
        QTest::newRow("success") << QStringLiteral("Performing Streamed Install\r\nSuccess\r\n") << Reason();
        QTest::newRow("nothing: adb could not run") << QString() << Reason();
        // adb's own errors about the device carry no verdict and give no reason, although the
        // install did fail.
        QTest::newRow("device gone")
            << QStringLiteral("adb: device '192.168.0.5:5555' not found\n") << Reason();
        QTest::newRow("device offline, adb 29")
            << QStringLiteral("adb: error: failed to get feature set: device offline\n") << Reason();
        // The text has colons and an exception name, but no Failure bracket to read a code from.
        QTest::newRow("an exception without a code")
            << QStringLiteral("adb: failed to install a.apk: Exception occurred while executing 'install-write':\njava.lang.IllegalStateException: closed\n")
            << Reason();
        // The bracket has to end the line; the words after it rule this one out.
        QTest::newRow("verdict not at the line's end")
            << QStringLiteral("Failure [INSTALL_FAILED_ALREADY_EXISTS] and more\n") << Reason();
        // This line does end in a bracket, so the ending alone cannot decide. In the rows that
        // give a reason, Failure starts the line or follows a colon and a blank.
        QTest::newRow("verdict in the middle of a sentence")
            << QStringLiteral("the word Failure [x] inside a line]\n") << Reason();
        // An empty code counts as no verdict, so that no reason without a code comes out.
        QTest::newRow("empty brackets") << QStringLiteral("Failure []\n") << Reason();
        // clang-format on
    }

    void install()
    {
        QFETCH(QString, output);
        QFETCH(Reason, expected);
        QCOMPARE(adbcommands::installfailure(output), expected);
    }

    // A push has no bracketed verdict. The code is the known error text that ends the line, and
    // the message is the line without "adb: error: ". Thus a line ending in "remote No space left
    // on device" gives the code "No space left on device", and the message keeps both paths.
    void push_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<Reason>("expected");
        // clang-format off
        QTest::newRow("no space on the device, CR LF")
            << QStringLiteral("adb: error: failed to copy '/home/u/写真 フォルダ/a b.txt' to '/sdcard/a b.txt': remote No space left on device\r\n")
            << reason("No space left on device", "failed to copy '/home/u/写真 フォルダ/a b.txt' to '/sdcard/a b.txt': remote No space left on device");
        QTest::newRow("the device refuses the file")
            << QStringLiteral("adb: error: failed to copy 'a.txt' to '/sdcard/a.txt': remote couldn't create file: Permission denied\n")
            << reason("Permission denied", "failed to copy 'a.txt' to '/sdcard/a.txt': remote couldn't create file: Permission denied");
        // The same code serves for a file that cannot be read on this computer and for one the
        // device refuses; only the message tells the two apart.
        QTest::newRow("the file cannot be read here")
            << QStringLiteral("adb: error: cannot stat '/root/a.txt': Permission denied\n")
            << reason("Permission denied", "cannot stat '/root/a.txt': Permission denied");
        // Progress lines come before the error and must not become part of the message.
        QTest::newRow("no such folder on the device, after progress lines")
            << QStringLiteral("[  0%] /sdcard/a.txt\r\nadb: error: failed to copy 'a.txt' to '/sdcard/a.txt': remote secure_mkdirs() failed: No such file or directory\r\n")
            << reason("No such file or directory", "failed to copy 'a.txt' to '/sdcard/a.txt': remote secure_mkdirs() failed: No such file or directory");
        QTest::newRow("read-only")
            << QStringLiteral("adb: error: failed to copy 'a.txt' to '/sdcard/a.txt': remote Read-only file system\n")
            << reason("Read-only file system", "failed to copy 'a.txt' to '/sdcard/a.txt': remote Read-only file system");
        // The prefix is optional: without it the whole line becomes the message.
        QTest::newRow("older adb without its prefix")
            << QStringLiteral("failed to copy 'a.txt' to '/sdcard/a.txt': No space left on device\n")
            << reason("No space left on device", "failed to copy 'a.txt' to '/sdcard/a.txt': No space left on device");
        // No known text ends this line, so the line without its prefix becomes the code and the
        // message stays empty. reasonline() can then show it unchanged.
        QTest::newRow("an unknown error: as adb wrote it")
            << QStringLiteral("adb: error: failed to copy 'a.txt' to '/sdcard/a.txt': remote File too large\n")
            << reason("failed to copy 'a.txt' to '/sdcard/a.txt': remote File too large");
        // Permission denied is the file's name here. Searching the whole line for known texts
        // could pick it; only the end of the line counts.
        QTest::newRow("a file name that ends like an error")
            << QStringLiteral("adb: error: cannot stat 'Permission denied': No such file or directory\n")
            << reason("No such file or directory", "cannot stat 'Permission denied': No such file or directory");
        QTest::newRow("success") << QStringLiteral("a.txt: 1 file pushed, 0 skipped. 3.1 MB/s (12 bytes in 0.001s)\n")
                                 << Reason();
        QTest::newRow("nothing: adb could not run") << QString() << Reason();
        // Has the same prefix as a failed copy, yet gives no reason: the device was not reached,
        // so nothing is said about the file.
        QTest::newRow("device gone")
            << QStringLiteral("adb: error: failed to get feature set: device '192.168.0.5:5555' not found\n") << Reason();
        QTest::newRow("device offline, adb 29") << QStringLiteral("error: device offline\n") << Reason();
        QTest::newRow("no device") << QStringLiteral("adb: error: no devices/emulators found\n") << Reason();
        // Starts with "failed to" like a copy error, but tells of a lost connection. Unknown
        // errors are passed on, as with "File too large" above, so this kind has to be told apart
        // from them.
        QTest::newRow("connection broken mid-transfer")
            << QStringLiteral("adb: error: failed to read copy response\n") << Reason();
        // clang-format on
    }

    void push()
    {
        QFETCH(QString, output);
        QFETCH(Reason, expected);
        QCOMPARE(adbcommands::pushfailure(output), expected);
    }

    // The known codes with their explanation, the rest as adb wrote them.
    void line_data()
    {
        QTest::addColumn<FailureReason>("reason");
        QTest::addColumn<QString>("line");
        // The code doubles as the row's name in the test log. A known code is followed by its
        // explanation in full-width brackets, and the message is left out.
        const auto row = [](const char *code, const char *message, const char *line) {
            QTest::newRow(code) << FailureReason{QString::fromUtf8(code), QString::fromUtf8(message)}
                                << QString::fromUtf8(line);
        };
        // clang-format off
        row("INSTALL_FAILED_VERSION_DOWNGRADE", "Downgrade detected", "原因: INSTALL_FAILED_VERSION_DOWNGRADE（端末にもっと新しいバージョンがインストールされています）");
        row("INSTALL_FAILED_UPDATE_INCOMPATIBLE", "", "原因: INSTALL_FAILED_UPDATE_INCOMPATIBLE（同じ名前で署名の違うアプリがインストールされています）");
        row("INSTALL_FAILED_INSUFFICIENT_STORAGE", "", "原因: INSTALL_FAILED_INSUFFICIENT_STORAGE（端末の空き容量が足りません）");
        row("INSTALL_FAILED_NO_MATCHING_ABIS", "x", "原因: INSTALL_FAILED_NO_MATCHING_ABIS（端末のCPUに対応していないアプリです）");
        row("INSTALL_FAILED_OLDER_SDK", "x", "原因: INSTALL_FAILED_OLDER_SDK（端末のAndroidのバージョンが古すぎます）");
        row("INSTALL_FAILED_DEPRECATED_SDK_VERSION", "x", "原因: INSTALL_FAILED_DEPRECATED_SDK_VERSION（古いAndroid向けのアプリのため、この端末には入れられません）");
        row("INSTALL_FAILED_TEST_ONLY", "x", "原因: INSTALL_FAILED_TEST_ONLY（テスト用のアプリのため、インストールできません）");
        row("INSTALL_FAILED_INVALID_APK", "", "原因: INSTALL_FAILED_INVALID_APK（APKファイルが壊れているか、正しくありません）");
        row("INSTALL_FAILED_ALREADY_EXISTS", "", "原因: INSTALL_FAILED_ALREADY_EXISTS（すでにインストールされています）");
        // The message "Install canceled by user" does not appear in the line, because the
        // explanation replaces it.
        row("INSTALL_FAILED_USER_RESTRICTED", "Install canceled by user", "原因: INSTALL_FAILED_USER_RESTRICTED（端末でインストールが許可されませんでした）");
        // From here the codes are the error texts that pushfailure() returns. They have to match
        // letter for letter, or the explanation would be lost.
        row("No space left on device", "failed to copy", "原因: No space left on device（端末の空き容量が足りません）");
        row("Permission denied", "cannot stat", "原因: Permission denied（ファイルの読み書きが許可されていません）");
        row("No such file or directory", "x", "原因: No such file or directory（ファイルか送り先のフォルダが見つかりません）");
        row("Read-only file system", "x", "原因: Read-only file system（送り先は書き込みできません）");
        // A code without an explanation is followed by a colon and its message.
        row("INSTALL_PARSE_FAILED_NOT_APK", "Failed to parse base.apk", "原因: INSTALL_PARSE_FAILED_NOT_APK: Failed to parse base.apk");
        // With neither explanation nor message, the code stands alone and no colon is left at the
        // end.
        row("-99", "", "原因: -99");
        // The reason that pushfailure() gives for an unknown error, shown as adb wrote it.
        row("failed to copy 'a.txt' to '/sdcard/a.txt': remote File too large", "", "原因: failed to copy 'a.txt' to '/sdcard/a.txt': remote File too large");
        // Codes are compared with their case: in small letters this one is unknown and gets no
        // explanation.
        row("install_failed_version_downgrade", "", "原因: install_failed_version_downgrade");
        // clang-format on
    }

    void line()
    {
        // The fetched variable hides the helper function reason() for the rest of this test.
        QFETCH(FailureReason, reason);
        QFETCH(QString, line);
        QCOMPARE(operations::reasonline(reason), line);
    }

    // adb's line when the running server is of another version, wherever it stands in what a command wrote.
    void clash_data()
    {
        // The first number in adb's line is the running server's version and the second the
        // client's, so (41) and (39) give server 41 and client 39.
        QTest::addColumn<QString>("output");
        QTest::addColumn<Clash>("expected");
        // clang-format off
        QTest::newRow("adb 39 ends a server of 41, CR LF, then starts its own")
            << QStringLiteral("adb server version (41) doesn't match this client (39); killing...\r\n* daemon started successfully\r\n")
            << Clash(ServerClash{QStringLiteral("41"), QStringLiteral("39")});
        // The direction does not matter: a server older than the client is a clash as well. The
        // error on the last line does not hide it.
        QTest::newRow("a newer adb ends an older server, before the command's own error")
            << QStringLiteral("adb server version (40) doesn't match this client (41); killing...\n* daemon started successfully\nadb: device '192.168.0.5:5555' not found\n")
            << Clash(ServerClash{QStringLiteral("40"), QStringLiteral("41")});
        // The install succeeded, but the clash is still reported; the two are read from the same
        // output independently.
        QTest::newRow("after the output of a merged command")
            << QStringLiteral("Performing Streamed Install\nadb server version (41) doesn't match this client (39); killing...\nSuccess\n")
            << Clash(ServerClash{QStringLiteral("41"), QStringLiteral("39")});
        // The result holds a ServerClash whose versions are both empty. That is not the same as
        // Clash(), which means that no clash was found.
        QTest::newRow("adb before 1.0.32 names no version")
            << QStringLiteral("adb server is out of date.  killing...\n* daemon started successfully *\n")
            << Clash(ServerClash{});
        // The line about the started daemon also follows a real clash, so it cannot serve as the
        // sign of one.
        QTest::newRow("the server started because none ran") << QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n") << Clash();
        QTest::newRow("a version line of adb's own") << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\n") << Clash();
        // Without the "killing..." at its end the line does not say that a server was ended, so it
        // does not count.
        QTest::newRow("the words without adb's ending")
            << QStringLiteral("adb server version (41) doesn't match this client (39)\n") << Clash();
        QTest::newRow("nothing: adb could not run") << QString() << Clash();
        // clang-format on
    }

    void clash()
    {
        QFETCH(QString, output);
        QFETCH(Clash, expected);
        QCOMPARE(adbcommands::serverclash(output), expected);
    }

    // Only the server's version is put into the line: 41 appears, while the client's 39 does not.
    void clashLine_data()
    {
        QTest::addColumn<ServerClash>("clash");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("version named") << ServerClash{QStringLiteral("41"), QStringLiteral("39")}
            << QStringLiteral("adbの衝突: 別のプログラムがバージョン41のadbを使っています（adbのWi-Fi接続は切断されました。そのプログラムを閉じるか、設定の「adbの場所」で同じadbを選んでください）");
        // Empty versions choose a wording without a number, so the result for an adb that names
        // none can be passed on as it is.
        QTest::newRow("no version") << ServerClash{}
            << QStringLiteral("adbの衝突: 別のプログラムが別のバージョンのadbを使っています（adbのWi-Fi接続は切断されました。そのプログラムを閉じるか、設定の「adbの場所」で同じadbを選んでください）");
        // clang-format on
    }

    void clashLine()
    {
        // Inside this test clash and line are the fetched values and hide the test functions of
        // the same names.
        QFETCH(ServerClash, clash);
        QFETCH(QString, line);
        QCOMPARE(operations::clashline(clash), line);
    }
};

// The class is declared in this source file, so moc's output is included after it to supply the
// code that Q_OBJECT declares.
QTEST_GUILESS_MAIN(TestFailureReasons)
#include "TestFailureReasons.moc"
