/*
 * Plays the user's part in dialogs: a test queues answers in advance, and each request takes the
 * oldest one instead of showing anything. The methods that show or ask build a Request and pass it
 * to take(), which records it, checks that the next answer is of the fitting slot and returns it.
 * Requests and answers thus have to come in the same order; a mismatch is noted in m_problems and
 * answered like a cancelled dialog. Opening a URL is recorded but needs no answer.
 */
#include "ScriptedDialogs.h"

#include "myvariable/myvariable.h"

ScriptedDialogs::ScriptedDialogs()
{
    tarvex::platform::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() = default;

void ScriptedDialogs::dismiss(During during)
{
    // The consent given here has no effect, as showMessage() ignores the answer it takes.
    m_answers.append({Slot::Message, true, {}, std::move(during)});
}

void ScriptedDialogs::answer(bool consent, During during)
{
    m_answers.append({Slot::Question, consent, {}, std::move(during)});
}

// An empty path stands for a cancelled dialog, and chooseFile() then returns that empty path.
void ScriptedDialogs::choose(const QString &path, During during)
{
    m_answers.append({Slot::File, !path.isEmpty(), path, std::move(during)});
}

void ScriptedDialogs::chooseDirectory(const QString &path, During during)
{
    m_answers.append({Slot::Folder, !path.isEmpty(), path, std::move(during)});
}

QString ScriptedDialogs::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Info:
        return QStringLiteral("info");
    case Kind::Warning:
        return QStringLiteral("warning");
    case Kind::Error:
        return QStringLiteral("error");
    case Kind::Retry:
        return QStringLiteral("retry");
    case Kind::YesNo:
        return QStringLiteral("yesno");
    case Kind::OpenFile:
        return QStringLiteral("file");
    case Kind::OpenFolder:
        return QStringLiteral("folder");
    case Kind::OpenUrl:
        return QStringLiteral("url");
    }
    return {};
}

// Gives one line per request in the order asked, such as "warning:text". File and folder requests
// carry no text, so their title is used; a message's own title is left out.
QStringList ScriptedDialogs::log() const
{
    QStringList lines;
    for (const Request &request : m_requests) {
        const QString what = request.kind == Kind::OpenFile     ? request.file.title
                             : request.kind == Kind::OpenFolder ? request.folder.title
                             : request.kind == Kind::OpenUrl    ? request.url.toString()
                                                                : request.text;
        lines << kindName(request.kind) + QLatin1Char(':') + what;
    }
    return lines;
}

// Answers not yet used are dropped too, so they cannot reach a later request.
void ScriptedDialogs::clear()
{
    m_answers.clear();
    m_requests.clear();
    m_problems.clear();
}

ScriptedDialogs::Answer ScriptedDialogs::take(Slot slot, const Request &request)
{
    // Recorded before the check, so log() shows unexpected requests as well.
    m_requests.append(request);
    // The slot is compared, not the kind. An answer that does not fit stays in the queue: with a
    // file answer first, a question gets false and the file answer still waits for the next file
    // request.
    if (m_answers.isEmpty() || m_answers.first().slot != slot) {
        m_problems << QStringLiteral("unexpected ") + kindName(request.kind) + QStringLiteral(": ") + request.text +
                          request.file.title + request.folder.title;
        return {slot, false, {}, {}};
    }
    // Taken off the queue before the callback runs, so a dialog opened from within the callback
    // meets the next answer, not this one again. The callback gets the caller's request, not the
    // copy in m_requests, which may move when a nested request is appended.
    Answer answer = m_answers.takeFirst();
    if (answer.during)
        answer.during(request);
    return answer;
}

void ScriptedDialogs::showMessage(Kind kind, const QString &title, const QString &text, QObject *window)
{
    // The size of the log at this moment is stored with the request, so a test can tell what had
    // been logged before the dialog came up.
    take(Slot::Message, {kind, title, text, {}, {}, int(tarvex::myvariable::get_log().size()), window, {}});
}

bool ScriptedDialogs::askQuestion(Kind kind, const QString &title, const QString &text, QObject *window)
{
    return take(Slot::Question, {kind, title, text, {}, {}, int(tarvex::myvariable::get_log().size()), window, {}})
        .consent;
}

QString ScriptedDialogs::chooseFile(const FileRequest &request, QObject *window)
{
    return take(Slot::File,
                {Kind::OpenFile, {}, {}, request, {}, int(tarvex::myvariable::get_log().size()), window, {}})
        .path;
}

QString ScriptedDialogs::chooseFolder(const FolderRequest &request, QObject *window)
{
    return take(Slot::Folder,
                {Kind::OpenFolder, {}, {}, {}, {}, int(tarvex::myvariable::get_log().size()), window, request})
        .path;
}

void ScriptedDialogs::browse(const QUrl &url)
{
    // Bypasses take(), so a URL neither uses up an answer nor counts as a problem.
    m_requests.append({Kind::OpenUrl, {}, {}, {}, url, int(tarvex::myvariable::get_log().size()), {}, {}});
}

// Calls are only counted, and clear() does not reset the count.
void ScriptedDialogs::dismissOpen()
{
    // Nothing is really shown: the request being answered returns the dismissed value, as Dialogs sees to.
    m_dismissals += 1;
}
