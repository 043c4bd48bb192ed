// Form1 at work: real clicks on "LEGGI" over a small number file, the error box of a failed
// request, and the keys that must press nothing.
#include "modal_box_watch.h"
#include "number/message_beep.h"
#include "test_main.h"
#include "tests/number/record_bytes.h"
#include "window/form1.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// Counts the beeps of the program's bell, which stays installed underneath.
class BeepCount {
public:
    BeepCount()
        : bell_(SetMessageBeep([this] {
              ++beeps_;
              bell_();
          }))
    {
    }
    ~BeepCount() { SetMessageBeep(bell_); }

    bool BellInstalled() const { return static_cast<bool>(bell_); }
    int Beeps() const { return beeps_; }

private:
    int beeps_ = 0;
    std::function<void()> bell_;
};

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void click_on_leggi_shows_count_and_number_and_beeps_once_data();
    void click_on_leggi_shows_count_and_number_and_beeps_once();
    void failed_request_shows_the_box_and_the_window_works_after_data();
    void failed_request_shows_the_box_and_the_window_works_after();
    void file_name_field_takes_at_most_50_characters();
    void result_field_shows_its_text_from_the_start_data();
    void result_field_shows_its_text_from_the_start();
    void busy_cursor_while_the_request_runs_and_none_after_data();
    void busy_cursor_while_the_request_runs_and_none_after();
    void keys_press_only_the_focused_button_data();
    void keys_press_only_the_focused_button();
    void enter_in_a_field_after_the_buttons_had_the_focus_presses_nothing();

private:
    // Clicks where button stands in its window, as the desktop delivers a click: whatever covers
    // the button there, or a box that blocks the window, gets the click instead.
    static void Click(QPushButton* button)
    {
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(button->window(), button->rect().center()));
    }
    // Writes a number file into the test's folder; returns the name it is opened by from there.
    QString WriteNumbers(const QString& name, std::initializer_list<std::int32_t> numbers);
    // A file of that many bytes, all zero, that takes no room on the disk.
    QString WriteSparse(const QString& name, qint64 size);

    QTemporaryDir folder_;
    QString tenNumbers_;
    std::unique_ptr<TForm1> form_;
};

QString Form1Test::WriteNumbers(const QString& name, std::initializer_list<std::int32_t> numbers)
{
    const QByteArray bytes = QByteArray::fromStdString(RecordBytes(numbers));
    QFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
    return name;
}

QString Form1Test::WriteSparse(const QString& name, qint64 size)
{
    QFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
    return name;
}

void Form1Test::initTestCase()
{
    QVERIFY(folder_.isValid());
    // Names relative to the fixtures' folder fit the 50 characters of the file name field, wherever
    // the temporary folder lies.
    QVERIFY(QDir::setCurrent(folder_.path()));
    tenNumbers_ = WriteNumbers("dieci.bin", {11, -22, 33, -44, 55, -66, 77, -88, 99, -2147483647 - 1});
}

