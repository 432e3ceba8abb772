#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// A scripted double of the dialogs: answers from a queue and records every request (kind, title, text; a file or
// folder dialog by its title).
// A request with no answer queued, or of another kind than the answer expects, is recorded as a problem;
// verifyDone() fails on problems and on answers left over.
class ScriptedDialogs : public tarvex::platform::Dialogs
{
public:
    struct Request
    {
        Kind kind;
        QString title;
        QString text;
        FileRequest file;
        QUrl url;
        int logSize = 0;          // entries in the shared history when the box was shown
        QPointer<QObject> window; // the asking window
        FolderRequest folder;
    };
    using During = std::function<void(const Request &)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue the answer to the next request. `during` runs while the box is "open", on the GUI thread.
    void dismiss(During during = {});                              // info, warning or error box
    void answer(bool consent, During during = {});                 // retry/cancel or yes/no question
    void choose(const QString &path, During during = {});          // file dialog; empty = cancelled
    void chooseDirectory(const QString &path, During during = {}); // folder dialog; empty = cancelled

    const QList<Request> &requests() const { return m_requests; }
    // Kind and text of each request, e.g. "warning:接続されていないため実行できません".
    QStringList log() const;
    QStringList problems() const { return m_problems; }
    // How many times the open boxes were dismissed at once (a close request ending the program).
    int dismissals() const { return m_dismissals; }
    int pending() const { return int(m_answers.size()); }
    void clear();

    static QString kindName(Kind kind);

protected:
    void showMessage(Kind kind, const QString &title, const QString &text, QObject *window) override;
    bool askQuestion(Kind kind, const QString &title, const QString &text, QObject *window) override;
    QString chooseFile(const FileRequest &request, QObject *window) override;
    QString chooseFolder(const FolderRequest &request, QObject *window) override;
    void browse(const QUrl &url) override;
    void dismissOpen() override;

private:
    enum class Slot { Message, Question, File, Folder };
    struct Answer
    {
        Slot slot;
        bool consent = false;
        QString path;
        During during;
    };
    Answer take(Slot slot, const Request &request);

    QList<Answer> m_answers;
    QList<Request> m_requests;
    QStringList m_problems;
    int m_dismissals = 0;
};

// Fails the current test when the script was not followed to the end.
#define VERIFY_DIALOGS_DONE(dialogs)                                                                                   \
    do {                                                                                                               \
        QVERIFY2((dialogs).problems().isEmpty(), qPrintable((dialogs).problems().join(QLatin1Char('\n'))));            \
        QVERIFY2((dialogs).pending() == 0, "answers left over in ScriptedDialogs");                                    \
    } while (false)
