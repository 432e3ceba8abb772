/*
 * Checks the adb and fastboot command lines that the adbcommands builders produce, and the
 * functions that judge or parse what those programs print. No adb, fastboot or phone takes part: a
 * Command is compared as a value, and the outputs are literals passed straight to the function
 * under test. The one process started is /bin/sh, which stands in for the device's shell to show
 * that quoted package names survive a second parsing. Builder and verdict meet in succeeded(),
 * which takes the Command together with a hand-filled CommandResult, since the failure markers
 * belong to the command and not to its result.
 */
#include "adbcommands/adbcommands.h"

#include <QProcess>
#include <QTest>

using namespace tarvex;
using platform::Command;
using platform::Encoding;

// Qt Test calls the private slots in declaration order. A slot named x_data() fills the table for
// x(), which then runs once for each row, so the two names must stay in step. No slot leaves state
// behind in the object, so a case can be run alone.
class TestAdbCommands : public QObject
{
    Q_OBJECT
private slots:
    void connectionCommands()
    {
        // The blanks around the address must survive: the builder passes on what was typed,
        // without trimming. The devicelisted() rows rely on the same rule when they compare
        // addresses.
        QCOMPARE(adbcommands::connect(QStringLiteral(" 192.168.0.5 ")),
                 (Command{QStringLiteral("adb"), {QStringLiteral("connect"), QStringLiteral(" 192.168.0.5 ")},
                          Encoding::Utf8}));
        QCOMPARE(adbcommands::devices(), (Command{QStringLiteral("adb"), {QStringLiteral("devices")}, Encoding::Utf8}));
        // The encoding is part of the expectation and differs between neighbours: connect and
        // devices are read as UTF-8, disconnect as Shift-JIS.
        QCOMPARE(adbcommands::disconnect(),
                 (Command{QStringLiteral("adb"), {QStringLiteral("disconnect")}, Encoding::ShiftJis}));
    }

