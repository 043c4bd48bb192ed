// The application around the window: its title, the ways the loop ends, and how a failure that
// leaves a click handler reaches the error box.
#include "drawn_text.h"
#include "modal_box_watch.h"
#include "number/exceptions.h"
#include "test_main.h"
#include "window/contrast.h"
#include "window/form1.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

// Lets a table column hold a callable: Qt Test stores each cell by its metatype, and QFETCH asks
// for it back by that same type.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Runs the application's loop, ended by press from inside it; gives up with 99 if it never ends.
int RunUntil(const std::function<void()>& press)
{
    // A zero timer fires only once events are being processed, so press acts on a running loop.
    // Called directly, an exit asked for before the loop starts would have no effect.
    QTimer::singleShot(0, press);
    // Being local, the timer dies when Run() returns, so a loop that ended in time leaves no late
    // exit(99) behind to end the loop of the next test.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(10s);
    return Application()->Run();
}

// Whether any pixel of the column is touched by ink at all, as a glyph that goes on past it is.
bool ColumnTouched(const QImage& image, int x, QColor face)
{
    for (int y = 0; y < image.height(); ++y)
        if (ContrastRatio(image.pixelColor(x, y), face) > 1.1)
            return true;
    return false;
}

// The sizes of the last `count` parts of glyphs at the end of the lowest line of text drawn in pen
// on face, right to left: runs of columns with pixels more pen than face, in the rows from the
// lowest such pixel up `rows` high.
std::vector<QSize> LastInkRuns(const QImage& image, QColor face, QColor pen, int rows, std::size_t count)
{
    const auto inked = [&](int x, int y) {
        return ContrastRatio(image.pixelColor(x, y), face) > ContrastRatio(image.pixelColor(x, y), pen);
    };
    const auto rowInked = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (inked(x, y))
                return true;
        return false;
    };
    int bottom = image.height() - 1;
    while (bottom >= 0 && !rowInked(bottom))
        --bottom;
    const int top = std::max(bottom - rows + 1, 0);
    std::vector<QSize> runs;
    int width = 0;
    int runTop = bottom + 1;
    int runBottom = -1;
    for (int x = image.width() - 1; x >= -1 && runs.size() < count; --x) {
        bool columnInked = false;
        for (int y = top; x >= 0 && y <= bottom; ++y)
            if (inked(x, y)) {
                columnInked = true;
                runTop = std::min(runTop, y);
                runBottom = std::max(runBottom, y);
            }
        if (columnInked) {
            ++width;
        } else if (width > 0) {
            runs.emplace_back(width, runBottom - runTop + 1);
            width = 0;
            runTop = bottom + 1;
            runBottom = -1;
        }
    }
    return runs;
}

// The sizes, for a failure's message.
QString Sizes(const std::vector<QSize>& sizes)
{
    QStringList shown;
    for (const QSize size : sizes)
        shown << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return shown.join(u' ');
}

// Whether the runs are the same parts of the same glyphs, drawn each at its own fraction of a pixel:
// as many, each as large within a pixel.
bool SameGlyphParts(const std::vector<QSize>& drawn, const std::vector<QSize>& alone)
{
    return std::equal(drawn.begin(), drawn.end(), alone.begin(), alone.end(), [](QSize one, QSize other) {
        return std::abs(one.width() - other.width()) <= 1 && std::abs(one.height() - other.height()) <= 1;
    });
}

// The same for text drawn alone.
std::vector<QSize> DrawnAloneRuns(const QString& text, const QFont& font, QColor face, QColor pen, int rows)
{
    const QFontMetrics metrics(font);
    QImage drawn(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(), QImage::Format_RGB32);
    drawn.fill(face);
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(metrics.height(), metrics.height(), text);
    painter.end();
    return LastInkRuns(drawn, face, pen, rows, std::numeric_limits<std::size_t>::max());
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void title_comes_from_the_program_file_data();
    void title_comes_from_the_program_file();
    void title_is_this_program_files_name();

    void first_form_created_is_the_main_window_with_the_icon();
    void esci_ends_the_loop_with_0();
    void closing_the_window_ends_the_loop_with_0();

    void failure_leaving_a_click_handler_is_shown_with_one_point_added_data();
    void failure_leaving_a_click_handler_is_shown_with_one_point_added();
    void failure_box_cancels_the_mouse_grab();
    void failure_box_fits_the_screen_and_keeps_its_text_whole_data();
    void failure_box_fits_the_screen_and_keeps_its_text_whole();
    void shown_failure_box_keeps_its_size_at_a_layout_request();

private:
    // Set through CreateForm before the first test; this class never deletes it.
    TForm1* Form1 = nullptr;
};

