// The error box's width for its title: wide enough for the title whole in a caption beside the
// caption's icon and buttons, and never wider than its screen.
#include "modal_box_watch.h"
#include "test_main.h"
#include "window/error_box.h"
#include "window/spare_descriptor.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <algorithm>

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void box_is_as_wide_as_its_title_needs_in_the_caption_up_to_its_screen_data();
    void box_is_as_wide_as_its_title_needs_in_the_caption_up_to_its_screen();
};

void ErrorBoxTest::box_is_as_wide_as_its_title_needs_in_the_caption_up_to_its_screen_data()
{
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("program_name") << "Numeri";
    QTest::newRow("title_wider_than_the_text") << QString("Numeri Casuali ").repeated(6).trimmed();
    QTest::newRow("title_wider_than_the_screen") << QString("Numeri Casuali ").repeated(200).trimmed();
    // clang-format on
}

void ErrorBoxTest::box_is_as_wide_as_its_title_needs_in_the_caption_up_to_its_screen()
{
    QFETCH(QString, title);

    QRect available, area;
    int captionHeight = 0;
    const ModalBoxWatch boxes([&] {
        const QWidget* box = QApplication::activeModalWidget();
        available = box->screen()->availableGeometry();
        area = box->geometry();
        // Offscreen no window manager tells its frame, so the box takes the style's title bar.
        captionHeight = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    });
    TSpareDescriptor spare;
    TErrorBox::Show(title, QStringLiteral("File not found"), nullptr, spare);

    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(boxes.Boxes().front().title, title);
    // The caption holds its icon and up to three buttons, each as wide as the caption is tall.
    const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
    const int needed = std::min(titleWidth + 4 * captionHeight, available.width());
    const QString place = QStringLiteral("box at %5 %1 wide, title %2, caption %3 tall, screen %4 wide")
                              .arg(area.width())
                              .arg(titleWidth)
                              .arg(captionHeight)
                              .arg(available.width())
                              .arg(area.x());
    QVERIFY2(area.width() >= needed, qPrintable(place));
    QVERIFY2(area.width() <= available.width(), qPrintable(place));
}

TAPPLICATION_TEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
