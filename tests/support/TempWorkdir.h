#pragma once

#include <QDir>
#include <QTemporaryDir>

// Makes a fresh temporary folder the working directory for the lifetime of the object,
// so config.json and logs/ land there.
class TempWorkdir
{
public:
    TempWorkdir() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~TempWorkdir() { QDir::setCurrent(m_old); }
    TempWorkdir(const TempWorkdir &) = delete;
    TempWorkdir &operator=(const TempWorkdir &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_old;
    QTemporaryDir m_dir;
};
