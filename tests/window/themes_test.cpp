// The window on the desktop themes people use, light, dark and inverted high-contrast, as its
// pixels show it: every text reads on what it is drawn on.
#include "contrast.h"
#include "desktop_palettes.h"
#include "test_main.h"
#include "window/form1.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>

#include <memory>

namespace {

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

void ThemesTest::a_fields_menu_is_drawn_in_the_themes_colours_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("field");

    // clang-format off
    QTest::newRow("light_file_name") << QPalette() << "Edit1";
    QTest::newRow("light_position") << QPalette() << "Edit4";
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

    ShowOn(palette.resolveMask() == 0 ? light_ : palette);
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
    QVERIFY2(!IsFieldRed(ink), qPrintable(ink.name()));
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(!IsFieldRed(drawn.pixelColor(x, y)), qPrintable(QStringLiteral("red at %1,%2").arg(x).arg(y)));
    QVERIFY2(ContrastRatio(ink, face) >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), face.name())));
    menu->close();
}

TAPPLICATION_TEST_MAIN(ThemesTest)
#include "themes_test.moc"
