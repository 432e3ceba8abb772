/*
 * Runs connect, reconnect and disconnect for the main window, and supplies the Front through which
 * the shared connection code reaches the window's status line, buttons, history and address entry.
 * The connect and reconnect handlers check the state, change the status line, disable buttons and
 * start a worker; the worker connects, reports, and gives the buttons back. The shared android
 * status and device serial record the connection: connectedas() sets them, and a finished
 * disconnect clears them.
 */
#include "classic/connection.h"

#include "classic/MainWindow.h"
#include "classic/report.h"
#include "classic/state.h"
#include "myfunction/keptsettings.h"
#include "operations/OperationRunner.h"
#include "operations/texts.h"
#include "platform/InputGuard.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>

namespace tarvex::classic {

using operations::connection::Report;
using Kind = operations::connection::Step::Kind;
namespace texts = operations::texts;

namespace {

// Steps 3 and 4 of the connect and reconnect workers (the helpers' connects report as connect does).
const Report connectreport{
    {{Kind::Status, QStringLiteral("接続失敗")}, {Kind::Error, texts::connectfailed}},
    {{Kind::Status, QStringLiteral("接続完了")},
     {Kind::Info, texts::connected},
     {Kind::Connected},
     {Kind::Record, texts::connectedto}},
};
// The steps stand in another order than in connectreport: the box comes before the status in both
// lists, and Connected comes last. The two tables differ in more than their texts.
const Report reconnectreport{
    {{Kind::Error, texts::connectfailed}, {Kind::Status, QStringLiteral("再接続失敗")}},
    {{Kind::Info, texts::connected},
     {Kind::Status, QStringLiteral("再接続しました")},
     {Kind::Record, QStringLiteral("{address}に再接続しました")},
     {Kind::Connected}},
};

// What the helpers hold: every button of an operation that a helper must not run beside (a Wi-Fi switch
// restarts adb on the phone and breaks a transfer).
const QList<Button> helperbuttons = connectionbuttons + QList<Button>{Button::apk_button, Button::pushfile_button};

class ClassicFront : public operations::connection::Front
{
public:
    bool busy() const override
    {
        // The buttons themselves record what is running. One disabled button is enough: with only
        // apk_button off, four of the five are enabled, all_of gives false and busy() is true.
        return platform::InputGuard::raised() ||
               !std::all_of(helperbuttons.begin(), helperbuttons.end(), [](Button b) { return buttonenabled(b); });
    }
    void hold() override { setbuttonsenabled(helperbuttons, false); }
    // All five are enabled whatever they were before, so hold() is right only after busy() has
    // answered false.
    void giveback() override { setbuttonsenabled(helperbuttons, true); }
    const Report &report(bool reconnecting) const override { return reconnecting ? reconnectreport : connectreport; }
    void status(const QString &text) override { changestatus(text); }
    void commanding(bool running) override { setaddressreadonly(running); }
    void connectedas(const QString &, const QString &serial) override
    {
        // The serial is stored before the status turns true, so code that sees a connected device
        // finds its serial. Disconnecting clears them in the opposite order.
        set_deviceserial(serial);
        set_androidstatus(true);
    }
    void record(const QString &entry) override { addlog(entry); }
    void showaddress(const QString &address) override { setaddress(address); }
};

bool addressgiven(const QLineEdit &address)
{
    if (!address.text().isEmpty())
        return true;
    msgbox_showwarning(texts::noaddress);
    return false;
}

void connectworker(const QString &address, bool reconnecting)
{
    platform::assertworker();
    ClassicFront front;
    // The inner call connects first and its result goes into report(). The front lives on this
    // worker's stack, so neither call may keep a reference to it after returning.
    operations::connection::report(address, operations::connection::connectto(address, front, reconnecting), front,
                                   reconnecting);
}

} // namespace

std::shared_ptr<operations::connection::Front> helperfront()
{
    // ClassicFront has no fields, so a new one for each helper sees the same buttons and state as
    // any other.
    return std::make_shared<ClassicFront>();
}

void connectandroid(const QLineEdit &address)
{
    if (get_androidstatus()) {
        msgbox_showwarning(texts::alreadyconnected);
        return;
    }
    if (!addressgiven(address))
        return;
    if (!buttonenabled(Button::connect_button))
        return;
    changestatus(texts::connecting);
    setbuttonsenabled(connectionbuttons, false);
    // The text is copied here on the GUI thread, so the worker never touches the entry.
    platform::workers().start(QStringLiteral("connect"), [text = address.text()] { connect(text); });
}

void connect(const QString &address)
{
    connectworker(address, false);
    changestatus(texts::idle);
    setbuttonsenabled(connectionbuttons, true);
}

void reconnectandroid(const QLineEdit &address)
{
    // The button is tested before the status, unlike in connectandroid(). A running reconnect has
    // already set the status to false, and a second call would otherwise show the "disconnected"
    // box.
    if (!buttonenabled(Button::reconnect_button))
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(texts::disconnectedcannotrun);
        return;
    }
    if (!addressgiven(address))
        return;
    changestatus(QStringLiteral("再接続中"));
    // Only a successful connection sets this to true again. After a failure it stays false, and a
    // further reconnect is refused above.
    set_androidstatus(false);
    setbuttonsenabled(reconnectbuttons, false);
    platform::workers().start(QStringLiteral("reconnect"), [text = address.text()] { reconnect(text); });
}

void reconnect(const QString &address)
{
    connectworker(address, true);
    setbuttonsenabled(reconnectbuttons, true);
    changestatus(texts::idle);
}

void disconnectandroid()
{
    // Both connect and reconnect disable this button, so a call during either ends here without a
    // box.
    if (!buttonenabled(Button::disconnect_button))
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(texts::alreadydisconnected);
        return;
    }
    // The command waits on a worker behind the window's input guard; the rest follows once it has ended.
    operations::disconnect([] {
        msgbox_showinfo(texts::disconnected);
        addlog(texts::disconnected);
        set_androidstatus(false);
        set_deviceserial({});
    });
}

} // namespace tarvex::classic
