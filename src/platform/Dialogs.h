#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

namespace tarvex::platform {

// Every modal box, question, file or folder dialog and browser opening of the program goes through here.
// The public calls may come from any thread: from a worker they are carried out on the thread that owns
// this object (the GUI thread), in the order asked, and the worker waits for the answer. Once closing is
// set (the exit has begun, or the event loop has ended) every request returns its dismissed value at once and
// shows nothing.
// Each box is centred over the window that asked for it (see AskingWindow); the caller gives its title.
class Dialogs : public QObject
{
public:
    enum class Kind { Info, Warning, Error, Retry, YesNo, OpenFile, OpenFolder, OpenUrl };

    struct FileRequest
    {
        QString title;
        QString filterName;    // e.g. "apk file"
        QString filterPattern; // e.g. "*.apk"
        QString directory;
        // A second filter the user may choose instead; empty: none.
        QString secondName{};
        QString secondPattern{};
    };

    struct FolderRequest
    {
        QString title;
        QString directory; // where the dialog opens
    };

    // While one lives, the boxes asked on its thread, and by the workers started there meanwhile, belong to
    // this window. A box asked with none belongs to the main window.
    class AskingWindow
    {
    public:
        explicit AskingWindow(QPointer<QObject> window);
        ~AskingWindow();
        AskingWindow(const AskingWindow &) = delete;
        AskingWindow &operator=(const AskingWindow &) = delete;
        // This thread's asking window; null when none is set.
        static QPointer<QObject> current();

    private:
        QPointer<QObject> m_previous;
    };
    // GUI thread only: the front-end's main window.
    void setMainWindow(QObject *window);

    ~Dialogs() override;

    void info(const QString &title, const QString &text);
    void warning(const QString &title, const QString &text);
    void error(const QString &title, const QString &text);
    // Retry/cancel question with the warning icon: only Retry consents.
    bool askRetry(const QString &title, const QString &text);
    // Yes/no question: only Yes consents.
    bool askYesNo(const QString &title, const QString &text);
    // An empty text when the dialog is cancelled.
    QString openFile(const FileRequest &request);
    // The chosen folder; an empty text when the dialog is cancelled.
    QString openFolder(const FolderRequest &request);
    // Hands the address to the browser and returns without waiting.
    void openUrl(const QUrl &url);

    void setClosing(bool closing);
    bool closing() const;

    // What becomes of a close request for a window while a box blocks it (the toolkit itself drops it).
    enum class BlockedClose {
        Keep,   // carried out once no box is open any more
        EndNow, // the program ends: every open box is dismissed as if closed (a question counts as No or
                // Cancel, a file or folder dialog as cancelled), no box shows from then on, and the close is carried
                // out
    };
    void setBlockedClose(BlockedClose policy);
    // GUI thread only: a close request for `window` that an open box blocks; `close` carries it out.
    void closeRequested(QObject *window, std::function<void()> close);
    // GUI thread only: boxes and dialogs open now, nested ones included.
    int openBoxes() const;
    // GUI thread only: whether a widget belongs to a box or dialog, its own or a window the box owns (a
    // completer's list, a combo box's list, a context menu). The input guard lets input to those through.
    virtual bool ownedByBox(const QObject *widget) const;

protected:
    // On the GUI thread; window is the asking window, null when it is gone or unknown.
    virtual void showMessage(Kind kind, const QString &title, const QString &text, QObject *window) = 0;
    virtual bool askQuestion(Kind kind, const QString &title, const QString &text, QObject *window) = 0;
    virtual QString chooseFile(const FileRequest &request, QObject *window) = 0;
    virtual QString chooseFolder(const FolderRequest &request, QObject *window) = 0;
    virtual void browse(const QUrl &url) = 0;
    // Dismisses every box and dialog open now, as closing each would.
    virtual void dismissOpen() = 0;

private:
    struct PendingClose
    {
        QPointer<QObject> window;
        std::function<void()> close;
    };
    void deliverPendingCloses();

    template <typename R> R onGuiThread(R dismissed, const std::function<R(QObject *window)> &show);

    std::atomic<bool> m_closing{false};
    QPointer<QObject> m_mainWindow;
    BlockedClose m_blockedClose = BlockedClose::Keep;
    int m_openBoxes = 0;
    QList<PendingClose> m_pendingCloses;
};

// The one seam through which the program reaches its dialogs; tests install a scripted double.
Dialogs &dialogs();
void setDialogs(Dialogs *dialogs);
// The installed dialogs' ownedByBox, or with none installed whether a QDialog is among the widget's parents.
bool ownedByBox(const QObject *widget);

} // namespace tarvex::platform