void ApplicationTest::initTestCase()
{
    Application()->CreateForm(Form1);
}

void ApplicationTest::title_comes_from_the_program_file_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // clang-format off
    QTest::newRow("capitals_with_extension") << "/opt/NUMERI.EXE" << "Numeri";
    QTest::newRow("lower_case_stays") << "/usr/bin/numeri" << "numeri";
    QTest::newRow("cut_at_the_first_point") << "/usr/lib/Numeri.tar.gz" << "Numeri";
    // The folders have to go before the cut: "/home/a.b/NuMeRi" gives "NuMeRi", then "Numeri".
    // Cutting first would leave "/home/a" and the title "a".
    QTest::newRow("point_in_a_folder_name_is_not_a_cut") << "/home/a.b/NuMeRi" << "Numeri";
    QTest::newRow("first_character_kept_as_it_is") << "/bin/nUMERI" << "numeri";
    QTest::newRow("accented_capitals_lowered") << "/bin/PERCHÉ" << "Perché";
    QTest::newRow("no_folder") << "NUMERI" << "Numeri";
    // The first point is at index 0, so nothing stands before it and the title is empty.
    QTest::newRow("name_that_starts_with_a_point") << "/bin/.numeri" << "";
    // clang-format on
}

void ApplicationTest::title_comes_from_the_program_file()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleOf(path), title);
}

void ApplicationTest::title_is_this_program_files_name()
{
    // This test's program file is Application_Test.bin, named so to show the rule at work.
    QCOMPARE(Application()->Title(), QStringLiteral("Application_test"));
    // Qt's own application name has to follow the title: "Application_Test.bin" is cut to
    // "Application_Test", then all after the first character is lowered.
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Application_test"));
}

