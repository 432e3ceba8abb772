// The readers of adb's device list, of a device's routes, of "adb pair" and of "adb mdns", on output captured
// from adb (29 and 34) and from devices.
#include "adbcommands/adbcommands.h"

#include <QTest>

using namespace tarvex;
using adbcommands::Device;
using adbcommands::MdnsService;
using adbcommands::Pairing;
using platform::Command;
using platform::CommandResult;

namespace {

// Describes a command that ran to its end: started is set because a result without it would stand
// for a process that never came up. The fields not set here keep their defaults.
CommandResult finished(int exitCode, const QString &output)
{
    CommandResult result;
    result.started = true;
    result.exitCode = exitCode;
    result.output = output;
    return result;
}

} // namespace

// The reader tests hand fixed text to a function and compare what comes out, so neither adb nor a
// device takes part. The _data functions pair an output with the expected value; the function of
// the same name without _data runs once per row.
class TestDeviceReaders : public QObject
{
    Q_OBJECT
private slots:
    // "-s SERIAL" goes right after adb's name, before everything else; fastboot is never given one.
    void commandsForOneDevice()
    {
        const QString serial = QStringLiteral("192.168.0.5:5555");
        // Key::Home becomes the code 3, and the pair for the serial stands before shell; after it,
        // the device's own shell would receive the option instead of adb.
        QCOMPARE(adbcommands::ondevice(adbcommands::keyevent(adbcommands::Key::Home), serial).args,
                 (QStringList{QStringLiteral("-s"), serial, QStringLiteral("shell"), QStringLiteral("input"),
                              QStringLiteral("keyevent"), QStringLiteral("3")}));
        QCOMPARE(adbcommands::ondevice(adbcommands::install(QStringLiteral("a b.apk")), QStringLiteral("R58M 1")).args,
                 (QStringList{QStringLiteral("-s"), QStringLiteral("R58M 1"), QStringLiteral("install"),
                              QStringLiteral("a b.apk")}));
        // ondevice must carry over more than the arguments: failureMarkers belongs to the command
        // and would be lost if a new one were built from the args alone. With an empty serial the
        // command comes back unchanged, so no bare -s is passed.
        const Command install = adbcommands::install(QStringLiteral("a.apk"));
        QCOMPARE(adbcommands::ondevice(install, serial).failureMarkers, install.failureMarkers);
        QCOMPARE(adbcommands::ondevice(install, QString()), install);
        QCOMPARE(adbcommands::ondevice(adbcommands::fastboot::reboot(), serial), adbcommands::fastboot::reboot());
    }

