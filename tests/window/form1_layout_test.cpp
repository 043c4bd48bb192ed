// The stored layout as the live window shows it: every control's kind, place, text, colours, font
// and cursor, the tab order, and the window around them.
#include "test_main.h"
#include "window/form1.h"

#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtEndian>

#include <cstring>

namespace {

const QColor clAqua(0, 255, 255), clLime(0, 255, 0), clYellow(255, 255, 0), clNavy(0, 0, 128), clRed(255, 0, 0),
    clBlack(0, 0, 0);

// The colour a control paints at a point of its own, read from its rendering.
QColor PaintedAt(QWidget* control, QPoint point)
{
    return control->grab().toImage().pixelColor(point);
}

// A TrueType face under another family name: its family and full names in the name table are
// overwritten in place, which the new name must not outgrow. Empty where it would.
QByteArray RenamedFace(const QString& fontFile, const QString& family)
{
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray face = file.readAll();
    const auto u16 = [&face](qsizetype at) { return qsizetype(qFromBigEndian<quint16>(face.constData() + at)); };
    const auto u32 = [&face](qsizetype at) { return qsizetype(qFromBigEndian<quint32>(face.constData() + at)); };
    for (qsizetype table = 12; table < 12 + 16 * u16(4); table += 16) {
        if (face.sliced(table, 4) != "name")
            continue;
        const qsizetype names = u32(table + 8), strings = names + u16(names + 4);
        for (qsizetype record = names + 6; record < names + 6 + 12 * u16(names + 2); record += 12) {
            // 1: family, 4: full name, 16: typographic family.
            if (const qsizetype id = u16(record + 6); id != 1 && id != 4 && id != 16)
                continue;
            // Macintosh names take a byte a character, the others UTF-16 big-endian.
            QByteArray text = family.toLatin1();
            if (u16(record) != 1) {
                text.clear();
                for (const QChar character : family)
                    text.append(char(character.unicode() >> 8)).append(char(character.unicode() & 0xFF));
            }
            if (text.size() > u16(record + 8))
                return {};
            std::memcpy(face.data() + strings + u16(record + 10), text.constData(), text.size());
            qToBigEndian<quint16>(quint16(text.size()), face.data() + record + 8);
        }
    }
    return face;
}

} // namespace

class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void controls_are_created_in_the_stored_order();
    void tab_goes_round_the_fields_and_buttons_in_the_stored_order();
    void window_starts_at_its_place_with_its_caption_and_empty_fields();
    void window_stands_on_the_button_face_where_the_theme_gives_windows_another();
    void each_field_is_named_by_its_label();
    void layout_face_is_drawn_where_this_machine_has_it();
    void hsplit_cursor_is_our_picture_with_its_hot_spot();
    void icon_is_a_32_pixel_picture_in_16_colours();
};

