#include "platform/Dialogs.h"

#include "myvariable/myvariable.h"

#include <QThread>

namespace tarvex::platform {
namespace {
Dialogs *current = nullptr;
} // namespace

Dialogs::~Dialogs()
{
    if (current == this)
        current = nullptr;
}

Dialogs &dialogs()
{
    Q_ASSERT_X(current, "dialogs", "no Dialogs installed");
    return *current;
}

void setDialogs(Dialogs *dialogs)
{
    current = dialogs;
}

void Dialogs::setClosing(bool closing)
{
    m_closing = closing;
}

bool Dialogs::closing() const
{
    return m_closing;
}

template <typename R> R Dialogs::onGuiThread(R dismissed, const std::function<R()> &show)
{
    if (m_closing)
        return dismissed;
    if (QThread::currentThread() == thread())
        return show(); // a blocking hop to our own thread would deadlock
    R answer = dismissed;
    QMetaObject::invokeMethod(
        this,
        [this, &answer, &show] {
            if (!m_closing)
                answer = show();
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

void Dialogs::info(const QString &text)
{
    onGuiThread<bool>(false, [&] {
        showMessage(Kind::Info, myvariable::appname, text);
        return true;
    });
}

void Dialogs::warning(const QString &text)
{
    onGuiThread<bool>(false, [&] {
        showMessage(Kind::Warning, myvariable::appname, text);
        return true;
    });
}

void Dialogs::error(const QString &text)
{
    onGuiThread<bool>(false, [&] {
        showMessage(Kind::Error, myvariable::appname, text);
        return true;
    });
}

bool Dialogs::askRetry(const QString &text)
{
    return onGuiThread<bool>(false, [&] { return askQuestion(Kind::Retry, myvariable::appname, text); });
}

bool Dialogs::askYesNo(const QString &text)
{
    return onGuiThread<bool>(false, [&] { return askQuestion(Kind::YesNo, myvariable::appname, text); });
}

QString Dialogs::openFile(const FileRequest &request)
{
    return onGuiThread<QString>(QString(), [&] { return chooseFile(request); });
}

void Dialogs::openUrl(const QUrl &url)
{
    if (m_closing)
        return;
    // Never waits: from a worker the opening is queued to the GUI thread.
    QMetaObject::invokeMethod(this, [this, url] { browse(url); }, Qt::AutoConnection);
}

} // namespace tarvex::platform
