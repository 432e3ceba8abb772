// Runs the settings save in its working folder and prints each box it shows ("error:<text>"), for the suite that
// runs it under a file-size limit. Argument "prepared": the process is first set up as the program sets itself
// up at start; "bare": it is not.
#include "myfunction/config.h"
#include "platform/Dialogs.h"
#include "platform/processsetup.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {
class PrintingDialogs : public tarvex::platform::Dialogs
{
protected:
    void showMessage(Kind kind, const QString &, const QString &text, QObject *) override
    {
        const QString name = kind == Kind::Error ? QStringLiteral("error") : QStringLiteral("other");
        std::printf("%s:%s\n", qPrintable(name), text.toUtf8().constData());
        std::fflush(stdout);
    }
    bool askQuestion(Kind, const QString &, const QString &, QObject *) override { return false; }
    QString chooseFile(const FileRequest &, QObject *) override { return {}; }
    QString chooseFolder(const FolderRequest &, QObject *) override { return {}; }
    void browse(const QUrl &) override {}
    void dismissOpen() override {} // nothing stays open: each box is printed and gone
};
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "prepared")
        tarvex::platform::prepareProcess();
    QCoreApplication app(argc, argv);
    PrintingDialogs dialogs;
    tarvex::platform::setDialogs(&dialogs);
    const bool saved = tarvex::myfunction::savesettings(QStringLiteral("./config.json"),
                                                        tarvex::myfunction::DefaultSet::New, true, true, true, true);
    tarvex::platform::setDialogs(nullptr);
    return saved ? 0 : 1;
}
