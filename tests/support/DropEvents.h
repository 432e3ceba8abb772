#pragma once

// Drags and drops as the platform hands them to a window: what a file manager offers (copy, move or link), sent
// to the window's platform window at a point of it.

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <memory>

struct DragAnswer
{
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline constexpr Qt::DropActions fileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// The addresses as a file manager offers them; `text` adds their plain-text form, as most do.
inline std::unique_ptr<QMimeData> urlsmime(const QList<QUrl> &urls, bool text = true)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    if (text) {
        QStringList lines;
        for (const QUrl &url : urls)
            lines << url.toString();
        mime->setText(lines.join(QLatin1Char('\n')));
    }
    return mime;
}

inline std::unique_ptr<QMimeData> filesmime(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urlsmime(urls);
}

inline std::unique_ptr<QMimeData> textmime(const QString &text)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(text);
    return mime;
}

// The drag entering the window at `point` (in the window's coordinates); the pointer stays there.
inline DragAnswer dragenter(QWidget *window, QPoint point, const QMimeData *mime,
                            Qt::DropActions actions = fileManagerActions)
{
    QDragEnterEvent event(point, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    return {event.isAccepted(), event.dropAction()};
}

inline DragAnswer dragmove(QWidget *window, QPoint point, const QMimeData *mime,
                           Qt::DropActions actions = fileManagerActions)
{
    QDragMoveEvent event(point, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    return {event.isAccepted(), event.dropAction()};
}

inline void dragleave(QWidget *window)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// Enters, then drops at the same point (what the window answered to the drop itself).
inline DragAnswer dropat(QWidget *window, QPoint point, const QMimeData *mime,
                         Qt::DropActions actions = fileManagerActions)
{
    dragenter(window, point, mime, actions);
    QDropEvent event(point, actions, mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    return {event.isAccepted(), event.dropAction()};
}

// A file of the given size (bytes of its name) in `folder`.
inline QString makefile(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(name.toUtf8());
    return path;
}