void ApplicationTest::first_form_created_is_the_main_window_with_the_icon()
{
    QCOMPARE(Application()->MainForm(), Form1);
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(!Form1->windowIcon().isNull());
    // QIcon has no equality operator; equal cache keys show that the form uses the application's
    // very icon, not one that merely looks the same.
    QCOMPARE(Form1->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

void ApplicationTest::esci_ends_the_loop_with_0()
{
    QCOMPARE(RunUntil([this] { QTest::mouseClick(Form1->Button2, Qt::LeftButton); }), 0);
}

void ApplicationTest::closing_the_window_ends_the_loop_with_0()
{
    // Closing the QWindow, not the widget, takes the way a close request from the desktop takes.
    // The handle is null until a native window exists, so it is read when press runs.
    QCOMPARE(RunUntil([this] { Form1->windowHandle()->close(); }), 0);
    QVERIFY(!Form1->isVisible());
}

void ApplicationTest::failure_leaving_a_click_handler_is_shown_with_one_point_added_data()
{
    QTest::addColumn<std::function<void()>>("toThrow");
    // The texts of the boxes expected, in order; an empty list means that no box may appear.
    QTest::addColumn<QStringList>("boxTexts");

    // clang-format off
    QTest::newRow("in_out_error") << std::function<void()>([] { throw EInOutError(TFailureCode::FileNotFound); })
                                  << QStringList{"File not found."};
    QTest::newRow("convert_error") << std::function<void()>([] { throw EConvertError("'x' is not a valid integer value"); })
                                   << QStringList{"'x' is not a valid integer value."};
    QTest::newRow("message_ending_in_a_point_gets_another")
        << std::function<void()>([] { throw Exception("Fine."); }) << QStringList{"Fine.."};
    QTest::newRow("abort_is_silent") << std::function<void()>([] { throw EAbort("never shown"); }) << QStringList{};
    QTest::newRow("standard_exception") << std::function<void()>([] { throw std::runtime_error("out of luck"); })
                                        << QStringList{"out of luck."};
    // An int carries no message, so a fixed text is expected in its place, with the point as well.
    QTest::newRow("thrown_non_exception") << std::function<void()>([] { throw 42; })
                                          << QStringList{"Unexpected failure."};
    // clang-format on
}

void ApplicationTest::failure_leaving_a_click_handler_is_shown_with_one_point_added()
{
    QFETCH(std::function<void()>, toThrow);
    QFETCH(QStringList, boxTexts);

    // Bound as the form binds its buttons, so the net under test is the one a click meets.
    QPushButton button;
    // The failure has to be caught inside the bound handler: one that got through would leave
    // click() and break off the test.
    SetOnClick(&button, [toThrow](QObject*) { toThrow(); });
    // Made before the click, because the list is read as soon as click() returns, when the box has
    // already come and gone.
    const ModalBoxWatch boxes;
    button.click();

    QStringList shown;
    for (const ModalBoxWatch::Seen& box : boxes.Boxes()) {
        QCOMPARE(box.title, Application()->Title());
        QCOMPARE(box.icon, QMessageBox::Critical);
        shown << box.text;
    }
    // Comparing whole lists also checks the number of boxes: with none shown the loop above checks
    // nothing, and only this line decides.
    QCOMPARE(shown, boxTexts);
}

void ApplicationTest::failure_box_cancels_the_mouse_grab()
{
    QWidget grabber;
    grabber.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grabber));
    grabber.grabMouse();
    // Makes sure the grab took hold; without it, finding no grabber later would prove nothing.
    QCOMPARE(QWidget::mouseGrabber(), &grabber);

    // Starts as the grabber, not null, so the last check fails too if the callback never runs.
    QWidget* grabberUnderBox = &grabber;
    const ModalBoxWatch boxes([&] { grabberUnderBox = QWidget::mouseGrabber(); });
    Application()->HandleException(std::make_exception_ptr(EInOutError(TFailureCode::FileAccessDenied)));

    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(grabberUnderBox, nullptr);
}

void ApplicationTest::failure_box_fits_the_screen_and_keeps_its_text_whole_data()
{
    QTest::addColumn<QString>("message");

    QString words;
    for (int i = 0; words.size() < 32767; ++i)
        words += QString::number(i * 7919 % 100003, 36) + u' ';
    const int nearlyScreenWide = QGuiApplication::primaryScreen()->availableGeometry().width() * 19 / 20
                                 / QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(u'x');
    // clang-format off
    QTest::newRow("short") << "File not found";
    QTest::newRow("words_that_wrap_into_more_lines_than_the_screen_holds") << words;
    QTest::newRow("one_word_wider_than_the_screen") << QString(100000, u'x');
    // As a position of 140 "x" on a 1024-pixel screen: narrower than the screen, not beside the icon.
    QTest::newRow("one_word_nearly_as_wide_as_the_screen") << QString(nearlyScreenWide, u'x');
    // Where the text is cut, a character is never cut in two: a pair of surrogates, a letter and
    // its accent, the emoji of a family.
    QTest::newRow("emoji_all_through") << QStringLiteral("😀 ").repeated(20000);
    QTest::newRow("one_word_of_emoji_wider_than_the_screen") << QStringLiteral("😀").repeated(50000);
    QTest::newRow("one_word_of_accented_letters") << QStringLiteral("e\u0301").repeated(30000);
    QTest::newRow("one_word_of_emoji_families") << QStringLiteral("👨\u200d👩\u200d👧").repeated(10000);
    // clang-format on
}