void Form1LayoutTest::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("background"); // invalid: the style's colour for the control's role
    QTest::addColumn<QColor>("fontColour");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("underlined");
    QTest::addColumn<Qt::CursorShape>("cursor"); // the default: the kind's own shape

    const QColor styles;
    // clang-format off
    QTest::newRow("Label7") << "QLabel" << QRect(120, 0, 167, 24) << "VELDRANO" << clLime << clBlack << 19 << false << Qt::ArrowCursor;
    QTest::newRow("Label8") << "QLabel" << QRect(104, 24, 295, 24) << "Legge da File di numeri casuali" << clYellow << clNavy << 19 << false << Qt::ArrowCursor;
    QTest::newRow("Label1") << "QLabel" << QRect(24, 64, 143, 24) << "File da leggere" << clAqua << clRed << 19 << false << Qt::ArrowCursor;
    QTest::newRow("Edit1") << "TEdit" << QRect(168, 64, 233, 32) << "" << styles << clRed << 19 << false << Qt::IBeamCursor;
    QTest::newRow("Label4") << "QLabel" << QRect(24, 96, 225, 24) << "Visualizza l'elemento N°" << clAqua << clRed << 19 << false << Qt::ArrowCursor;
    QTest::newRow("Edit4") << "TEdit" << QRect(248, 96, 57, 32) << "" << styles << clRed << 19 << false << Qt::IBeamCursor;
    QTest::newRow("Button1") << "TButton" << QRect(16, 120, 65, 33) << "LEGGI" << styles << clBlack << 16 << true << Qt::WhatsThisCursor;
    QTest::newRow("Label2") << "QLabel" << QRect(8, 152, 183, 24) << "N° Numeri Casuali=" << clAqua << clRed << 19 << false << Qt::ArrowCursor;
    QTest::newRow("Edit2") << "TEdit" << QRect(192, 152, 73, 32) << "" << styles << clRed << 19 << false << Qt::IBeamCursor;
    QTest::newRow("Label3") << "QLabel" << QRect(0, 200, 127, 24) << "Numero letto:" << clAqua << clRed << 19 << false << Qt::ArrowCursor;
    QTest::newRow("Edit3") << "TEdit" << QRect(128, 192, 177, 32) << "" << styles << clRed << 19 << false << Qt::IBeamCursor;
    QTest::newRow("Button2") << "TButton" << QRect(0, 240, 73, 25) << "<-- Esci" << styles << clBlack << 16 << false << Qt::BitmapCursor;
    // clang-format on
}

void Form1LayoutTest::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, stored);
    QFETCH(QString, text);
    QFETCH(QColor, background);
    QFETCH(QColor, fontColour);
    QFETCH(int, pixelSize);
    QFETCH(bool, underlined);
    QFETCH(Qt::CursorShape, cursor);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), kind);

    const QFontInfo face(control->font());
    QCOMPARE(face.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(face.pixelSize(), pixelSize);
    QVERIFY(face.bold());
    QCOMPARE(face.underline(), underlined);
    QCOMPARE(control->cursor().shape(), cursor);

    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // A label sizes to its caption in the face drawn, from its stored corner, and must neither
        // clip the caption nor reach past its stored width into the field beside it.
        QCOMPARE(label->pos(), stored.topLeft());
        QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
                 "the caption is clipped");
        QVERIFY2(label->width() <= stored.width(), "the label is wider than its stored width");
        // Label4's stored width reaches one pixel into its field, so the width check alone lets that by.
        if (const QWidget* field = label->buddy())
            QVERIFY2(label->geometry().right() < field->x(), "the label covers the field it names");
        QVERIFY(label->height() <= stored.height());
        QCOMPARE(PaintedAt(label, {0, 0}), background); // opaque, above the caption's letters
        QCOMPARE(label->palette().color(label->foregroundRole()), fontColour);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->geometry(), stored);
        QVERIFY(edit->hasFrame());
        QCOMPARE(PaintedAt(edit, edit->rect().center()), QApplication::palette().color(QPalette::Base));
        QCOMPARE(edit->palette().color(QPalette::Text), fontColour);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->geometry(), stored);
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QCOMPARE(button->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
        QCOMPARE(button->palette().color(QPalette::ButtonText), fontColour);
        QVERIFY2(button->fontMetrics().horizontalAdvance(text) < button->width(), "the caption is clipped");
    }
}

void Form1LayoutTest::controls_are_created_in_the_stored_order()
{
    TForm1 form;
    QStringList created;
    for (QObject* child : form.children())
        if (child->isWidgetType())
            created << child->objectName();
    QCOMPARE(created, QStringList({"Label1", "Label2", "Label3", "Label7", "Label8", "Label4", "Edit1", "Edit2",
                                   "Edit3", "Button2", "Button1", "Edit4"}));
}

void Form1LayoutTest::tab_goes_round_the_fields_and_buttons_in_the_stored_order()
{
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int press = 0; press < 6; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"Edit1", "Edit2", "Edit3", "Button1", "Button2", "Edit4", "Edit1"}));
}

