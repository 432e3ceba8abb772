#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

namespace tarvex::platform {

// Every modal box, question, file dialog and browser opening of the program goes through here.
// The public calls may come from any thread: from a worker they are carried out on the thread that owns
// this object (the GUI thread), in the order asked, and the worker waits for the answer. Once closing is
// set (the event loop has ended) every request returns its dismissed value at once and shows nothing.
class Dialogs : public QObject
{
public:
    enum class Kind { Info, Warning, Error, Retry, YesNo, OpenFile, OpenUrl };

    struct FileRequest
    {
        QString title;
        QString filterName;    // e.g. "apk file"
        QString filterPattern; // e.g. "*.apk"
        QString directory;
    };

    ~Dialogs() override;

    void info(const QString &text);
    void warning(const QString &text);
    void error(const QString &text);
    // Retry/cancel question with the warning icon: only Retry consents.
    bool askRetry(const QString &text);
    // Yes/no question: only Yes consents.
    bool askYesNo(const QString &text);
    // An empty text when the dialog is cancelled.
    QString openFile(const FileRequest &request);
    // Hands the address to the browser and returns without waiting.
    void openUrl(const QUrl &url);

    void setClosing(bool closing);
    bool closing() const;

protected:
    virtual void showMessage(Kind kind, const QString &title, const QString &text) = 0;
    virtual bool askQuestion(Kind kind, const QString &title, const QString &text) = 0;
    virtual QString chooseFile(const FileRequest &request) = 0;
    virtual void browse(const QUrl &url) = 0;

private:
    template <typename R> R onGuiThread(R dismissed, const std::function<R()> &show);

    std::atomic<bool> m_closing{false};
};

// The one seam through which the program reaches its dialogs; tests install a scripted double.
Dialogs &dialogs();
void setDialogs(Dialogs *dialogs);

} // namespace tarvex::platform
