// A field as assistive tools read it: the text it holds, its whole text as one run of the same
// attributes, which a screen reader cuts the text by, and each character where the field draws it.
#include "test_main.h"
#include "window/form1.h"

#include <QAccessible>
#include <QImage>

#include <algorithm>
#include <memory>

namespace {

QAccessibleTextInterface* TextOf(QLineEdit* field)
{
    return QAccessible::queryAccessibleInterface(field)->textInterface();
}

// Where the field's text colour, red, covers more of a pixel than the white under it.
bool IsInk(QColor pixel)
{
    return pixel.red() - pixel.green() > 80;
}

} // namespace

class AccessibleEditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void the_value_is_the_text_the_field_holds_data();
    void the_value_is_the_text_the_field_holds();
    void a_masked_field_gives_its_mask();
    void one_attribute_run_holds_the_whole_text_at_every_offset();
    void characters_lie_where_the_field_draws_them_data();
    void characters_lie_where_the_field_draws_them();

private:
    std::unique_ptr<TForm1> form_;
};

void AccessibleEditTest::initTestCase()
{
    // As with a screen reader running: Qt then tells of every change as the fields are made.
    QAccessible::setActive(true);
}

void AccessibleEditTest::init()
{
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void AccessibleEditTest::cleanup()
{
    form_.reset();
}

void AccessibleEditTest::the_value_is_the_text_the_field_holds_data()
{
    QTest::addColumn<QString>("text");

    // The field draws a control character as a space; the read, and the box that names the
    // position, use the character itself.
    // clang-format off
    QTest::newRow("shift_in") << QStringLiteral("\x0f");
    QTest::newRow("escape_among_digits") << QStringLiteral("1\x1b" "2");
    QTest::newRow("nak_after_a_space") << QStringLiteral(" \x15");
    QTest::newRow("tab_and_unit_separator") << QStringLiteral("\t7\x1f");
    QTest::newRow("delete_and_c1_control") << QStringLiteral("\x7f" "3\u0090");
    QTest::newRow("plain_text") << QStringLiteral("4242 (è l'ultimo)");
    // clang-format on
}

void AccessibleEditTest::the_value_is_the_text_the_field_holds()
{
    QFETCH(QString, text);

    for (TEdit* field : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4}) {
        field->SetText(text);
        QCOMPARE(field->text(), text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(accessible->text(QAccessible::Value), text);
        QCOMPARE(accessible->textInterface()->text(0, int(text.size())), text);
        QCOMPARE(accessible->textInterface()->characterCount(), text.size());
    }
}

void AccessibleEditTest::a_masked_field_gives_its_mask()
{
    TEdit* field = form_->Edit4;
    field->setEchoMode(QLineEdit::Password);
    field->SetText(QStringLiteral("1\x0f"
                                  "2"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(accessible->text(QAccessible::Value), field->displayText());
    QVERIFY(!accessible->text(QAccessible::Value).contains(u'1'));
    QCOMPARE(accessible->textInterface()->text(0, 3), field->displayText());
}

void AccessibleEditTest::one_attribute_run_holds_the_whole_text_at_every_offset()
{
    for (TEdit* field : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4}) {
        for (const QString& text : {QString(), QStringLiteral("10"), QStringLiteral("4242 (è l'ultimo)")}) {
            field->SetText(text);
            const QAccessibleTextInterface* accessible = TextOf(field);
            QCOMPARE(accessible->characterCount(), text.size());
            for (int offset = 0; offset <= text.size(); ++offset) {
                int start = -1, end = -1;
                accessible->attributes(offset, &start, &end);
                QVERIFY2(std::pair(start, end) == std::pair(0, int(text.size())), qPrintable(field->objectName()));
            }
        }
    }
}

void AccessibleEditTest::characters_lie_where_the_field_draws_them_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromTheEnd"); // the caret at the end, which scrolls a long text

    const QString longName = QString(u'n').repeated(46) + ".bin";
    // clang-format off
    QTest::newRow("short_text_from_its_start") << "Edit2" << "10" << false;
    QTest::newRow("long_name_from_its_start") << "Edit1" << longName << false;
    QTest::newRow("long_name_scrolled_to_its_end") << "Edit1" << longName << true;
    // clang-format on
}

void AccessibleEditTest::characters_lie_where_the_field_draws_them()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, fromTheEnd);

    auto* edit = form_->findChild<TEdit*>(field);
    QVERIFY(edit);
    // A field without the focus draws no caret, which is in the text's colour too.
    form_->Edit4->setFocus();
    edit->SetText(text);
    if (fromTheEnd)
        edit->end(false);
    const QImage drawn = edit->grab().toImage();

    const QAccessibleTextInterface* accessible = TextOf(edit);
    const QPoint origin = edit->mapToGlobal(QPoint(0, 0));
    // The characters' places in the field: those it shows whole, and those it shows at all.
    QList<QRect> whole, shown;
    for (int offset = 0; offset < text.size(); ++offset) {
        const QRect character = accessible->characterRect(offset).translated(-origin);
        QVERIFY2(!character.isEmpty(), qPrintable(QString::number(offset)));
        if (edit->contentsRect().contains(character))
            whole << character;
        if (edit->contentsRect().intersects(character))
            shown << character;
    }
    QVERIFY(!whole.isEmpty());

    // Each character shown whole has ink in its place, and all the ink lies in the place of one,
    // give or take the pixel that a glyph may reach past its advance.
    for (const QRect& character : whole) {
        bool inked = false;
        for (int x = character.left(); x <= character.right() && !inked; ++x)
            for (int y = 0; y < drawn.height() && !inked; ++y)
                inked = IsInk(drawn.pixelColor(x, y));
        QVERIFY2(inked, qPrintable(QStringLiteral("no ink at x %1").arg(character.left())));
    }
    for (int x = 0; x < drawn.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < drawn.height() && !inked; ++y)
            inked = IsInk(drawn.pixelColor(x, y));
        const bool placed = std::any_of(shown.begin(), shown.end(), [x](const QRect& character) {
            return character.left() - 1 <= x && x <= character.right() + 1;
        });
        QVERIFY2(!inked || placed, qPrintable(QStringLiteral("ink at x %1 is no character's").arg(x)));
    }
}

TAPPLICATION_TEST_MAIN(AccessibleEditTest)
#include "accessible_edit_test.moc"
