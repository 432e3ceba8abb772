#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace tarvex::platform {

namespace {

// A box is centred over its parent's window. The asking window while it is shown; else (at start, before
// any window is shown) whatever window is active, or none, which centres the box on the screen.
QWidget *parentfor(QObject *asking)
{
    auto *widget = qobject_cast<QWidget *>(asking);
    if (widget && widget->window()->isVisible())
        return widget->window();
    return QApplication::activeWindow();
}

// The widget a window belongs to: its parent, or for a window without one the widget it hands its focus to
// (a completer's list hands it to the field it completes).
const QWidget *owner(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent;
    const QWidget *proxy = window->focusProxy();
    return proxy && !window->isAncestorOf(proxy) ? proxy : nullptr;
}

} // namespace

bool WidgetDialogs::ownedByBox(const QObject *object) const
{
    if (!object || !object->isWidgetType())
        return false;
    for (auto *widget = static_cast<const QWidget *>(object); widget; widget = owner(widget->window()))
        if (qobject_cast<const QDialog *>(widget->window()))
            return true;
    return false;
}

void WidgetDialogs::showMessage(Kind kind, const QString &title, const QString &text, QObject *window)
{
    QWidget *parent = parentfor(window);
    switch (kind) {
    case Kind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case Kind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    default:
        QMessageBox::information(parent, title, text);
        break;
    }
}

bool WidgetDialogs::askQuestion(Kind kind, const QString &title, const QString &text, QObject *window)
{
    QWidget *parent = parentfor(window);
    if (kind == Kind::YesNo)
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    return QMessageBox::warning(parent, title, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry) ==
           QMessageBox::Retry;
}

QString WidgetDialogs::chooseFile(const FileRequest &request, QObject *window)
{
    QString filter = request.filterName + QStringLiteral(" (") + request.filterPattern + QLatin1Char(')');
    if (!request.secondName.isEmpty())
        filter += QStringLiteral(";;") + request.secondName + QStringLiteral(" (") + request.secondPattern +
                  QLatin1Char(')');
    return QFileDialog::getOpenFileName(parentfor(window), request.title, request.directory, filter);
}

QString WidgetDialogs::chooseFolder(const FolderRequest &request, QObject *window)
{
    return QFileDialog::getExistingDirectory(parentfor(window), request.title, request.directory);
}

void WidgetDialogs::browse(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void WidgetDialogs::dismissOpen()
{
    // Rejecting the top one uncovers the one below it, if any; each returns from its own loop in turn.
    while (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        box->reject();
}

} // namespace tarvex::platform
