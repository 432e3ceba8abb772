// The program's send-a-file worker alone, for the benchmark (bench/push.sh): pushes the file given to the device
// given, as the worker of "ファイルを送る" does (its progress looked at about twice a second from the first second),
// with no window and no box, and prints on its standard output how many progress updates it made and whether the
// push succeeded. Usage: pushbench SERIAL FILE
#include "operations/OperationRunner.h"
#include "operations/table.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

using namespace tarvex;

namespace {

// Every box is dismissed at once.
class NoDialogs : public platform::Dialogs
{
protected:
    void showMessage(Kind, const QString &, const QString &, QObject *) override {}
    bool askQuestion(Kind, const QString &, const QString &, QObject *) override { return false; }
    QString chooseFile(const FileRequest &, QObject *) override { return {}; }
    QString chooseFolder(const FolderRequest &, QObject *) override { return {}; }
    void browse(const QUrl &) override {}
    void dismissOpen() override {}
};

class CountingReporter : public operations::Reporter
{
public:
    explicit CountingReporter(QString serial) : m_serial(std::move(serial)) {}
    QString serial() const override { return m_serial; }
    void record(const operations::Operation &, const operations::Outcome &outcome) override { log = outcome.log; }
    void release(const operations::Operation &) override {}
    void progress(const operations::Progress &) override { ++updates; }
    void progressended(const std::shared_ptr<operations::Transfer> &) override {}

    int updates = 0;
    QString log;

private:
    QString m_serial;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: pushbench SERIAL FILE\n";
        return 2;
    }
    NoDialogs dialogs;
    platform::setDialogs(&dialogs);
    CountingReporter reporter(QString::fromLocal8Bit(argv[1]));
    const QString path = QString::fromLocal8Bit(argv[2]);
    QThread *worker = QThread::create(
        [&] { operations::work(operations::operation(operations::Op::Push), path, reporter); });
    QObject::connect(worker, &QThread::finished, &app, &QCoreApplication::quit);
    worker->start();
    app.exec();
    worker->wait();
    delete worker;
    QTextStream(stdout) << "{\"updates\": " << reporter.updates << ", \"ok\": "
                        << (reporter.log == operations::operation(operations::Op::Push).success.log ? "true" : "false")
                        << "}\n";
    return 0;
}
