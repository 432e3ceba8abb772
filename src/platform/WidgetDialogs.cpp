#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace tarvex::platform {

void WidgetDialogs::showMessage(Kind kind, const QString &title, const QString &text)
{
    QWidget *parent = QApplication::activeWindow();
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

bool WidgetDialogs::askQuestion(Kind kind, const QString &title, const QString &text)
{
    QWidget *parent = QApplication::activeWindow();
    if (kind == Kind::YesNo)
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    return QMessageBox::warning(parent, title, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry) ==
           QMessageBox::Retry;
}

QString WidgetDialogs::chooseFile(const FileRequest &request)
{
    const QString filter = request.filterName + QStringLiteral(" (") + request.filterPattern + QLatin1Char(')');
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.directory, filter);
}

void WidgetDialogs::browse(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace tarvex::platform
