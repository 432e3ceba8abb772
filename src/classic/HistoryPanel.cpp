#include "classic/HistoryPanel.h"

#include "classic/widgets.h"
#include "platform/fonts.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace tarvex::classic {

HistoryPanel::HistoryPanel(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("logs_text"));
    // The face alone until an entry holds a glyph it lacks (appendentry).
    setFont(widgets::defaultfont());
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid #a0a0a0; background: white; }"));
    document()->setDocumentMargin(2);

    QTextBlockFormat format;
    format.setLineHeight(linepitch(), QTextBlockFormat::FixedHeight);
    QTextCursor(document()).setBlockFormat(format); // new blocks inherit it

    const int frame = 2 * frameWidth() + 2 * int(document()->documentMargin());
    setFixedSize(widgets::charwidth(this, columns) + verticalScrollBar()->sizeHint().width() + frame,
                 lines * linepitch() + frame);
}

int HistoryPanel::linepitch() const
{
    return QFontInfo(font()).pixelSize() + 2;
}

void HistoryPanel::appendentry(const QString &text)
{
    // An entry may hold what the user typed (an address): glyphs the face lacks come from other faces.
    if (platform::fonts::lacksGlyphs(font(), text))
        setFont(widgets::entryfont());
    const int vertical = verticalScrollBar()->value();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text + QLatin1Char('\n'));
    verticalScrollBar()->setValue(vertical);
}

QString HistoryPanel::wholetext() const
{
    return toPlainText();
}

} // namespace tarvex::classic
