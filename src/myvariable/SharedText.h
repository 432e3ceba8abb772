#pragma once

#include <QString>

#include <mutex>

namespace tarvex::myvariable {

// A text that several threads read and write, each access whole.
class SharedText
{
public:
    QString get() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }
    void set(const QString &text)
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
    }

private:
    mutable std::mutex m_mutex;
    QString m_text;
};

} // namespace tarvex::myvariable
