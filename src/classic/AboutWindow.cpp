/*
 * Shows the about window, at most one at a time, and takes it down again. aboutgui() creates the
 * window, fills it through build() and hands it closeaboutgui() as its close handler. The two
 * functions share the window pointer and the flag about_gui_status, which is true while the window
 * may be opened, so both must change together.
 */
#include "classic/AboutWindow.h"

#include "classic/SecondaryWindow.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "myvariable/myvariable.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::classic {

namespace {

// A QPointer becomes null by itself when the window is deleted elsewhere, so the test in
// closeaboutgui() stays valid.
QPointer<SecondaryWindow> window;

void build(SecondaryWindow &about)
{
    auto *layout = new QVBoxLayout(&about);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QLabel *name = widgets::titlelabel(&about, myvariable::appname);
    name->setObjectName(QStringLiteral("appname_label"));
    name->setFont(widgets::titlefont(QStringLiteral("MS ゴシック"), false));
    layout->addWidget(name, 0, Qt::AlignHCenter);

    QLabel *description = widgets::label(
        &about, QStringLiteral("このツールはadbやfastbootをGUIを用いて簡単に操作するために作成されました。") +
                    QLatin1Char('\n') + QStringLiteral("もし、バグなどあればDeveloperまでご連絡ください。"));
    description->setObjectName(QStringLiteral("description_label"));
    description->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #7a7a7a; padding: 1px; }"));
    description->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The first line is wider than the window in most Japanese faces: it wraps instead of being cut off.
    description->setWordWrap(true);
    // The width is that of the first sentence plus 6 pixels, 4 of which go to the border and
    // padding of 1 pixel on either side, but at most the window's width less 8.
    description->setFixedWidth(
        std::min(description->fontMetrics().horizontalAdvance(
                     QStringLiteral("このツールはadbやfastbootをGUIを用いて簡単に操作するために作成されました。")) +
                     6,
                 about.width() - 8));
    layout->addSpacing(10);
    layout->addWidget(description, 0, Qt::AlignHCenter);
    layout->addSpacing(10);

    auto *version = new QLabel(
        QStringLiteral("バージョン: {version}").replace(QStringLiteral("{version}"), myvariable::appversiontext()),
        &about);
    version->setObjectName(QStringLiteral("version_label"));
    layout->addSpacing(14);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    // Takes up the height left over, so the rows above stay together at the top.
    layout->addStretch();
}

} // namespace

void aboutgui()
{
    // False means the window is already open.
    if (!windowflags().about_gui_status)
        return;
    window = new SecondaryWindow(QStringLiteral("aboutgui"), QStringLiteral("このツールについて"), {420, 200},
                                 closeaboutgui);
    build(*window);
    window->show();
    windowflags().about_gui_status = false;
}

void closeaboutgui()
{
    // The window is destroyed while the pointer still leads to it. With no window, the call just
    // resets the flag.
    if (window)
        window->destroywindow();
    window.clear();
    windowflags().about_gui_status = true;
}

} // namespace tarvex::classic
