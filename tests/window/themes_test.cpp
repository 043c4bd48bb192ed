// The window on the desktop themes people use, light, dark and inverted high-contrast, as its
// pixels show it: every text reads on what it is drawn on.
#include "desktop_palettes.h"
#include "drawn_text.h"
#include "test_main.h"
#include "window/button.h"
#include "window/contrast.h"
#include "window/form1.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

// The memory the process has in RAM, in KiB.
long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Where the fields' red, rather than a grey or a theme's colour, covers most of a pixel.
bool IsFieldRed(QColor pixel)
{
    return pixel.red() - std::max(pixel.green(), pixel.blue()) > 80;
}

} // namespace

class ThemesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void contrast_is_measured_as_wcag_does_data();
    void contrast_is_measured_as_wcag_does();
    void every_text_reads_on_what_it_is_drawn_on_data();
    void every_text_reads_on_what_it_is_drawn_on();
    void a_light_theme_draws_the_buttons_as_qt_does_data();
    void a_light_theme_draws_the_buttons_as_qt_does();
    void buttons_painted_again_on_a_dark_theme_take_no_more_memory();
    void a_fields_menu_is_drawn_in_the_themes_colours_data();
    void a_fields_menu_is_drawn_in_the_themes_colours();

private:
    // Shows the window as the desktop's theme gives Qt the palette: before the window is made.
    void ShowOn(const QPalette& palette);

    QPalette light_;
    std::unique_ptr<TForm1> form_;
};

void ThemesTest::initTestCase()
{
    // The palette the application starts with offscreen: the style's own, light.
    light_ = QApplication::palette();
}

void ThemesTest::cleanup()
{
    form_.reset();
    QApplication::setPalette(light_);
}

void ThemesTest::ShowOn(const QPalette& palette)
{
    QApplication::setPalette(palette);
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void ThemesTest::contrast_is_measured_as_wcag_does_data()
{
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<double>("ratio");

    // clang-format off
    QTest::newRow("black_on_white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the_same_grey") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
    QTest::newRow("white_on_red") << QColor(Qt::white) << QColor(Qt::red) << 3.998;
    QTest::newRow("red_on_aqua") << QColor(Qt::red) << QColor(Qt::cyan) << 3.189;
    QTest::newRow("black_on_dark_grey") << QColor(Qt::black) << QColor(0x3c, 0x3c, 0x3c) << 1.903;
    // clang-format on
}

void ThemesTest::contrast_is_measured_as_wcag_does()
{
    QFETCH(QColor, one);
    QFETCH(QColor, other);
    QFETCH(double, ratio);

    QVERIFY2(std::abs(ContrastRatio(one, other) - ratio) < 0.002,
             qPrintable(QString::number(ContrastRatio(one, other))));
    QCOMPARE(ContrastRatio(other, one), ContrastRatio(one, other));
}

void ThemesTest::every_text_reads_on_what_it_is_drawn_on_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("active");

    // clang-format off
    QTest::newRow("light") << light_ << true;
    QTest::newRow("dark") << DarkPalette() << true;
    QTest::newRow("inverted_high_contrast") << InvertedHighContrastPalette() << true;
    QTest::newRow("mid_grey_buttons") << MidGreyButtonsPalette() << true;
    QTest::newRow("dark_with_backdrop_another_window_active") << DarkPaletteWithBackdrop() << false;
    // clang-format on
}

