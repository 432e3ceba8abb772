#pragma once

#include <QTextEdit>

namespace tarvex::classic {

// The history panel: a read-only scrolled text, 35 characters wide and 25 lines high, one entry a line.
// Adding an entry never moves the view: once the panel is full, new lines are reached by scrolling.
class HistoryPanel : public QTextEdit
{
public:
    static constexpr int columns = 35;
    static constexpr int lines = 25;

    explicit HistoryPanel(QWidget *parent);

    // Appends the text followed by a line feed at the end.
    void appendentry(const QString &text);
    // The panel's whole text: every entry with its line feed.
    QString wholetext() const;
    // The distance between two lines: the font's pixel size and two pixels, so 25 lines fit the window.
    int linepitch() const;
};

} // namespace tarvex::classic
