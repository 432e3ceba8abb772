#include "TestClassicSupport.h"
#include "classic/widgets.h"
#include "platform/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>

using namespace classictest;
namespace widgets = tarvex::classic::widgets;

namespace {

const QString serif = QStringLiteral("Noto Serif CJK JP");

struct GroupRow
{
    const char *name;
    int titleChars;
};

const GroupRow maingroups[] = {
    {"connection_group", 34}, {"features_group", 20}, {"history_group", 37}, {"power_group", 30}, {"keys_group", 20}};
const GroupRow fastbootgroups[] = {{"fastboot_power_group", 34}, {"fastboot_features_group", 34}};

// The groups of a window lie inside its area, on no other group, and their titles are still as many characters
// wide as the layout says, in the font they are drawn in.
template <size_t count> void verifygroups(QWidget *window, const QSize &area, const GroupRow (&rows)[count])
{
    QList<QRect> placed;
    for (const GroupRow &row : rows) {
        auto *group = window->findChild<QFrame *>(QLatin1String(row.name));
        QVERIFY2(group, row.name);
        const QRect rect(group->mapTo(window, QPoint(0, 0)), group->size());
        QVERIFY2(QRect(QPoint(0, 0), area).contains(rect),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the %6x%7 window")
                                .arg(QLatin1String(row.name))
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(area.width())
                                .arg(area.height())));
        for (const QRect &other : placed)
            QVERIFY2(!rect.intersects(other),
                     qPrintable(QStringLiteral("%1 lies on another group").arg(QLatin1String(row.name))));
        placed << rect;
        auto *title = group->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).value(0);
        QVERIFY(title);
        const int zero = title->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QVERIFY(title->width() >= row.titleChars * zero);
        QVERIFY(title->width() < (row.titleChars + 2) * zero);
    }
}

// Every text of the window in the classic face at its size, with font merging off: the face has every glyph of
// the interface, and the entry and the history take merging only once they show a glyph it lacks.
void verifyface(QWidget *window, const QStringList &named)
{
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    int texts = 0;
    for (QWidget *widget : widgets) {
        const bool usertext = qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
        if (!(usertext || qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)) ||
            named.contains(widget->objectName()) || widget->window() != window)
            continue;
        ++texts;
        const QString what = widget->objectName() + QLatin1Char(' ') + widget->property("text").toString();
        QVERIFY2(QFontInfo(widget->font()).family() == widgets::facefamily(),
                 qPrintable(what + QStringLiteral(" is drawn in ") + QFontInfo(widget->font()).family()));
        QCOMPARE(widget->font().pointSizeF(), widgets::facesize());
        QVERIFY2(widget->font().styleStrategy() & QFont::NoFontMerging, qPrintable(what));
    }
    QVERIFY(texts > 0);
}

} // namespace

// The classic windows draw every text of their own in one Japanese face, whatever the platform's UI font, and the
// main window's five groups stay inside it and apart: where the face is too wide for them, its size shrinks.
class TestClassicFace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_appfont = QApplication::font(); }
    void init() { failOnThreadWarnings(); }
    void cleanup()
    {
        widgets::useface(QString(), 0);
        QApplication::setFont(m_appfont);
    }

    // The face is a Japanese face, never a serif one.
    void chosenFace()
    {
        const QString face = widgets::facefamily();
        QVERIFY(!face.isEmpty());
        QVERIFY(tarvex::platform::fonts::writesJapanese(face));
        QVERIFY2(!face.contains(QLatin1String("Serif")) && !face.contains(QLatin1String("Mincho")), qPrintable(face));
#ifdef Q_OS_WIN
        const QStringList uifaces{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                                  QStringLiteral("MS UI Gothic")};
        for (const QString &uiface : uifaces)
            if (tarvex::platform::fonts::installed(uiface))
                QCOMPARE(face, uiface);
#else
        if (tarvex::platform::fonts::installed(QStringLiteral("Noto Sans CJK JP")))
            QCOMPARE(face, QStringLiteral("Noto Sans CJK JP"));
#endif
    }

    // Boxes and file dialogs (the application's font) show names the user chose: the face, with merging.
    void boxesTakeTheFaceWithMerging()
    {
        Session session;
        QVERIFY(session.start());
        QCOMPARE(QFontInfo(QApplication::font()).family(), widgets::facefamily());
        QCOMPARE(QApplication::font().pointSizeF(), widgets::facesize());
        QVERIFY(!(QApplication::font().styleStrategy() & QFont::NoFontMerging));
    }

    void groupsFit_data()
    {
        QTest::addColumn<QString>("appfamily");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("default faces") << QString() << QString() << false;
        QTest::newRow("a wide UI font of the platform") << serif << QString() << false;
        QTest::newRow("a wide face") << QString() << serif << true;
        QTest::newRow("a wide face and a wide UI font") << serif << serif << true;
    }

    // The five groups inside 720x420 and apart, the fastboot window's two inside it; with the face chosen here at
    // its first size, with a wide face (serif, 12 points) at a smaller one.
    void groupsFit()
    {
        QFETCH(QString, appfamily);
        QFETCH(QString, face);
        QFETCH(bool, shrinks);
        if (!tarvex::platform::fonts::installed(serif))
            QSKIP("Noto Serif CJK JP is not installed (fonts-noto-cjk)");
        if (!appfamily.isEmpty())
            QApplication::setFont(QFont(appfamily, 12));
        if (!face.isEmpty())
            widgets::useface(face, 12);
        const qreal first = widgets::facesize();
        Session session;
        QVERIFY(session.start());
        QCOMPARE(widgets::facesize() < first, shrinks);
        verifygroups(session.main()->client(), {720, 420}, maingroups);
        verifyface(session.window.get(), {});

        session.trigger(QStringLiteral("fastbootgui_action"));
        QWidget *fastboot = session.find(QStringLiteral("fastbootgui"));
        QVERIFY(fastboot);
        verifygroups(fastboot, fastboot->size(), fastbootgroups);
        verifyface(fastboot, {});
    }

    void oneFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("named"); // title labels that ask for a family of their own
        QTest::newRow("main") << "classicmain" << QStringList{};
        QTest::newRow("settings") << "settinggui" << QStringList{QStringLiteral("title_label")};
        QTest::newRow("fastboot") << "fastbootgui" << QStringList{};
        QTest::newRow("recovery") << "installrecoverygui" << QStringList{QStringLiteral("title_label")};
        QTest::newRow("about") << "aboutgui" << QStringList{QStringLiteral("appname_label")};
    }

    // Group titles, the connection group's widgets, the status line, buttons and labels of every classic window:
    // one face, Latin letters included.
    void oneFace()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, named);
        Session session;
        QVERIFY(session.start());
        if (name == QLatin1String("installrecoverygui")) {
            session.trigger(QStringLiteral("fastbootgui_action"));
            auto *open = session.find<QPushButton>(QStringLiteral("installrecoverygui_button"));
            QVERIFY(open);
            QTest::mousePress(open, Qt::LeftButton); // its buttons act on the press
            QTest::mouseRelease(open, Qt::LeftButton);
        } else if (name != QLatin1String("classicmain")) {
            session.trigger(name + QStringLiteral("_action"));
        }
        QWidget *window = name == QLatin1String("classicmain") ? session.window.get() : session.find(name);
        QVERIFY(window);
        verifyface(window, named);
    }

private:
    QFont m_appfont;
};

QTEST_MAIN(TestClassicFace)
#include "TestClassicFace.moc"