void Form1Test::init()
{
    form_ = std::make_unique<TForm1>();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void Form1Test::cleanup()
{
    form_.reset();
}

void Form1Test::click_on_leggi_shows_count_and_number_and_beeps_once_data()
{
    QTest::addColumn<QString>("fileName"); // empty: the file of ten numbers
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("number");

    // clang-format off
    QTest::newRow("first") << "" << "1" << "10" << "11";
    QTest::newRow("last_as_smallest_number") << "" << "10" << "10" << "-2147483648";
    QTest::newRow("beyond_the_end_adds_the_note") << "" << "11" << "10" << "-2147483648 (è l'ultimo)";
    QTest::newRow("name_with_accent_and_space") << WriteNumbers("più numeri.bin", {7, 8}) << "  2" << "2" << "8";
    // clang-format on
}

void Form1Test::click_on_leggi_shows_count_and_number_and_beeps_once()
{
    QFETCH(QString, fileName);
    QFETCH(QString, position);
    QFETCH(QString, count);
    QFETCH(QString, number);

    const BeepCount beeps;
    QVERIFY2(beeps.BellInstalled(), "the application points the beep at the desktop's bell");
    const ModalBoxWatch boxes;
    form_->Edit1->setText(fileName.isEmpty() ? tenNumbers_ : fileName);
    form_->Edit4->setText(position);
    form_->Edit3->setText("typed by the user");

    Click(form_->Button1);

    QCOMPARE(boxes.Boxes().size(), 0);
    QCOMPARE(form_->Edit2->text(), count);
    QCOMPARE(form_->Edit3->text(), number);
    QCOMPARE(beeps.Beeps(), 1);
}

void Form1Test::failed_request_shows_the_box_and_the_window_works_after_data()
{
    QTest::addColumn<QString>("fileName"); // empty: the file of ten numbers
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("count"); // what Edit2 shows after the box

    // clang-format off
    QTest::newRow("no_such_file") << "assente.bin" << "1" << "File not found." << "old";
    QTest::newRow("folder_missing") << "assente/numeri.bin" << "1" << "Invalid filename." << "old";
    QTest::newRow("empty_position_after_the_count") << "" << "" << "'' is not a valid integer value." << "10";
    QTest::newRow("position_with_trailing_space") << "" << "7 " << "'7 ' is not a valid integer value." << "10";
    QTest::newRow("position_looking_like_markup_is_shown_as_typed")
        << "" << "<b>7</b>" << "'<b>7</b>' is not a valid integer value." << "10";
    // clang-format on
    const QString withNul = QStringLiteral("7") + QChar(u'\0') + QStringLiteral("8");
    // clang-format off
    QTest::newRow("position_holding_a_nul_is_shown_whole")
        << "" << withNul << "'" + withNul + "' is not a valid integer value." << "10";
    // clang-format on
}

void Form1Test::failed_request_shows_the_box_and_the_window_works_after()
{
    QFETCH(QString, fileName);
    QFETCH(QString, position);
    QFETCH(QString, boxText);
    QFETCH(QString, count);

    const BeepCount beeps;
    qsizetype leggiClicksUnderBox = -1;
    const ModalBoxWatch boxes([&] {
        const QSignalSpy leggi(form_->Button1, &QPushButton::clicked);
        Click(form_->Button1);
        leggiClicksUnderBox = leggi.count();
    });
    form_->Edit1->setText(fileName.isEmpty() ? tenNumbers_ : fileName);
    form_->Edit4->setText(position);
    form_->Edit2->setText("old");
    form_->Edit3->setText("old");

    Click(form_->Button1);

    QCOMPARE(boxes.Boxes().size(), 1);
    const ModalBoxWatch::Seen& box = boxes.Boxes().front();
    QCOMPARE(box.title, Application()->Title());
    QCOMPARE(box.text, boxText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY2(leggiClicksUnderBox == 0, "the window must take no input while the box is up");
    QCOMPARE(form_->Edit2->text(), count);
    QCOMPARE(form_->Edit3->text(), QStringLiteral("old"));
    QCOMPARE(beeps.Beeps(), 0);

    // The window is back and reads again.
    QTRY_VERIFY(form_->isActiveWindow());
    form_->Edit1->setText(tenNumbers_);
    form_->Edit4->setText("3");
    Click(form_->Button1);
    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(form_->Edit3->text(), QStringLiteral("33"));
    QCOMPARE(beeps.Beeps(), 1);
}

void Form1Test::file_name_field_takes_at_most_50_characters()
{
    // Characters, not bytes: the name the field shows is the name the request opens.
    const QString fiftyCharacters = QString(45, u'è') + "!.bin";
    QApplication::clipboard()->setText(fiftyCharacters + "ignored");
    form_->Edit1->setFocus();
    QTest::keySequence(form_->Edit1, QKeySequence::Paste);
    QCOMPARE(form_->Edit1->text(), fiftyCharacters);

    form_->Edit1->clear();
    QTest::keyClicks(form_->Edit1, QString(60, u'x'));
    QCOMPARE(form_->Edit1->text(), QString(50, u'x'));
}

namespace {

// The first and the last column in which a field's rendering shows its text's red.
std::pair<int, int> InkColumns(const QImage& field)
{
    int first = field.width(), last = -1;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            if (const QRgb pixel = field.pixel(x, y); qRed(pixel) - qGreen(pixel) > 60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

void Form1Test::result_field_shows_its_text_from_the_start_data()
{
    QTest::addColumn<QString>("fileName"); // empty: the file of ten numbers
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");

    // clang-format off
    QTest::newRow("count_of_a_1_GiB_file")
        << WriteSparse("grande.bin", 4 * qint64(268435458)) << "1" << "Edit2" << "268435458";
    QTest::newRow("smallest_number_beyond_the_end") << "" << "11" << "Edit3" << "-2147483648 (è l'ultimo)";
    // clang-format on
}

void Form1Test::result_field_shows_its_text_from_the_start()
{
    QFETCH(QString, fileName);
    QFETCH(QString, position);
    QFETCH(QString, field);
    QFETCH(QString, shown);

    const ModalBoxWatch boxes;
    form_->Edit1->setText(fileName.isEmpty() ? tenNumbers_ : fileName);
    form_->Edit4->setText(position);
    Click(form_->Button1);
    QCOMPARE(boxes.Boxes().size(), 0);

    // text() is whole however the field scrolls: only the drawing shows which part a person reads.
    auto* result = form_->findChild<QLineEdit*>(field);
    QCOMPARE(result->text(), shown);
    QVERIFY2(result->fontMetrics().horizontalAdvance(shown) > result->width(), "the text must be wider than its field");

    // Three characters fit the field, so a field holding only them draws them from its left margin.
    TForm1 reference;
    auto* start = reference.findChild<QLineEdit*>(field);
    start->setText(shown.left(3));
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    const QImage drawn = result->grab().toImage();
    const QImage startDrawn = start->grab().toImage();
    const auto [firstInk, lastInk] = InkColumns(startDrawn);
    QVERIFY(firstInk < lastInk);
    // Up to the middle of the three: where the fourth character follows, its shape may touch them.
    const QRect firstCharacters(0, 0, (firstInk + lastInk) / 2, drawn.height());
    QCOMPARE(drawn.copy(firstCharacters), startDrawn.copy(firstCharacters));
}

void Form1Test::busy_cursor_while_the_request_runs_and_none_after_data()
{
    QTest::addColumn<QString>("fileName"); // empty: the file of ten numbers
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("countShown");

    // clang-format off
    QTest::newRow("success") << "" << "3" << 0 << true;
    QTest::newRow("failure_after_the_count") << "" << "x" << 1 << true;
    QTest::newRow("failure_at_the_open") << "assente.bin" << "1" << 1 << false;
    // clang-format on
}

void Form1Test::busy_cursor_while_the_request_runs_and_none_after()
{
    QFETCH(QString, fileName);
    QFETCH(QString, position);
    QFETCH(int, boxes);
    QFETCH(bool, countShown);

    // The count is written halfway through the request, so the cursor then is the one it runs under.
    QList<std::optional<Qt::CursorShape>> underWay;
    const auto noted = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional(cursor->shape()) : std::nullopt;
    };
    connect(form_->Edit2, &QLineEdit::textChanged, form_.get(), [&] { underWay << noted(); });
    QList<std::optional<Qt::CursorShape>> underBox;
    const ModalBoxWatch watch([&] { underBox << noted(); });
    form_->Edit1->setText(fileName.isEmpty() ? tenNumbers_ : fileName);
    form_->Edit4->setText(position);

    Click(form_->Button1);

    using Shapes = QList<std::optional<Qt::CursorShape>>;
    QCOMPARE(underWay, countShown ? Shapes{Qt::WaitCursor} : Shapes{});
    QCOMPARE(watch.Boxes().size(), boxes);
    QCOMPARE(underBox, Shapes(boxes, std::nullopt));
    QCOMPARE(noted(), std::nullopt);
}

void Form1Test::keys_press_only_the_focused_button_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("leggiClicks");
    QTest::addColumn<int>("esciClicks");

    // clang-format off
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool pressesAFocusedButton;
    } keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad_Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Ctrl_Return", Qt::Key_Return, Qt::ControlModifier, false},
    };
    // clang-format on
    for (const QByteArray control : {"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Button2"})
        for (const auto& [keyName, key, modifiers, pressesAFocusedButton] : keys) {
            if (control.startsWith("Edit") && key == Qt::Key_Space)
                continue; // in a field a space is text
            // clang-format off
            QTest::newRow(control + '_' + keyName)
                << QString::fromLatin1(control) << int(key) << modifiers
                << int(pressesAFocusedButton && control == "Button1") << int(pressesAFocusedButton && control == "Button2");
            // clang-format on
        }
}

void Form1Test::keys_press_only_the_focused_button()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, leggiClicks);
    QFETCH(int, esciClicks);

    form_->Edit1->setText(tenNumbers_);
    form_->Edit4->setText("1");
    auto* focused = form_->findChild<QWidget*>(control);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const QSignalSpy leggi(form_->Button1, &QPushButton::clicked);
    const QSignalSpy esci(form_->Button2, &QPushButton::clicked);
    const ModalBoxWatch boxes;

    QTest::keyClick(focused, Qt::Key(key), modifiers);

    QCOMPARE(leggi.count(), leggiClicks);
    QCOMPARE(esci.count(), esciClicks);
    QCOMPARE(form_->Edit3->text(), leggiClicks ? QStringLiteral("11") : QString());
    QCOMPARE(boxes.Boxes().size(), 0);
    QVERIFY(form_->isVisible());
}

void Form1Test::enter_in_a_field_after_the_buttons_had_the_focus_presses_nothing()
{
    // A button that became the default while it had the focus would stay it afterwards, and Enter
    // in a field would press it.
    form_->Edit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->Edit1);
    const QSignalSpy leggi(form_->Button1, &QPushButton::clicked);
    const QSignalSpy esci(form_->Button2, &QPushButton::clicked);
    QStringList visited;
    for (int press = 0; press < 5; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        QVERIFY(!form_->Button1->isDefault());
        QVERIFY(!form_->Button2->isDefault());
    }
    QCOMPARE(visited, QStringList({"Edit2", "Edit3", "Button1", "Button2", "Edit4"}));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(form_->Edit4, key);

    QCOMPARE(leggi.count(), 0);
    QCOMPARE(esci.count(), 0);
}

TAPPLICATION_TEST_MAIN(Form1Test)
#include "form1_test.moc"