void ThemesTest::every_text_reads_on_what_it_is_drawn_on()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, active);

    ShowOn(palette);
    for (TEdit* field : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4})
        field->SetText(QStringLiteral("4242"));
    // No caret, which is drawn in the text's colour, and no focus frame.
    form_->setFocus();
    QWidget another;
    if (!active) {
        another.show();
        QVERIFY(QTest::qWaitForWindowExposed(&another));
        another.activateWindow();
        QTRY_VERIFY2(another.isActiveWindow() && !form_->isActiveWindow(),
                     QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                                  : "no window active");
    }
    const QImage drawn = form_->grab().toImage();

    // Each text with the part of its control its caption is drawn in, and the part that shows the
    // face it is drawn on. A button's face is a gradient, top to bottom, of shades none of which
    // outnumbers its caption's pixels: it is read beside the caption, on the caption's rows.
    struct TText {
        QWidget* control;
        QString caption;
        QRect captionArea;
        QRect faceArea;
    };
    QList<TText> texts;
    for (QLabel* label : form_->findChildren<QLabel*>())
        texts.append({label, label->text(), label->rect(), label->rect().adjusted(3, 3, -3, -3)});
    for (QPushButton* button : form_->findChildren<QPushButton*>()) {
        const QRect inside = button->rect().adjusted(3, 3, -3, -3);
        const QRect caption = button->fontMetrics().boundingRect(inside, Qt::AlignCenter, button->text()) & inside;
        const QRect besideCaption(inside.left(), caption.top(), caption.left() - inside.left(), caption.height());
        QVERIFY2(!besideCaption.isEmpty(), qPrintable(button->text() + QStringLiteral(": no face beside the caption")));
        texts.append({button, button->text(), caption, besideCaption});
    }
    for (TEdit* field : form_->findChildren<TEdit*>())
        texts.append(
            {field, field->text(), field->contentsRect().adjusted(2, 2, -2, -2), field->rect().adjusted(3, 3, -3, -3)});
    QCOMPARE(texts.size(), 12);

    QStringList unreadable;
    for (const TText& text : texts) {
        const QPoint place = text.control->mapTo(form_.get(), QPoint(0, 0));
        const QColor face = Face(drawn, text.faceArea.translated(place));
        const QColor ink = Ink(drawn, text.captionArea.translated(place), face);
        const double ratio = ContrastRatio(ink, face);
        const QFont font = text.control->font();
        const QString what =
            QStringLiteral("\"%1\": %2 on %3, %4:1").arg(text.caption, ink.name(), face.name()).arg(ratio, 0, 'f', 2);
        if (ratio < ContrastNeeded(font.pixelSize(), font.bold()))
            unreadable << what;
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void ThemesTest::a_light_theme_draws_the_buttons_as_qt_does_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("look"); // the layout's look for it, as a style sheet would give it

    QTest::newRow("Button1") << "Button1"
                             << "font-size: 16px; text-decoration: underline; color: black;";
    QTest::newRow("Button2") << "Button2"
                             << "font-size: 16px; color: black;";
}

void ThemesTest::a_light_theme_draws_the_buttons_as_qt_does()
{
    QFETCH(QString, button);
    QFETCH(QString, look);

    ShowOn(light_);
    auto* ours = form_->findChild<TButton*>(button);
    QVERIFY(ours);
    QPushButton qts(ours->text(), form_.get());
    qts.setStyleSheet(look);
    qts.setGeometry(ours->geometry());
    qts.show();
    QCOMPARE(ours->grab().toImage(), qts.grab().toImage());
}

void ThemesTest::buttons_painted_again_on_a_dark_theme_take_no_more_memory()
{
    // The style keeps what it draws by the palette's key: a palette made anew at each paint
    // would fill QPixmapCache up to its limit.
    ShowOn(DarkPalette());
    const auto paint = [this](int times) {
        for (int i = 0; i < times; ++i)
            for (QPushButton* button : {form_->Button1, form_->Button2})
                button->grab();
    };
    paint(50);
    const long before = ResidentKiB();
    paint(1000);
    const long gained = ResidentKiB() - before;
    QVERIFY2(gained < 2048, qPrintable(QStringLiteral("%1 KiB gained").arg(gained)));
}

void ThemesTest::a_fields_menu_is_drawn_in_the_themes_colours_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("field");

    // clang-format off
    QTest::newRow("light_file_name") << light_ << "Edit1";
    QTest::newRow("light_position") << light_ << "Edit4";
    QTest::newRow("dark_file_name") << DarkPalette() << "Edit1";
    QTest::newRow("dark_count") << DarkPalette() << "Edit2";
    QTest::newRow("dark_number_read") << DarkPalette() << "Edit3";
    QTest::newRow("high_contrast_position") << InvertedHighContrastPalette() << "Edit4";
    // clang-format on
}

void ThemesTest::a_fields_menu_is_drawn_in_the_themes_colours()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, field);

    ShowOn(palette);
    auto* edit = form_->findChild<TEdit*>(field);
    QVERIFY(edit);
    // Cut, Copy, Delete and Select All enabled: the menu's text at its full colour.
    edit->SetText(QStringLiteral("10"));
    edit->selectAll();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    const QImage drawn = menu->grab().toImage();
    const QRect inside = drawn.rect().adjusted(3, 3, -3, -3);
    const QColor face = Face(drawn, inside);
    const QColor ink = Ink(drawn, inside, face);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(!IsFieldRed(drawn.pixelColor(x, y)), qPrintable(QStringLiteral("red at %1,%2").arg(x).arg(y)));
    QVERIFY2(ContrastRatio(ink, face) >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), face.name())));
    menu->close();
}

TAPPLICATION_TEST_MAIN(ThemesTest)
#include "themes_test.moc"
