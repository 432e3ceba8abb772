#pragma once

#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QProgressBar;

namespace tarvex::platform {

// Rows of long commands under way, one per key the caller gives: a text, a bar where the command tells how far it
// is, and a stop button. One line a row (text, bar, button) or two (text and button above a bar as wide as the row).
class ProgressRows : public QWidget
{
public:
    enum class Shape { OneLine, TwoLines };

    // `changed` is called after a row has been added or removed.
    ProgressRows(QWidget *parent, Shape shape, QString stoptext, std::function<void()> changed);

    // Adds the row of `key`, or brings its text and bar up to date. percent -1: no bar. `stop` is the button's action
    // (kept from the row's first call).
    void setrow(const void *key, const QString &text, int percent, std::function<void()> stop);
    void removerow(const void *key);
    int rows() const { return int(m_rows.size()); }

private:
    struct Row
    {
        QWidget *widget = nullptr; // a child of this one: the widgets go with it
        QLabel *text = nullptr;
        QProgressBar *bar = nullptr;
    };
    Row addrow(std::function<void()> stop);

    Shape m_shape;
    QString m_stoptext;
    std::function<void()> m_changed;
    std::map<const void *, Row> m_rows;
};

} // namespace tarvex::platform