    // One row for each command line, with program, arguments and encoding spelled out by hand, so
    // that a change in a builder shows up as a difference from a literal.
    void builders_data()
    {
        // Column names and types must match the QFETCH lines of builders(), which looks the values
        // up by name at run time. Command and Encoding have to be known to Qt's metatype system
        // for this.
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Encoding>("encoding");
        const QString adb = QStringLiteral("adb"), fb = QStringLiteral("fastboot");
        // Blanks and non-ASCII letters in one path: it must stay a single list element, with no
        // quotes added, because the program receives its arguments as a list and no local shell
        // splits them.
        const QString path = QStringLiteral("/home/ユーザー/my apps/a b.apk");
        const QString pkg = QStringLiteral("com.example app");
        // Splits at each single blank, so it fits only argument lists whose elements hold none; a
        // double blank would give an empty argument. "reboot -p" becomes {"reboot", "-p"}. Rows
        // whose path or name contains a blank append it separately or spell out the list.
        auto words = [](const char *line) { return QString::fromUtf8(line).split(QLatin1Char(' ')); };
        QTest::newRow("adb version") << adbcommands::version() << adb << words("version") << Encoding::ShiftJis;
        QTest::newRow("install") << adbcommands::install(path) << adb << QStringList{QStringLiteral("install"), path}
                                 << Encoding::ShiftJis;
        QTest::newRow("push") << adbcommands::push(path) << adb
                              << QStringList{QStringLiteral("push"), path, QStringLiteral("/sdcard/")} << Encoding::Utf8;
        // The order of the APKs is kept and each path is its own argument: two paths give three
        // arguments, counting "install-multiple".
        QTest::newRow("install-multiple: one argument an APK")
            << adbcommands::installmultiple({QStringLiteral("/tmp/b/01-base.apk"), QStringLiteral("/tmp/b/02-x.apk")})
            << adb << words("install-multiple /tmp/b/01-base.apk /tmp/b/02-x.apk") << Encoding::ShiftJis;
        // Here the caller names the full target file, unlike push(), whose target is the fixed
        // folder /sdcard/. The target is not quoted although it holds a blank, as "push" is not
        // run through the device's shell.
        QTest::newRow("push to a file path") << adbcommands::pushto(path, QStringLiteral("/sdcard/Android/obb/a b/m.obb"))
                                             << adb
                                             << QStringList{QStringLiteral("push"), path,
                                                            QStringLiteral("/sdcard/Android/obb/a b/m.obb")}
                                             << Encoding::Utf8;
        // The path reaches the device's shell as one word, whatever it holds.
        QTest::newRow("size on the device")
            << adbcommands::remotesize(QStringLiteral("/sdcard/it's a b.txt")) << adb
            << (words("shell stat -c %s") << QStringLiteral("'/sdcard/it'\\''s a b.txt'")) << Encoding::Utf8;
        // Inside single quotes the shell leaves $( ) alone, so the text remains part of the file
        // name. Without the quotes the device would run reboot and also split the name at the
        // blank.
        QTest::newRow("removal on the device")
            << adbcommands::removeremote(QStringLiteral("/sdcard/$(reboot) a.txt")) << adb
            << (words("shell rm -f") << QStringLiteral("'/sdcard/$(reboot) a.txt'")) << Encoding::Utf8;
        // The single quotes belong to the argument. The device's shell strips them and hands on
        // name="install_non_market_apps" with its double quotes intact; without the outer pair it
        // would remove the double quotes instead, and the condition would no longer compare with a
        // string.
        QTest::newRow("unknown sources")
            << adbcommands::nonmarket() << adb
            << QStringList{QStringLiteral("shell"), QStringLiteral("content"), QStringLiteral("update"),
                           QStringLiteral("--uri"), QStringLiteral("content://settings/secure"),
                           QStringLiteral("--where"), QStringLiteral("'name=\"install_non_market_apps\"'"),
                           QStringLiteral("--bind"), QStringLiteral("value:i:1")}
            << Encoding::Utf8;
        QTest::newRow("open settings")
            << adbcommands::opensettings() << adb
            << words("shell am start -a android.intent.action.MAIN -n com.android.settings/.Settings")
            << Encoding::ShiftJis;
        // The package name goes out bare here but quoted in the two rows below: "adb uninstall"
        // takes it as an argument of its own, whereas "adb shell pm" passes through the device's
        // shell. Quotes here would be an addition to the expected argument.
        QTest::newRow("uninstall") << adbcommands::uninstall(pkg) << adb
                                   << QStringList{QStringLiteral("uninstall"), pkg} << Encoding::Undecoded;
        // The quotes are expected in the last argument itself, not just around it in the source.
        // They are what keeps "com.example app" one word once adb has joined the line with blanks.
        QTest::newRow("force uninstall") << adbcommands::forceuninstall(pkg) << adb
                                         << (words("shell pm uninstall -k --user 0") << QStringLiteral("'com.example app'"))
                                         << Encoding::ShiftJis;
        QTest::newRow("disable") << adbcommands::disableuser(pkg) << adb
                                 << (words("shell pm disable-user --user 0") << QStringLiteral("'com.example app'"))
                                 << Encoding::ShiftJis;
        using R = adbcommands::Reboot;
        QTest::newRow("shutdown") << adbcommands::reboot(R::Shutdown) << adb << words("reboot -p") << Encoding::ShiftJis;
        QTest::newRow("reboot") << adbcommands::reboot(R::Normal) << adb << words("reboot") << Encoding::ShiftJis;
        QTest::newRow("bootloader") << adbcommands::reboot(R::Bootloader) << adb << words("reboot bootloader")
                                    << Encoding::ShiftJis;
        QTest::newRow("recovery") << adbcommands::reboot(R::Recovery) << adb << words("reboot recovery")
                                  << Encoding::ShiftJis;
        using K = adbcommands::Key;
        QTest::newRow("back") << adbcommands::keyevent(K::Back) << adb << words("shell input keyevent 4")
                              << Encoding::ShiftJis;
        QTest::newRow("home") << adbcommands::keyevent(K::Home) << adb << words("shell input keyevent 3")
                              << Encoding::ShiftJis;
        // This key and the power key are sent by name, back and home by number; the rows pin the
        // exact spelling of both forms.
        QTest::newRow("app switch") << adbcommands::keyevent(K::AppSwitch) << adb
                                    << words("shell input keyevent KEYCODE_APP_SWITCH") << Encoding::ShiftJis;
        QTest::newRow("power key") << adbcommands::keyevent(K::Power) << adb
                                   << words("shell input keyevent KEYCODE_POWER") << Encoding::ShiftJis;
        QTest::newRow("devices -l") << adbcommands::deviceslist() << adb << words("devices -l") << Encoding::Utf8;
        QTest::newRow("routes") << adbcommands::iproute() << adb << words("shell ip route") << Encoding::Utf8;
        QTest::newRow("tcpip") << adbcommands::tcpip() << adb << words("tcpip 5555") << Encoding::Utf8;
        // The leading blank of the address and the blank inside the code both stay, and the code
        // remains one argument. Splitting "123 456" would give four arguments instead of three.
        QTest::newRow("pair: address and code as given")
            << adbcommands::pair(QStringLiteral(" 192.168.0.5:37123"), QStringLiteral("123 456")) << adb
            << QStringList{QStringLiteral("pair"), QStringLiteral(" 192.168.0.5:37123"), QStringLiteral("123 456")}
            << Encoding::Utf8;
        QTest::newRow("mdns check") << adbcommands::mdnscheck() << adb << words("mdns check") << Encoding::Utf8;
        QTest::newRow("mdns services") << adbcommands::mdnsservices() << adb << words("mdns services")
                                       << Encoding::Utf8;
        QTest::newRow("fastboot devices") << adbcommands::fastboot::devices() << fb << words("devices")
                                          << Encoding::ShiftJis;
        QTest::newRow("fastboot version") << adbcommands::fastboot::version() << fb << words("--version")
                                          << Encoding::ShiftJis;
        QTest::newRow("fastboot reboot") << adbcommands::fastboot::reboot() << fb << words("reboot") << Encoding::ShiftJis;
        QTest::newRow("fastboot reboot-bootloader") << adbcommands::fastboot::rebootbootloader() << fb
                                                    << words("reboot-bootloader") << Encoding::ShiftJis;
        QTest::newRow("fastboot unlock") << adbcommands::fastboot::flashingunlock() << fb << words("flashing unlock")
                                         << Encoding::ShiftJis;
        // The image path is an argument of fastboot itself, so its blank needs no quoting.
        QTest::newRow("fastboot flash recovery")
            << adbcommands::fastboot::flashrecovery(QStringLiteral("/tmp/twrp 3.img")) << fb
            << QStringList{QStringLiteral("flash"), QStringLiteral("recovery"), QStringLiteral("/tmp/twrp 3.img")}
            << Encoding::ShiftJis;
    }