void Form1LayoutTest::window_starts_at_its_place_with_its_caption_and_empty_fields()
{
    TForm1 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Legge File di numri casuali"));
    QCOMPARE(form.pos(), QPoint(214, 221));
    // 441 x 300 with the frame; the client area is what is left inside a classic sizable frame.
    QCOMPARE(form.size(), QSize(433, 273));
    QRect controls;
    for (QWidget* control : form.findChildren<QWidget*>())
        controls |= control->geometry();
    QVERIFY(form.rect().contains(controls));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(form.minimumSize() != form.maximumSize());
    for (TEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    // Characters, the file name's only; the other fields take any length.
    QCOMPARE(form.Edit1->MaxLength(), 50);
    for (TEdit* edit : {form.Edit2, form.Edit3, form.Edit4})
        QCOMPARE(edit->MaxLength(), 0);
}

void Form1LayoutTest::window_stands_on_the_button_face_where_the_theme_gives_windows_another()
{
    // Qt's own palette gives windows and buttons one grey; many desktop themes do not.
    const QPalette themed = QApplication::palette();
    QPalette distinct = themed;
    distinct.setColor(QPalette::Window, QColor(200, 220, 240));
    distinct.setColor(QPalette::Button, QColor(230, 210, 190));
    QApplication::setPalette(distinct);
    TForm1 form;
    const QColor painted = PaintedAt(&form, form.rect().bottomRight() - QPoint(2, 2));
    QApplication::setPalette(themed);
    QCOMPARE(painted, QColor(230, 210, 190));
}

void Form1LayoutTest::each_field_is_named_by_its_label()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // clang-format off
    const std::pair<QLineEdit*, QString> fields[] = {
        {form.Edit1, "File da leggere"},
        {form.Edit4, "Visualizza l'elemento N°"},
        {form.Edit2, "N° Numeri Casuali="},
        {form.Edit3, "Numero letto:"},
    };
    // clang-format on
    for (const auto& [field, name] : fields)
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), name);
}

void Form1LayoutTest::layout_face_is_drawn_where_this_machine_has_it()
{
    // Our machines lack "MS Sans Serif", which the layout names first; a bold face under its name
    // stands in for a machine that has it.
    const int face = QFontDatabase::addApplicationFontFromData(
        RenamedFace(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
                    QStringLiteral("MS Sans Serif")));
    QVERIFY(face >= 0);
    const auto removeFace = qScopeGuard([face] { QFontDatabase::removeApplicationFont(face); });
    QCOMPARE(QFontDatabase::applicationFontFamilies(face), QStringList("MS Sans Serif"));

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QWidget* control : form.findChildren<QWidget*>())
        QVERIFY2(QFontInfo(control->font()).family() == QStringLiteral("MS Sans Serif"),
                 qPrintable(control->objectName() + u' ' + QFontInfo(control->font()).family()));
}

void Form1LayoutTest::hsplit_cursor_is_our_picture_with_its_hot_spot()
{
    TForm1 form;
    const QCursor cursor = form.Button2->cursor();
    QCOMPARE(cursor.hotSpot(), QPoint(16, 14));
    const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(32, 32));
    QCOMPARE(picture, QImage(QStringLiteral(NUMERI_PICTURES "/hsplit.png")).convertToFormat(QImage::Format_ARGB32));
    // Black shapes outlined in white on a see-through ground, and nothing else.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours << picture.pixel(x, y);
    QCOMPARE(colours, QSet<QRgb>({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    // The hot spot lies between the two bars, on the axis of the arrows.
    QCOMPARE(picture.pixel(16, 14), qRgba(0, 0, 0, 0));
    QCOMPARE(picture.pixel(14, 14), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(18, 14), qRgb(0, 0, 0));
}

void Form1LayoutTest::icon_is_a_32_pixel_picture_in_16_colours()
{
    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon, QImage(QStringLiteral(NUMERI_PICTURES "/mainicon.png")).convertToFormat(QImage::Format_ARGB32));
    const QSet<QRgb> sixteenColours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 0 || sixteenColours.contains(pixel),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
}

TAPPLICATION_TEST_MAIN(Form1LayoutTest)
#include "form1_layout_test.moc"
