#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace tarvex::platform {

// The real dialogs: Qt's message boxes, file and folder dialogs and desktop services.
class WidgetDialogs : public Dialogs
{
public:
    bool ownedByBox(const QObject *widget) const override;

protected:
    void showMessage(Kind kind, const QString &title, const QString &text, QObject *window) override;
    bool askQuestion(Kind kind, const QString &title, const QString &text, QObject *window) override;
    QString chooseFile(const FileRequest &request, QObject *window) override;
    QString chooseFolder(const FolderRequest &request, QObject *window) override;
    void browse(const QUrl &url) override;
    void dismissOpen() override;
};

} // namespace tarvex::platform
