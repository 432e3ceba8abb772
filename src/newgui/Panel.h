#pragma once

#include <QFrame>
#include <QString>

#include <functional>
#include <vector>

namespace tarvex::newgui {

// A dark frame as large as the main window that covers it and any panel opened before it. Its widgets are
// its children and go with it; each opening builds a new one.
class Panel : public QFrame
{
public:
    // Creates the frame on the main window at (0, 0), on top of everything there, named `name`.
    Panel(const QString &name, bool guarded);

    bool guarded() const { return m_guarded; }

    // The Back action: closes the panel, in a guarded panel only while no operation worker runs
    // (otherwise nothing happens and nothing is shown).
    void destroyframe();

private:
    bool m_guarded;
};

// One button of a panel's column: the name of its action (also the widget's object name), its text,
// accent colour, y position and action.
struct ButtonRow
{
    const char *name;
    QString text;
    QString colour;
    int y;
    std::function<void()> action;
};

// Creates the rows' buttons on the panel, at x = 0, in the order given.
void addbuttons(QWidget *panel, const std::vector<ButtonRow> &rows);

// The action of the panel's Back button.
std::function<void()> backaction(Panel *panel);

} // namespace tarvex::newgui
