#pragma once

#include <QString>

#include <exception>
#include <string>

namespace tarvex::rpc {

// The IPC client's own error: no channel could be opened, or the channel ended in the middle of a frame.
class DiscordIpcError : public std::exception
{
public:
    explicit DiscordIpcError(const QString &message) : m_message(message), m_utf8(message.toStdString()) {}

    const char *what() const noexcept override { return m_utf8.c_str(); }
    QString message() const { return m_message; }

private:
    QString m_message;
    std::string m_utf8;
};

} // namespace tarvex::rpc
