#pragma once

#include "operations/OperationRunner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Files dropped on a front-end's window run the operations of their file dialogs with the dropped path: an APK
// (".apk" in any case) or an app bundle (".apks", ".xapk", ".apkm" in any case) the install, any other file the
// send-a-file operation, its question first. Several files run one after another, in the order dropped, each with
// its own box and history entry, all for the device connected at the drop; the front-end's guard is held from the
// drop to the last file's end. Once that device is no longer the connected one, the files still waiting are
// dropped, said once. Folders and what is not a file on this computer are refused with a warning, and so is the
// drop as a whole: nothing runs.
namespace tarvex::operations {

struct DroppedFile
{
    Op op;
    QString path;
    bool operator==(const DroppedFile &) const = default;
};

struct Drop
{
    QList<DroppedFile> files; // in the order dropped
    QStringList refused;      // folders, paths that are no file, addresses of other computers: as the user knows them
};

// The operation that a dropped file runs.
Op dropoperation(const QString &path);
// Sorts the dropped addresses (looks at the file system for folders).
Drop sortdrop(const QList<QUrl> &urls);

// What a front-end does for a drop, beside the runner's steps its Reporter does.
class DropTarget
{
public:
    virtual ~DropTarget() = default;
    // GUI thread, while files are dragged over the window: whether the front-end is free to take a drop (not
    // busy; a drop while not connected is taken and says so). Says nothing.
    virtual bool idle() const = 0;
    // Any thread: whether a device is connected.
    virtual bool connected() const = 0;
    // GUI thread, at the drop: the handlers' tests, which refuse as they do (busy: silently; not connected:
    // with the warning). Once for the whole drop.
    virtual bool ready() = 0;
    // GUI thread, when the drop is taken: the guard of the front-end, held until release().
    virtual void hold() = 0;
    // The front-end's reporter of its operations; its release is left out between the files.
    virtual Reporter &reporter() = 0;
    // On the drop's worker, before a file's command (after its question): the handler's last steps.
    virtual void starting(const Operation &) {}
    // On the drop's worker, each file's last step, in place of the reporter's release.
    virtual void ended(const Operation &) {}
    // On the drop's worker, after the last file: lets go of the guard.
    virtual void release() = 0;
};

// GUI thread, while files are dragged over the window: whether a drop would be taken (no box open, no operation
// behind the input guard, and the front-end idle).
bool dropwelcome(const DropTarget &target);

// GUI thread: the drop of `urls` on the front-end's window.
void drop(const QList<QUrl> &urls, DropTarget &target);

} // namespace tarvex::operations
