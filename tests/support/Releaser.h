#pragma once

#include "FakeTools.h"

#include <atomic>
#include <chrono>
#include <thread>

// Releases a held command when the test says so, or after a safety wait: a GUI thread that blocks on the command
// gets control back only then, so the test fails instead of hanging.
class Releaser
{
public:
    Releaser(FakeTools &fakes, const QString &name)
        : m_thread([this, &fakes, name] {
              for (int i = 0; i < 2000 && !m_go; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              m_released = true;
              fakes.release(name);
          })
    {
    }
    ~Releaser()
    {
        m_go = true;
        m_thread.join();
    }
    Releaser(const Releaser &) = delete;
    Releaser &operator=(const Releaser &) = delete;

    void release() { m_go = true; }
    bool released() const { return m_released; }

private:
    std::atomic<bool> m_go{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
