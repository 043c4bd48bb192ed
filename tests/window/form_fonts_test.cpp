// The fonts the window loads as it is made: the form's own, and not the application's, which none of
// its controls draws with. Each face is asked of Qt's font database once a process, so the window is
// made here first, in a process of its own.
#include "test_main.h"
#include "window/form1.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

// The families Qt's font database was asked to match, from its log: a face loaded for the first
// time is matched, one loaded before is taken from the font cache.
QStringList matchedFamilies;

void CollectMatchedFamily(QtMsgType /*type*/, const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression family(QStringLiteral("looking for best foundry for family '([^']*)'"));
    if (qstrcmp(context.category, "qt.text.font.match") != 0)
        return;
    if (const QRegularExpressionMatch found = family.match(message); found.hasMatch())
        matchedFamilies << found.captured(1);
}

} // namespace

class FormFontsTest : public QObject {
    Q_OBJECT

private slots:
    void the_form_is_made_without_loading_the_applications_font();
};

void FormFontsTest::the_form_is_made_without_loading_the_applications_font()
{
    const QFont applications = QGuiApplication::font();
    QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(CollectMatchedFamily);
    {
        TForm1 form;
        form.grab();
        // Boxes and menus made later still take the application's own font.
        QCOMPARE(QGuiApplication::font(), applications);
        // The log is read: the form's face was matched.
        QVERIFY2(matchedFamilies.contains(form.font().family()), qPrintable(matchedFamilies.join(u", ")));
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY2(!matchedFamilies.contains(applications.family()), qPrintable(matchedFamilies.join(u", ")));
}

TAPPLICATION_TEST_MAIN(FormFontsTest)
#include "form_fonts_test.moc"