    // Compares field by field, so that a failure names the part that differs. The failure markers
    // and withErrors are not looked at here; succeeded() and standardErrorKept() cover them.
    void builders()
    {
        QFETCH(Command, command);
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(Encoding, encoding);
        QCOMPARE(command.program, program);
        QCOMPARE(command.args, args);
        QCOMPARE(command.encoding, encoding);
    }

    // Where a push puts the file (adb names it after the last separator of either kind), and the size that the
    // phone's "stat" printed: a number only when it printed one.
    void transferReaders()
    {
        QCOMPARE(adbcommands::pushtarget(QStringLiteral("/home/u/my files/a b.mp4")), QStringLiteral("/sdcard/a b.mp4"));
        // A Windows path must give the same result on any platform, so the backslash counts as a
        // separator even where the local file system treats it as an ordinary character.
        // Everything up to the last one is dropped, leaving a.mp4.
        QCOMPARE(adbcommands::pushtarget(QStringLiteral("C:\\Users\\u\\動画\\a.mp4")), QStringLiteral("/sdcard/a.mp4"));
        using Size = std::optional<qint64>;
        // The line end that stat prints after the number is accepted.
        QCOMPARE(adbcommands::remotesizeof(QStringLiteral("1048576\n")), Size(1048576));
        // An empty file has a size: 0 must come back as a value, distinct from the empty optional
        // that means no size was printed.
        QCOMPARE(adbcommands::remotesizeof(QStringLiteral("0\n")), Size(0));
        // None of these may pass for a size: no output, an error text, a negative number, and two
        // numbers on one line, where reading just the leading 12 would be wrong.
        for (const char *nosize : {"", "stat: '/sdcard/a': No such file or directory\n", "-1\n", "12 34\n"})
            QCOMPARE(adbcommands::remotesizeof(QString::fromUtf8(nosize)), Size());
    }

