#include "platform/inlinecompletion.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

#include <algorithm>

namespace tarvex::platform {

namespace {

// Gives the completer the choices of this moment before the entry handles a key or takes the focus, and steps
// through them on Up and Down (Qt's inline completion steps only once something has been typed).
class InlineChoices : public QObject
{
public:
    InlineChoices(QLineEdit *entry, QStringListModel *model, std::function<QStringList()> choices)
        : QObject(entry), m_entry(entry), m_model(model), m_choices(std::move(choices))
    {
        entry->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn) {
            const QStringList now = m_choices();
            // Only a change resets the completer.
            if (now != m_model->stringList())
                m_model->setStringList(now);
            if (event->type() == QEvent::KeyPress && !m_entry->isReadOnly()) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Down || key == Qt::Key_Up) {
                    step(now, key == Qt::Key_Down ? 1 : -1);
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // What the user typed: the text before a selection that reaches the end (a completed or stepped-to rest).
    QString typed() const
    {
        const QString text = m_entry->text();
        const bool restselected =
            m_entry->hasSelectedText() && m_entry->selectionStart() + m_entry->selectedText().size() == text.size();
        return restselected ? text.left(m_entry->selectionStart()) : text;
    }

    // Down: the next older choice that starts with what was typed (from none: the newest); Up: the next newer one,
    // and from the newest back to what was typed.
    void step(const QStringList &choices, int direction)
    {
        const QString prefix = typed();
        QStringList matching;
        for (const QString &choice : choices)
            if (choice.startsWith(prefix))
                matching << choice;
        const qsizetype at = m_entry->text() == prefix ? -1 : matching.indexOf(m_entry->text());
        const qsizetype next = std::clamp<qsizetype>(at + direction, -1, matching.size() - 1);
        if (next == at)
            return;
        const QString text = next < 0 ? prefix : matching.at(next);
        m_entry->setText(text);
        m_entry->setSelection(int(prefix.size()), int(text.size() - prefix.size()));
    }

    QLineEdit *m_entry;
    QStringListModel *m_model;
    std::function<QStringList()> m_choices;
};

} // namespace

void completeinline(QLineEdit *entry, std::function<QStringList()> choices)
{
    auto *completer = new QCompleter(entry);
    auto *model = new QStringListModel(choices(), completer);
    completer->setModel(model);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    entry->setCompleter(completer);
    new InlineChoices(entry, model, std::move(choices));
}

} // namespace tarvex::platform