void ApplicationTest::failure_box_fits_the_screen_and_keeps_its_text_whole()
{
    QFETCH(QString, message);
    const QString text = message + u'.';

    QRect room, area, ok;
    QString accessibleName, copied;
    QImage label;
    QFont labelFont;
    QColor labelPen;
    const ModalBoxWatch boxes([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        room = box->screen()->availableGeometry();
        // The box's own area: the frame around it is the window manager's, whose sides may stand out
        // where the box is as wide as the screen.
        area = box->geometry();
        const QAbstractButton* button = box->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        const auto* textLabel = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        accessibleName = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(textLabel))->text(QAccessible::Name);
        // The label as the box shows it: as far as the box goes.
        const QImage drawn = box->grab().toImage();
        label = drawn.copy(QRect(textLabel->mapTo(box, QPoint(0, 0)), textLabel->size()) & drawn.rect());
        labelFont = textLabel->font();
        labelPen = textLabel->palette().color(textLabel->foregroundRole());
        QApplication::clipboard()->clear();
        // To the button, which has the focus; the box takes the keys it does not.
        QTest::keySequence(box->button(QMessageBox::Ok), QKeySequence::Copy);
        copied = QApplication::clipboard()->text();
    });
    Application()->HandleException(std::make_exception_ptr(Exception(message.toStdString())));

    QCOMPARE(boxes.Boxes().size(), 1);
    const QString place = QStringLiteral("box %1,%2 %3x%4 on %5x%6")
                              .arg(area.x())
                              .arg(area.y())
                              .arg(area.width())
                              .arg(area.height())
                              .arg(room.width())
                              .arg(room.height());
    QVERIFY2(area.width() <= room.width() && area.top() >= room.top() && area.bottom() <= room.bottom(),
             qPrintable(place));
    QVERIFY2(area.contains(ok) && room.contains(ok), qPrintable(place));
    QCOMPARE(accessibleName, text);
    QCOMPARE(copied, text);
    const QString shown = boxes.Boxes().front().text;
    QStringList lastUnits;
    for (const QChar unit : shown.right(3))
        lastUnits << QString::number(unit.unicode(), 16);
    QVERIFY2(shown.isValidUtf16(), qPrintable("half of a surrogate pair is shown, in " + lastUnits.join(u' ')));
    QVERIFY2(shown == text || (shown.endsWith(u'…') && text.startsWith(shown.chopped(1))), qPrintable(shown.left(80)));
    if (shown != text) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        characters.setPosition(shown.size() - 1);
        QVERIFY2(characters.isAtBoundary(), qPrintable("a character is cut in two, in " + lastUnits.join(u' ')));
    }

    // As drawn: no glyph goes on past the label's right edge, and the text drawn ends as the text
    // shown does, in its ellipsis where it is cut, its point where it is whole.
    const QString drawnAt = QStringLiteral("label drawn %1x%2 in %3").arg(label.width()).arg(label.height()).arg(place);
    QVERIFY2(!label.isNull(), qPrintable(drawnAt));
    const QColor face = Face(label, label.rect());
    QVERIFY2(!ColumnTouched(label, label.width() - 1, face),
             qPrintable("a glyph is cut at the right edge, " + drawnAt));
    const int tailRows = QFontMetrics(labelFont).descent() + QFontMetrics(labelFont).xHeight() / 2;
    const std::vector<QSize> tail = DrawnAloneRuns(shown.right(1), labelFont, face, labelPen, tailRows);
    const std::vector<QSize> end = LastInkRuns(label, face, labelPen, tailRows, tail.size());
    QVERIFY2(SameGlyphParts(end, tail),
             qPrintable(QStringLiteral("the text drawn ends in ink of %1, not in %2 of %3, %4")
                            .arg(Sizes(end), shown.right(1), Sizes(tail), drawnAt)));
}

void ApplicationTest::shown_failure_box_keeps_its_size_at_a_layout_request()
{
    // Each resize of the shown box sends the window manager the box's place as Qt holds it, which
    // can be an earlier one the window manager reported (e2e_frame_kwin_x11: the box at 0, 0).
    struct ResizeCount : QObject {
        int resizes = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            resizes += event->type() == QEvent::Resize ? 1 : 0;
            return false;
        }
    } count;
    QSize before, after;
    const ModalBoxWatch boxes([&] {
        QWidget* box = QApplication::activeModalWidget();
        before = box->size();
        box->installEventFilter(&count);
        QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
        QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
        box->removeEventFilter(&count);
        after = box->size();
    });
    Application()->HandleException(std::make_exception_ptr(Exception("File not found")));

    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(after, before);
    QCOMPARE(count.resizes, 0);
}

TAPPLICATION_TEST_MAIN(ApplicationTest)
#include "application_test.moc"
