// The client area that puts a window's outer frame, whoever draws it, at the stored place and size:
// the frames the desktops draw, and those too thick for the controls, which are never cut; the
// frames an X window manager publishes, in the window's pixels, and which of them the window follows.
#include "window/desktop/window_frame.h"

#include <QTest>

#include <optional>
#include <vector>

namespace {

// The stored window, with its frame, and the corner its lowest and rightmost controls reach.
constexpr QRect StoredOuter(214, 221, 441, 300);
constexpr QSize StoredControls(433, 265);
// Where the window is shown before any frame is known: the client area the classic frame leaves.
const QRect ShownClient = ClientGeometry(StoredOuter, ClassicFrame, StoredControls);
// awesome's frame, which it publishes a moment after a frame of nothing, and the client area for each.
constexpr QMargins AwesomeFrame(1, 21, 1, 1);
constexpr QRect NoFrameClient(214, 221, 441, 300);
constexpr QRect AwesomeClient(215, 242, 439, 278);

// A frame the window manager publishes; where the window is then, none for where it was last put;
// and the client area the window is given for it, none where it keeps what it has.
struct PublishedStep {
    QMargins frame;
    std::optional<QRect> windowAt;
    std::optional<QRect> given;
};
using PublishedSteps = std::vector<PublishedStep>;

} // namespace

Q_DECLARE_METATYPE(std::optional<QMargins>)
Q_DECLARE_METATYPE(PublishedSteps)
Q_DECLARE_METATYPE(std::vector<std::uint32_t>)

class WindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void client_area_puts_the_frame_at_the_outer_geometry_and_keeps_every_control_data();
    void client_area_puts_the_frame_at_the_outer_geometry_and_keeps_every_control();
    void published_frame_is_taken_in_the_windows_pixels_data();
    void published_frame_is_taken_in_the_windows_pixels();
    void published_frames_are_followed_until_the_window_has_its_place_data();
    void published_frames_are_followed_until_the_window_has_its_place();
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

void WindowFrameTest::published_frame_is_taken_in_the_windows_pixels_data()
{
    QTest::addColumn<std::vector<std::uint32_t>>("extents"); // left, right, top, bottom
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<std::optional<QMargins>>("frame");

    // clang-format off
    QTest::newRow("unscaled_as_published") << std::vector<std::uint32_t>{1, 1, 21, 1} << 1.0 << std::optional(AwesomeFrame);
    // openbox at QT_SCALE_FACTOR=2: taken unscaled, the client area is 24 pixels short and 20 too low.
    QTest::newRow("scaled_window_takes_half") << std::vector<std::uint32_t>{2, 2, 48, 2} << 2.0 << std::optional(QMargins(1, 24, 1, 1));
    QTest::newRow("fractional_scale_rounds_to_the_nearest_pixel") << std::vector<std::uint32_t>{1, 1, 26, 1} << 1.25 << std::optional(QMargins(1, 21, 1, 1));
    QTest::newRow("not_four_values_is_no_frame") << std::vector<std::uint32_t>{1, 1, 21} << 1.0 << std::optional<QMargins>();
    // clang-format on
}

void WindowFrameTest::published_frame_is_taken_in_the_windows_pixels()
{
    QFETCH(std::vector<std::uint32_t>, extents);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(std::optional<QMargins>, frame);
    QCOMPARE(FrameInWindowPixels(extents, devicePixelRatio), frame);
}

void WindowFrameTest::published_frames_are_followed_until_the_window_has_its_place_data()
{
    QTest::addColumn<std::optional<QMargins>>("answer");
    QTest::addColumn<PublishedSteps>("steps");

    const QRect movedByUser = AwesomeClient.translated(QPoint(40, 60) - AwesomeClient.topLeft());
    const QMargins thickerTheme(4, 27, 4, 4);
    // clang-format off
    QTest::newRow("zero_then_real_follows_both") << std::optional<QMargins>() << PublishedSteps{
        {QMargins(), {}, NoFrameClient}, {AwesomeFrame, {}, AwesomeClient}};
    QTest::newRow("real_then_unchanged_keeps_its_place_for_good") << std::optional<QMargins>() << PublishedSteps{
        {AwesomeFrame, {}, AwesomeClient}, {AwesomeFrame, {}, {}}, {thickerTheme, {}, {}}};
    // fluxbox after a theme change: the window the user moved to (40, 60) would jump back.
    QTest::newRow("change_after_the_user_moved_it_is_not_followed") << std::optional<QMargins>() << PublishedSteps{
        {AwesomeFrame, {}, AwesomeClient}, {thickerTheme, movedByUser, {}}, {AwesomeFrame, {}, {}}};
    QTest::newRow("change_after_the_user_resized_it_is_not_followed") << std::optional<QMargins>() << PublishedSteps{
        {AwesomeFrame, {}, AwesomeClient}, {thickerTheme, AwesomeClient.adjusted(0, 0, 30, 0), {}}};
    QTest::newRow("first_frame_is_taken_wherever_framing_put_the_window") << std::optional<QMargins>() << PublishedSteps{
        {AwesomeFrame, ShownClient.translated(1, 21), AwesomeClient}};
    QTest::newRow("late_report_of_an_earlier_place_is_no_move") << std::optional<QMargins>() << PublishedSteps{
        {QMargins(), {}, NoFrameClient}, {AwesomeFrame, ShownClient, AwesomeClient}};
    QTest::newRow("answer_published_again_keeps_its_place") << std::optional(AwesomeFrame) << PublishedSteps{
        {AwesomeFrame, {}, {}}, {thickerTheme, {}, {}}};
    QTest::newRow("answer_changed_before_the_user_moves_is_followed") << std::optional(AwesomeFrame) << PublishedSteps{
        {thickerTheme, {}, ClientGeometry(StoredOuter, thickerTheme, StoredControls)}};
    // clang-format on
}

void WindowFrameTest::published_frames_are_followed_until_the_window_has_its_place()
{
    QFETCH(std::optional<QMargins>, answer);
    QFETCH(PublishedSteps, steps);
    QRect client = answer ? ClientGeometry(StoredOuter, *answer, StoredControls) : ShownClient;
    TFrameFollow follow(StoredOuter, StoredControls, client, answer);
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const PublishedStep& published = steps[step];
        client = published.windowAt.value_or(client);
        const std::optional<QRect> given = follow.Published(published.frame, client);
        const auto describe = [](const std::optional<QRect>& area) {
            if (!area)
                return QStringLiteral("nothing");
            QString text;
            QDebug(&text).nospace() << *area;
            return text;
        };
        QVERIFY2(
            given == published.given,
            qPrintable(
                QStringLiteral("step %1 gave %2, not %3").arg(step).arg(describe(given), describe(published.given))));
        client = given.value_or(client);
    }
}

QTEST_APPLESS_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