    void listeddevices_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QList<Device>>("devices");
        const QString header = QStringLiteral("List of devices attached\n");
        // adb pads the serial of "adb devices -l" to 22 characters with blanks ("%-22s %s"): no tab in that form.
        const auto padded = [](const QString &serial, const QString &rest) -> QString {
            // leftJustified does not shorten by default, so a longer serial is kept whole and
            // followed by a single blank. R58M20ABCDE has 11 characters and gets 12 blanks before
            // the state: 11 of padding and the separator.
            return serial.leftJustified(22) + QLatin1Char(' ') + rest + QLatin1Char('\n');
        };
        const auto device = [](const QString &serial, const QString &state, const QString &model = {}) {
            return Device{serial, state, model};
        };
        QTest::newRow("none") << QString(header + QStringLiteral("\n")) << QList<Device>();
        QTest::newRow("no output (adb missing)") << QString() << QList<Device>();
        QTest::newRow("USB and network, in adb's order, after the daemon's banner")
            << QString(
                   QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n") +
                   header +
                   padded(QStringLiteral("R58M20ABCDE"),
                          QStringLiteral("device usb:1-1 product:a52qxx model:SM_A525F device:a52q transport_id:1")) +
                   padded(QStringLiteral("192.168.0.5:5555"),
                          QStringLiteral("device product:sdk model:Pixel_7 device:panther transport_id:2")) +
                   QLatin1Char('\n'))
            << QList<Device>{
                   device(QStringLiteral("R58M20ABCDE"), QStringLiteral("device"), QStringLiteral("SM_A525F")),
                   device(QStringLiteral("192.168.0.5:5555"), QStringLiteral("device"), QStringLiteral("Pixel_7"))};
        // Cutting at the first blank would give adb-R58M20ABCDE-xYz12 as the serial and the rest
        // of the name as the state. Padding is no help either, since the name exceeds 22
        // characters and a single blank precedes the state.
        QTest::newRow("mDNS names with blanks, longer than the padding")
            << QString(header +
                       padded(QStringLiteral("adb-R58M20ABCDE-xYz12 (2)._adb-tls-connect._tcp"),
                              QStringLiteral("device product:a52qxx model:SM_A525F device:a52q transport_id:3")) +
                       padded(QStringLiteral("adb-9B0X-Qq._adb-tls-connect._tcp"),
                              QStringLiteral("offline transport_id:4")))
            << QList<Device>{device(QStringLiteral("adb-R58M20ABCDE-xYz12 (2)._adb-tls-connect._tcp"),
                                    QStringLiteral("device"), QStringLiteral("SM_A525F")),
                             device(QStringLiteral("adb-9B0X-Qq._adb-tls-connect._tcp"), QStringLiteral("offline"))};
        // At 22 characters there is no padding, just the separator. The second serial has blanks
        // of its own and, at 18 characters, five more before the state, so neither the first blank
        // nor a fixed single one marks the end.
        QTest::newRow("exactly 22 characters, and adb's name for no serial")
            << QString(
                   header +
                   padded(QStringLiteral("0123456789ABCDEF012345"), QStringLiteral("recovery usb:2-1 transport_id:5")) +
                   padded(QStringLiteral("(no serial number)"), QStringLiteral("unauthorized usb:2-2 transport_id:6")))
            << QList<Device>{device(QStringLiteral("0123456789ABCDEF012345"), QStringLiteral("recovery")),
                             device(QStringLiteral("(no serial number)"), QStringLiteral("unauthorized"))};
        QList<Device> states;
        QString lines = header;
        const QStringList words{
            QStringLiteral("device"),     QStringLiteral("offline"),      QStringLiteral("bootloader"),
            QStringLiteral("host"),       QStringLiteral("recovery"),     QStringLiteral("rescue"),
            QStringLiteral("sideload"),   QStringLiteral("unauthorized"), QStringLiteral("authorizing"),
            QStringLiteral("connecting"), QStringLiteral("detached"),     QStringLiteral("unknown")};
        // Text and expected devices grow together, one line per state. Serials run from
        // emulator-5554 in steps of two to emulator-5576, transport ids from 10 to 21, so a
        // dropped or swapped line shows in the comparison.
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString serial = QStringLiteral("emulator-55%1").arg(54 + 2 * i);
            lines += padded(serial, words.at(i) + QStringLiteral(" transport_id:%1").arg(i + 10));
            states << device(serial, words.at(i));
        }
        QTest::newRow("every state word") << lines << states;
        // The replacement covers the whole text, header and closing blank line too. In the last
        // device line the state ends right at the CR, so a reader that split at LF alone would
        // return the state with a CR attached.
        QTest::newRow("CR LF, a state without fields")
            << QString(header +
                       padded(QStringLiteral("R58M20ABCDE"), QStringLiteral("unauthorized usb:1-1 transport_id:3")) +
                       padded(QStringLiteral("192.168.0.9:5555"), QStringLiteral("offline")) + QLatin1Char('\n'))
                   .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
            << QList<Device>{device(QStringLiteral("R58M20ABCDE"), QStringLiteral("unauthorized")),
                             device(QStringLiteral("192.168.0.9:5555"), QStringLiteral("offline"))};
        // Here the state is two words followed by free text with blanks, brackets and a colon, and
        // it ends at "no permissions". The second line adds a serial with a blank and has no
        // fields after the advice, so nothing at the end of the line can be relied on.
        QTest::newRow("no permissions, with adb's advice")
            << QString(
                   header +
                   padded(QStringLiteral("0123456789ABCDEF"),
                          QStringLiteral("no permissions (missing udev rules? user is in the plugdev group); see "
                                         "[http://developer.android.com/tools/device.html] usb:1-1 transport_id:5")) +
                   padded(QStringLiteral("adb-x (2)._adb-tls-connect._tcp"),
                          QStringLiteral("no permissions (user in plugdev group; are your udev rules wrong?); see "
                                         "[http://developer.android.com/tools/device.html]")))
            << QList<Device>{
                   device(QStringLiteral("0123456789ABCDEF"), QStringLiteral("no permissions")),
                   device(QStringLiteral("adb-x (2)._adb-tls-connect._tcp"), QStringLiteral("no permissions"))};
        QTest::newRow("adb devices (tab), an mDNS name with a blank")
            << QString(header +
                       QStringLiteral("adb-R58M-x (2)._adb-tls-connect._tcp\tdevice\n"
                                      "0123456789ABCDEF\tno permissions (user in plugdev group); see [http://x]\n\n"))
            << QList<Device>{device(QStringLiteral("adb-R58M-x (2)._adb-tls-connect._tcp"), QStringLiteral("device")),
                             device(QStringLiteral("0123456789ABCDEF"), QStringLiteral("no permissions"))};
        // A line of blanks, a banner after the header and a state word without a serial yield
        // nothing, rather than a device with an empty serial or state.
        QTest::newRow("lines that name no device")
            << QString(header + QStringLiteral("   \n* daemon still starting\ndevice\n\n")) << QList<Device>();
    }

    void listeddevices()
    {
        QFETCH(QString, output);
        QFETCH(QList<Device>, devices);
        QCOMPARE(adbcommands::listeddevices(output), devices);
    }

    // The serial the connection test found is the one the commands then name.
    void readyserial()
    {
        const QString output = QStringLiteral("List of devices attached\nR58M20ABCDE\tdevice\n"
                                              "192.168.0.5:5555\tdevice\n\n");
        QCOMPARE(adbcommands::readyserial(output, QStringLiteral("192.168.0.5")), QStringLiteral("192.168.0.5:5555"));
        QCOMPARE(adbcommands::readyserial(output, QStringLiteral("R58M20ABCDE")), QStringLiteral("R58M20ABCDE"));
        QCOMPARE(adbcommands::readyserial(output, QStringLiteral("192.168.0.6")), std::nullopt);
    }

    void wifiaddress_data()
    {
        QTest::addColumn<QString>("routes");
        QTest::addColumn<QString>("address");
        QTest::newRow("Wi-Fi only") << QStringLiteral("192.168.0.0/24 dev wlan0 proto kernel scope link src "
                                                      "192.168.0.23 \n")
                                    << QStringLiteral("192.168.0.23");
        QTest::newRow("mobile data first, CR LF")
            << QStringLiteral("10.12.0.0/20 dev rmnet_data0 proto kernel scope link src 10.12.3.4\r\n"
                              "192.168.1.0/24 dev wlan0 proto kernel scope link src 192.168.1.50\r\n")
            << QStringLiteral("192.168.1.50");
        QTest::newRow("mobile data only") << QStringLiteral("10.12.0.0/20 dev rmnet_data0 proto kernel scope link "
                                                            "src 10.12.3.4\n")
                                          << QString();
        QTest::newRow("wlan0 route without a source")
            << QStringLiteral("default via 192.168.1.1 dev wlan0\n") << QString();
        QTest::newRow("nothing (no device)") << QString() << QString();
        // The interface name has to match as a whole: wlan0-p2p starts with wlan0 but is another
        // interface.
        QTest::newRow("another interface named like it") << QStringLiteral("192.168.2.0/24 dev wlan0-p2p src "
                                                                           "192.168.2.1\n")
                                                         << QString();
        QTest::newRow("Wi-Fi on wlan1 (a TV box)") << QStringLiteral("192.168.1.0/24 dev wlan1 proto kernel scope link "
                                                                     "src 192.168.1.77\n")
                                                   << QStringLiteral("192.168.1.77");
        QTest::newRow("wlan0 wins, whatever the order")
            << QStringLiteral("192.168.49.0/24 dev wlan2 proto kernel scope link src 192.168.49.1\n"
                              "192.168.1.0/24 dev wlan0 proto kernel scope link src 192.168.1.50\n")
            << QStringLiteral("192.168.1.50");
        QTest::newRow("p2p-wlan0-0 is Wi-Fi Direct") << QStringLiteral("192.168.49.0/24 dev p2p-wlan0-0 src "
                                                                       "192.168.49.1\n")
                                                     << QString();
    }

    void wifiaddress()
    {
        QFETCH(QString, routes);
        QFETCH(QString, address);
        QCOMPARE(adbcommands::wifiaddress(routes), address);
    }

    void pairing_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<Pairing::Result>("result");
        QTest::addColumn<QString>("reason");
        QTest::newRow("adb 34, paired") << 0
                                        << QStringLiteral("Successfully paired to 192.168.0.5:37123 "
                                                          "[guid=adb-R58M20ABCDE-vWgJpq]\n")
                                        << Pairing::Result::Paired << QString();
        // Exit code 1 alone does not tell this from a wrong code; the words do. Unsupported is
        // kept apart from Failed because a new attempt with the same adb cannot succeed.
        QTest::newRow("adb 29 has no pair")
            << 1 << QStringLiteral("adb: unknown command pair\n") << Pairing::Result::Unsupported
            << QStringLiteral("adb: unknown command pair");
        QTest::newRow("wrong code") << 1 << QStringLiteral("Failed: Wrong password or connection was dropped.\r\n")
                                    << Pairing::Result::Failed
                                    << QStringLiteral("Failed: Wrong password or connection was dropped.");
        // Exit code 0 is not enough for Paired, since adb reports this failure with it. The blank
        // lines around the message are trimmed from the reason.
        QTest::newRow("unreachable, said with exit 0")
            << 0 << QStringLiteral("\nFailed: Unable to start pairing client.\n\n") << Pairing::Result::Failed
            << QStringLiteral("Failed: Unable to start pairing client.");
    }

    void pairing()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(Pairing::Result, result);
        QFETCH(QString, reason);
        const Pairing pairing = adbcommands::pairing(finished(exitCode, output));
        QCOMPARE(pairing.result, result);
        QCOMPARE(pairing.reason, reason);
    }

    void listedservices()
    {
        // The sample mixes what the reader must put up with: a type with a closing dot, one line
        // ending in CR LF, an IPv6 address without brackets and a line without tabs. Three
        // services come out of the four lines after the header.
        const QString output = QStringLiteral("List of discovered mdns services\n"
                                              "adb-R58M20ABCDE-vWgJpq\t_adb-tls-connect._tcp\t192.168.0.5:41235\n"
                                              "tarvex-Ab3dE9\t_adb-tls-pairing._tcp.\t192.168.0.5:37123\r\n"
                                              "adb-9B0X-Qq\t_adb-tls-connect._tcp\tfe80::1:40111\n"
                                              "not a service line\n");
        const QList<MdnsService> services = adbcommands::listedservices(output);
        QCOMPARE(services.size(), 3);
        QCOMPARE(services.at(1), (MdnsService{QStringLiteral("tarvex-Ab3dE9"), adbcommands::pairingservice,
                                              QStringLiteral("192.168.0.5"), QStringLiteral("37123")}));
        // The text fe80::1:40111 has to be split at its last colon; address() then sets the host
        // in brackets, so host and port can be told apart again.
        QCOMPARE(services.at(2).address(), QStringLiteral("[fe80::1]:40111"));
        // The pairing service is picked by its exact name. A name that is not in the list gives a
        // service whose own name is empty, which is the sign for not found.
        const MdnsService pairing =
            adbcommands::findservice(services, adbcommands::pairingservice, QStringLiteral("tarvex-Ab3dE9"));
        QCOMPARE(pairing.address(), QStringLiteral("192.168.0.5:37123"));
        QVERIFY(adbcommands::findservice(services, adbcommands::pairingservice, QStringLiteral("tarvex-other"))
                    .name.isEmpty());
        const MdnsService connect =
            adbcommands::findservice(services, adbcommands::connectservice, {}, QStringLiteral("192.168.0.5"));
        QCOMPARE(connect.address(), QStringLiteral("192.168.0.5:41235"));
        QVERIFY(adbcommands::findservice(services, adbcommands::connectservice, {}, QStringLiteral("192.168.0.6"))
                    .name.isEmpty());
        QCOMPARE(adbcommands::hostof(QStringLiteral("192.168.0.5:37123")), QStringLiteral("192.168.0.5"));
        QCOMPARE(adbcommands::hostof(QStringLiteral("[fe80::1]:37123")), QStringLiteral("fe80::1"));
    }

    void mdnsavailable_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("available");
        QTest::newRow("adb 34") << 0 << QStringLiteral("mdns daemon version [Openscreen discovery 0.0.0]\n") << true;
        // adb exits with 0 here, so the text has to be read as well as the exit code.
        QTest::newRow("daemon unavailable") << 0 << QStringLiteral("ERROR: mdns daemon unavailable\n") << false;
        QTest::newRow("adb 29") << 1 << QStringLiteral("adb: unknown command mdns\n") << false;
    }

    void mdnsavailable()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, available);
        QCOMPARE(adbcommands::mdnsavailable(finished(exitCode, output)), available);
        // unknowncommand holds for the adb 29 row alone. In this table that is also the one row
        // with a non-zero exit code, which is why exitCode != 0 can serve as the expected value;
        // an unavailable daemon is not an unknown command.
        QCOMPARE(adbcommands::unknowncommand(finished(exitCode, output)), exitCode != 0);
    }
};

QTEST_GUILESS_MAIN(TestDeviceReaders)
#include "TestDeviceReaders.moc"
