// The client area that puts a window's outer frame, whoever draws it, at the stored place and size:
// the frames the desktops draw, and those too thick for the controls, which are never cut.
#include "window/desktop/window_frame.h"

#include <QTest>

namespace {

// The stored window, with its frame, and the corner its lowest and rightmost controls reach.
constexpr QRect StoredOuter(214, 221, 441, 300);
constexpr QSize StoredControls(433, 265);

} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void client_area_puts_the_frame_at_the_outer_geometry_and_keeps_every_control_data();
    void client_area_puts_the_frame_at_the_outer_geometry_and_keeps_every_control();
};

void WindowFrameTest::client_area_puts_the_frame_at_the_outer_geometry_and_keeps_every_control_data()
{
    QTest::addColumn<QMargins>("frame"); // left, top, right, bottom
    QTest::addColumn<QSize>("controls");
    QTest::addColumn<QRect>("client");

    // clang-format off
    QTest::newRow("classic_frame_leaves_the_stored_client_area") << ClassicFrame << StoredControls << QRect(218, 244, 433, 273);
    QTest::newRow("thin_border_and_caption") << QMargins(1, 20, 1, 5) << StoredControls << QRect(215, 241, 439, 275);
    QTest::newRow("no_frame_at_all") << QMargins() << StoredControls << QRect(214, 221, 441, 300);
    QTest::newRow("caption_too_thick_keeps_the_controls_height") << QMargins(0, 41, 0, 0) << StoredControls << QRect(214, 262, 441, 265);
    QTest::newRow("caption_and_border_too_thick_keep_it_too") << QMargins(5, 37, 5, 5) << StoredControls << QRect(219, 258, 433, 265);
    QTest::newRow("sides_too_thick_keep_the_controls_width") << QMargins(10, 20, 10, 5) << StoredControls << QRect(224, 241, 433, 275);
    QTest::newRow("controls_smaller_than_the_room_leave_it") << QMargins(1, 20, 1, 5) << QSize(100, 100) << QRect(215, 241, 439, 275);
    // clang-format on
}

void WindowFrameTest::client_area_puts_the_frame_at_the_outer_geometry_and_keeps_every_control()
{
    QFETCH(QMargins, frame);
    QFETCH(QSize, controls);
    QFETCH(QRect, client);
    QCOMPARE(ClientGeometry(StoredOuter, frame, controls), client);
}

QTEST_APPLESS_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