    // adb joins everything after "shell" with blanks and the device's shell parses it again:
    // the quoted package name must come out as one word, unchanged, whatever it holds.
    void packageNameIsOneWordForTheDeviceShell_data()
    {
        // After a plain name come names holding something a shell treats specially: a blank,
        // either kind of quote, a separator, command substitution, a wildcard, a line break, and a
        // text that already looks like the quoting's own escape. The last row adds non-ASCII
        // letters.
        QTest::addColumn<QString>("name");
        for (const char *name : {"com.example.app", "com.example app", "it's", "a;b", "$(touch /tmp/tarvex-pwned)",
                                 "`id`", "\"dq\" and 'sq'", "*", "line\nbreak", "x'\\''y", "日本語 パッケージ"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    // Rebuilds the line as the device would see it, lets a real shell split it, and reads the
    // words back. This checks the effect of the quoting rather than its spelling, so another
    // correct way to quote would pass too.
    void packageNameIsOneWordForTheDeviceShell()
    {
#ifdef Q_OS_WIN
        QSKIP("needs a POSIX shell (/bin/sh) to parse the line as the device does; Windows has none");
#endif
        QFETCH(QString, name);
        // These four builders share the layout the checks below depend on: "shell" first and the
        // package name last.
        for (const Command &command : {adbcommands::forceuninstall(name), adbcommands::disableuser(name),
                                        adbcommands::enableapp(name), adbcommands::restoreapp(name)}) {
            // Drops "shell", which is adb's own argument, and joins the rest with blanks. For
            // forceuninstall("com.example app") the line is: pm uninstall -k --user 0 'com.example
            // app'.
            const QString deviceLine = command.args.mid(1).join(QLatin1Char(' '));
            QProcess shell;
            // printf repeats its format for each argument, so every word comes out followed by a
            // NUL. A line break would not do as the separator, since one of the names contains it.
            // The pm command is merely printed as words, never run.
            shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + deviceLine});
            // No time limit; the result is false if the shell could not be started.
            QVERIFY(shell.waitForFinished(-1));
            QCOMPARE(shell.exitCode(), 0);
            QList<QByteArray> words = shell.readAllStandardOutput().split('\0');
            words.removeLast(); // after the final terminator
            // Catches a name that fell apart or vanished. The force uninstall line has seven
            // arguments, so six words are due; "com.example app" without quotes would make seven.
            QCOMPARE(words.size(), command.args.size() - 1);
            // The count alone is not enough: an unquoted * could expand to exactly one file name,
            // and a substitution could yield one word. The last word must therefore equal the
            // original name.
            QCOMPARE(QString::fromUtf8(words.last()), name);
        }
    }

    // Install and push keep what adb writes to standard error (why they failed); the other commands leave it.
    void standardErrorKept()
    {
        const QString path = QStringLiteral("a b.apk");
        QVERIFY(adbcommands::install(path).withErrors);
        QVERIFY(adbcommands::push(path).withErrors);
        QVERIFY(!adbcommands::uninstall(path).withErrors);
        QVERIFY(!adbcommands::reboot(adbcommands::Reboot::Normal).withErrors);
    }

    // Each row pairs a real builder's command with an exit status and output, because the same
    // text can mean failure for one command and nothing for another.
    void succeeded_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("ok");
        const QString pkg = QStringLiteral("com.example");
        QTest::newRow("install ok") << adbcommands::install(QStringLiteral("a.apk")) << 0
                                    << QStringLiteral("Performing Streamed Install\nSuccess\n") << true;
        // Exit status 0 does not settle it: a line starting with "Failure" turns the verdict, even
        // after other output.
        QTest::newRow("install failure with exit 0")
            << adbcommands::install(QStringLiteral("a.apk")) << 0
            << QStringLiteral("Performing Streamed Install\nFailure [INSTALL_FAILED_ALREADY_EXISTS]\n") << false;
        // The reverse case: a nonzero status fails with no text to go by.
        QTest::newRow("install exit 1") << adbcommands::install(QStringLiteral("a.apk")) << 1 << QString() << false;
        QTest::newRow("uninstall failure with exit 0") << adbcommands::uninstall(pkg) << 0
                                                       << QStringLiteral("Failure [DELETE_FAILED_INTERNAL_ERROR]\n")
                                                       << false;
        QTest::newRow("force uninstall failure") << adbcommands::forceuninstall(pkg) << 0
                                                 << QStringLiteral("Failure [not installed for 0]\n") << false;
        QTest::newRow("force uninstall ok") << adbcommands::forceuninstall(pkg) << 0 << QStringLiteral("Success\n")
                                            << true;
        // The disable command is also failed by a line starting with "Error", not only by
        // "Failure".
        QTest::newRow("disable error with exit 0")
            << adbcommands::disableuser(pkg) << 0
            << QStringLiteral("Error: java.lang.IllegalArgumentException: Unknown package: x\n") << false;
        QTest::newRow("disable ok")
            << adbcommands::disableuser(pkg) << 0
            << QStringLiteral("Package com.example new state: disabled-user\n") << true;
        // The output does start with "Failure", so the position of the word is not what saves it:
        // push carries no such marker, and a file's name must not turn a finished transfer into a
        // failure.
        QTest::newRow("push mentioning Failure is judged by exit only")
            << adbcommands::push(QStringLiteral("Failure.txt")) << 0 << QStringLiteral("Failure.txt: 1 file pushed\n")
            << true;
        QTest::newRow("reboot exit 1") << adbcommands::reboot(adbcommands::Reboot::Normal) << 1 << QString() << false;
    }

