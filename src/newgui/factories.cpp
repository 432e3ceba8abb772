#include "newgui/factories.h"

#include "myvariable/myvariable.h"
#include "newgui/look.h"

namespace tarvex::newgui {

namespace {

// Entries: the groove border and the text margin Qt keeps inside the frame, on each side.
constexpr int entryborder = 2;
constexpr int entrymargin = 2;

void place(QWidget *widget, int x, int y, const QSize &size)
{
    widget->setGeometry(x, y, size.width(), size.height());
    widget->raise();
    widget->show();
}

QString labelstylesheet()
{
    return QStringLiteral("QLabel { border: 0; padding: 0; margin: 0; background-color: %1; color: %2; }")
        .arg(look::dark, look::white);
}

} // namespace

AccentButton *create_button(QWidget *gui, const QString &text, int x, int y, const QString &bcolor,
                            const QString &fcolor, std::function<void()> cmd)
{
    auto *button = new AccentButton(text, bcolor, fcolor, gui);
    QObject::connect(button, &QPushButton::clicked, button, [cmd = std::move(cmd)] { cmd(); });
    place(button, x, y, look::buttonsize(button->font()));
    return button;
}

AccentCheckBox *create_checkbox(QWidget *gui, const QString &text, int x, int y, const QString &bcolor,
                                const QString &fcolor, bool &boolean)
{
    auto *checkbox = new AccentCheckBox(text, bcolor, fcolor, gui);
    checkbox->setChecked(boolean);
    QObject::connect(checkbox, &QCheckBox::toggled, checkbox, [&boolean](bool checked) { boolean = checked; });
    place(checkbox, x, y, look::buttonsize(checkbox->font()));
    return checkbox;
}

QLabel *create_label(QWidget *gui, const QString &text, const QFont &font, int x, int y)
{
    auto *label = new QLabel(text, gui);
    label->setFont(look::labelfont(font, text));
    label->setStyleSheet(labelstylesheet());
    place(label, x, y, label->sizeHint());
    return label;
}

QLabel *create_blocklabel(QWidget *gui, const QString &text, const QFont &font, int chars, int lines, int x, int y)
{
    auto *label = new QLabel(text, gui);
    label->setFont(look::labelfont(font, text));
    label->setStyleSheet(labelstylesheet());
    label->setAlignment(Qt::AlignCenter);
    place(label, x, y, look::textblock(label->font(), chars, lines));
    return label;
}

QLabel *create_titlelabel(QWidget *gui)
{
    QLabel *label = create_blocklabel(gui, myvariable::appname, look::labelfont(20, QFont::Bold), 42, 2, -210, -18);
    label->setObjectName(QStringLiteral("titlelabel"));
    return label;
}

QLineEdit *create_entry(QWidget *gui, int x, int y, const QString &text)
{
    auto *entry = new QLineEdit(text, gui);
    entry->setFont(look::entryfont());
    entry->setStyleSheet(QStringLiteral("QLineEdit { border: %1px groove #5a5a5a; padding: 0; background-color: "
                                        "%2; color: %3; }")
                             .arg(entryborder)
                             .arg(look::dark, look::white));
    const int width = look::textblock(entry->font(), 24, 1).width() + 2 * (entryborder + entrymargin);
    place(entry, x, y, QSize(width, entry->sizeHint().height()));
    return entry;
}

} // namespace tarvex::newgui