    void succeeded()
    {
        QFETCH(Command, command);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, ok);
        // Filled in by hand instead of by running the command, so the verdict depends on nothing
        // but the values of the row.
        platform::CommandResult result;
        result.started = true;
        result.exitCode = exitCode;
        result.output = output;
        QCOMPARE(adbcommands::succeeded(command, result), ok);
        // Reuses the same result with one field changed. For the rows that were just a success,
        // this shows that started alone overrides exit status 0 and good output.
        result.started = false; // never a success when the program could not start
        QVERIFY(!adbcommands::succeeded(command, result));
    }

    // The verdict is the command's own: a command line that merely looks like a package operation carries no
    // failure markers and is judged by its exit status, and any command may carry markers of its own.
    void verdictTravelsWithTheCommand_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("ok");
        const QString failure = QStringLiteral("Failure [INSTALL_FAILED_ALREADY_EXISTS]\n");
        // Same arguments and same output as the last row, yet the opposite verdict: this Command
        // is put together by hand without markers, while the one from install() brings its own.
        QTest::newRow("install line without markers")
            << Command(QStringLiteral("adb"), {QStringLiteral("install"), QStringLiteral("a.apk")}) << failure << true;
        QTest::newRow("pm line without markers")
            << Command(QStringLiteral("adb"), {QStringLiteral("shell"), QStringLiteral("pm"), QStringLiteral("disable-user")})
            << QStringLiteral("Error: no\n") << true;
        // The marker stands on the second line behind two blanks, so indentation before it is
        // skipped and lines after the first are searched.
        QTest::newRow("a marker of its own")
            << Command(QStringLiteral("fastboot"), {QStringLiteral("reboot")}, Encoding::ShiftJis,
                       {QStringLiteral("FAILED")})
            << QStringLiteral("Rebooting\n  FAILED (remote: 'locked')\n") << false;
        // The marker is present in the text, but "x/" precedes it on the line, so the command
        // still counts as a success.
        QTest::newRow("a marker only counts at a line's start")
            << Command(QStringLiteral("adb"), {QStringLiteral("push")}, Encoding::Utf8, {QStringLiteral("Failure")})
            << QStringLiteral("x/Failure.txt: 1 file pushed\n") << true;
        QTest::newRow("the builders carry theirs")
            << adbcommands::install(QStringLiteral("a.apk")) << failure << false;
    }

    void verdictTravelsWithTheCommand()
    {
        QFETCH(Command, command);
        QFETCH(QString, output);
        QFETCH(bool, ok);
        platform::CommandResult result;
        result.started = true;
        // Held at 0 for all rows, which leaves the markers as the only thing that can cause a
        // failure.
        result.exitCode = 0;
        result.output = output;
        QCOMPARE(adbcommands::succeeded(command, result), ok);
    }

    // Connected means the typed address itself (or, with no port typed, on port 5555) listed as "device".
    void devicelisted_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("listed");
        // The list proper begins after this line; rows that put text before it check that such
        // text is not taken for a device.
        const QString header = QStringLiteral("List of devices attached\n");
        const QString ip = QStringLiteral("192.168.0.5");
        const QString ipport = QStringLiteral("192.168.0.5:5555");
        QTest::newRow("empty list") << header + QLatin1Char('\n') << ipport << false;
        QTest::newRow("no output (adb missing)") << QString() << ipport << false;
        QTest::newRow("unexpected text") << QStringLiteral("error: something went wrong, quite long text\n") << ipport
                                         << false;
        QTest::newRow("header only, no final blank") << header << ipport << false;
        QTest::newRow("address with port, device") << header + ipport + QStringLiteral("\tdevice\n\n") << ipport
                                                   << true;
        QTest::newRow("no port typed: default port listed") << header + ipport + QStringLiteral("\tdevice\n\n") << ip
                                                            << true;
        QTest::newRow("no port typed: listed as typed") << header + ip + QStringLiteral("\tdevice\n\n") << ip << true;
        // A typed port is binding: 5556 must not fall back to the default port, although the host
        // is the same.
        QTest::newRow("another port typed than listed")
            << header + ipport + QStringLiteral("\tdevice\n\n") << QStringLiteral("192.168.0.5:5556") << false;
        QTest::newRow("typed port listed among others")
            << header + QStringLiteral("emulator-5554\tdevice\n192.168.0.5:5556\tdevice\n\n")
            << QStringLiteral("192.168.0.5:5556") << true;
        QTest::newRow("host name without port") << header + QStringLiteral("phone.lan:5555\tdevice\n\n")
                                                << QStringLiteral("phone.lan") << true;
        // A bare IPv6 address is full of colons, so it cannot be judged as "host:port". fe80::1
        // has to be looked up as [fe80::1]:5555, with the brackets added before the port.
        QTest::newRow("bare IPv6 host, bracketed with the default port")
            << header + QStringLiteral("[fe80::1]:5555\tdevice\n\n") << QStringLiteral("fe80::1") << true;
        QTest::newRow("bracketed IPv6 with port") << header + QStringLiteral("[fe80::1]:5037\tdevice\n\n")
                                                  << QStringLiteral("[fe80::1]:5037") << true;
        QTest::newRow("only a USB device") << header + QStringLiteral("R58M20ABCDE\tdevice\n\n") << ip << false;
        QTest::newRow("address offline") << header + ipport + QStringLiteral("\toffline\n\n") << ipport << false;
        // Two rules in one row: the daemon's messages ahead of the header do not disturb the
        // reading, and a matching address in a state other than "device" is not connected.
        QTest::newRow("address unauthorized, daemon start lines before the header")
            << QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n") +
                   header + ipport + QStringLiteral("\tunauthorized\n\n")
            << ip << false;
        QTest::newRow("another network device") << header + QStringLiteral("192.168.0.9:5555\tdevice\n\n") << ip
                                                << false;
        QTest::newRow("address is a prefix of the listed one")
            << header + QStringLiteral("192.168.0.55:5555\tdevice\n\n") << ip << false;
        // The line would match in full if it came after the header; its place alone rules it out.
        QTest::newRow("address only in a line before the header")
            << ipport + QStringLiteral("\tdevice\n") + header + QLatin1Char('\n') << ipport << false;
        // With CR LF line ends the state reads "device" plus a carriage return, which must not
        // spoil the comparison.
        QTest::newRow("device state with a carriage return")
            << header + ipport + QStringLiteral("\tdevice\r\n\r\n") << ipport << true;
        QTest::newRow("blanks are compared as typed") << header + ipport + QStringLiteral("\tdevice\n\n")
                                                      << QStringLiteral(" 192.168.0.5:5555") << false;
        // Address and state are separated by a tab; a blank in its place does not make a device
        // entry.
        QTest::newRow("line without a tab") << header + QStringLiteral("192.168.0.5:5555 device\n\n") << ipport
                                            << false;
    }

    void devicelisted()
    {
        QFETCH(QString, output);
        QFETCH(QString, address);
        QFETCH(bool, listed);
        QCOMPARE(adbcommands::devicelisted(output, address), listed);
    }

    // The line of "adb version" that the box of the chosen adb shows, on captured outputs.
    void versionline_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("Platform-Tools 35 on Windows, CR LF")
            << QStringLiteral("Android Debug Bridge version 1.0.41\r\nVersion 35.0.2-12147458\r\nInstalled as C:\\Tarvex\\platform-tools\\adb.exe\r\nRunning on Windows 10.0.19045\r\n")
            << QStringLiteral("Version 35.0.2-12147458");
        QTest::newRow("Debian's adb 29")
            << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\nInstalled as /usr/lib/android-sdk/platform-tools/adb\n")
            << QStringLiteral("Version 29.0.6-debian");
        // The output opens with an empty line, so the fallback is the first line that holds text.
        // The "version 1.0.32" within that line does not count as a Version line.
        QTest::newRow("an old adb without a Version line: its first line")
            << QStringLiteral("\nAndroid Debug Bridge version 1.0.32\nRevision 09a0d98bebce-android\n")
            << QStringLiteral("Android Debug Bridge version 1.0.32");
        // Empty output gives an empty line, not an error.
        QTest::newRow("nothing") << QString() << QString();
        // clang-format on
    }

    void versionline()
    {
        QFETCH(QString, output);
        QFETCH(QString, line);
        QCOMPARE(adbcommands::versionline(output), line);
    }
};

// Supplies a main() with a QCoreApplication, which is enough for QProcess and needs no display.
// The .moc include after it is required because a Q_OBJECT class is defined in a source file
// rather than a header.
QTEST_GUILESS_MAIN(TestAdbCommands)
#include "TestAdbCommands.moc"
