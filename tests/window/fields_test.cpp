// The four fields take text as one-line fields: however it comes in, only its first line, and in
// the file name field no more than 50 characters, counted as code points and never cut in two; the
// others take a text of any length. A file dropped on a field gives its local path, whatever bytes
// its name holds.
#include "modal_box_watch.h"
#include "test_main.h"
#include "window/form1.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

Q_DECLARE_METATYPE(std::function<void(QLineEdit*, const QString&)>)

namespace {

using Arrival = std::function<void(QLineEdit*, const QString&)>;

// Each way a text reaches a field, as Qt delivers it there.
// clang-format off
const std::pair<const char*, Arrival> Arrivals[] = {
    {"typed", [](QLineEdit* field, const QString& text) {
         // A key brings one character, both halves of a pair in one event.
         for (const char32_t codePoint : text.toUcs4())
             QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&codePoint, 1),
                                 Qt::NoModifier);
     }},
    {"committed_by_an_input_method", [](QLineEdit* field, const QString& text) {
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QCoreApplication::sendEvent(field, &commit);
     }},
    {"pasted", [](QLineEdit* field, const QString& text) {
         QApplication::clipboard()->setText(text);
         QTest::keySequence(field, QKeySequence::Paste);
     }},
    {"dropped_as_text", [](QLineEdit* field, const QString& text) {
         QMimeData data;
         data.setText(text);
         const QPoint point = field->rect().center();
         QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(field, &enter);
         QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(field, &drop);
     }},
    {"set_by_setText", [](QLineEdit* field, const QString& text) { field->setText(text); }},
    // What the accessibility bus's SetTextContents calls; it ends in setText too.
    {"set_through_accessibility", [](QLineEdit* field, const QString& text) {
         QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
         accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), text);
     }},
    // Where an assistive tool sets the value, Qt first checks the whole new text with the field's validator.
    {"set_as_accessible_value", [](QLineEdit* field, const QString& text) {
         QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value, text);
     }},
};
// clang-format on

QString Repeated(const QString& piece, int times)
{
    return piece.repeated(times);
}

const QString Emoji = QStringLiteral("😀");

// A drop as a file manager makes it: the files' URLs and, as text, the same URLs.
struct Drop {
    std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();

    explicit Drop(const QList<QUrl>& urls)
    {
        data->setUrls(urls);
        QStringList texts;
        for (const QUrl& url : urls)
            texts << url.toString();
        data->setText(texts.join(u'\n'));
    }

    // Drags over field and drops there, offering to copy or move; gives whether the drag was
    // accepted, and the action of the drop, if it took place.
    std::pair<bool, Qt::DropAction> Onto(QLineEdit* field) const
    {
        const QPoint point = field->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        if (!enter.isAccepted())
            return {false, Qt::IgnoreAction};
        QDropEvent drop(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &drop);
        return {true, drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction};
    }
};

} // namespace

class FieldsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void file_name_field_holds_50_characters_never_half_of_one_data();
    void file_name_field_holds_50_characters_never_half_of_one();
    void fields_but_the_file_name_take_a_text_of_any_length_data();
    void fields_but_the_file_name_take_a_text_of_any_length();
    void every_field_keeps_only_the_first_line_data();
    void every_field_keeps_only_the_first_line();
    void pasted_into_the_middle_what_fits_of_its_first_line_goes_in_at_the_caret_data();
    void pasted_into_the_middle_what_fits_of_its_first_line_goes_in_at_the_caret();
    void dropped_local_file_gives_its_path_and_is_copied_never_moved_data();
    void dropped_local_file_gives_its_path_and_is_copied_never_moved();
    void a_name_typed_over_a_drop_is_unicode();
    void dropped_file_opens_whatever_bytes_its_name_holds();

private:
    std::unique_ptr<TForm1> form_;
};

void FieldsTest::init()
{
    form_ = std::make_unique<TForm1>();
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void FieldsTest::cleanup()
{
    form_.reset();
}

void FieldsTest::file_name_field_holds_50_characters_never_half_of_one_data()
{
    QTest::addColumn<Arrival>("arrive");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    const QString letters49 = Repeated("a", 49);
    // clang-format off
    const struct {
        const char* name;
        QString text;
        QString kept;
    } texts[] = {
        // 80 UTF-16 units, but 50 characters.
        {"thirty_emoji_and_twenty_letters", Repeated(Emoji, 30) + Repeated("b", 20), Repeated(Emoji, 30) + Repeated("b", 20)},
        {"emoji_as_the_fiftieth_character", letters49 + Emoji + "tail", letters49 + Emoji},
        {"emoji_as_the_fifty_first_character", letters49 + "b" + Emoji, letters49 + "b"},
        {"sixty_emoji", Repeated(Emoji, 60), Repeated(Emoji, 50)},
    };
    // clang-format on
    for (const auto& [way, arrive] : Arrivals)
        for (const auto& text : texts)
            QTest::addRow("%s_%s", way, text.name) << arrive << text.text << text.kept;
}

void FieldsTest::file_name_field_holds_50_characters_never_half_of_one()
{
    QFETCH(Arrival, arrive);
    QFETCH(QString, text);
    QFETCH(QString, kept);

    form_->Edit1->setFocus();
    arrive(form_->Edit1, text);

    QCOMPARE(form_->Edit1->text(), kept);
}

void FieldsTest::fields_but_the_file_name_take_a_text_of_any_length_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Arrival>("arrive");

    for (const char* field : {"Edit2", "Edit3", "Edit4"})
        for (const auto& [way, arrive] : Arrivals) {
            if (QByteArrayView(way) == "typed")
                continue; // a hundred thousand key presses say no more than the other ways
            QTest::addRow("%s_%s", field, way) << field << arrive;
        }
}

void FieldsTest::fields_but_the_file_name_take_a_text_of_any_length()
{
    QFETCH(QString, field);
    QFETCH(Arrival, arrive);

    // Past the 32,767 UTF-16 units a line edit keeps unless told otherwise.
    const QString text = Repeated("0", 100000) + "7";
    auto* edit = form_->findChild<QLineEdit*>(field);
    edit->setFocus();
    arrive(edit, text);

    QCOMPARE(edit->text().size(), text.size());
    QCOMPARE(edit->text(), text);
}

void FieldsTest::every_field_keeps_only_the_first_line_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Arrival>("arrive");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    // clang-format off
    const struct {
        const char* name;
        QString text;
        QString kept;
    } texts[] = {
        // As a terminal or a file manager copies a path.
        {"line_feed_after_the_text", "ten.bin\n", "ten.bin"},
        {"windows_line_end_between_lines", "12\r\n34", "12"},
        {"carriage_return_alone", "12\r34", "12"},
        {"unicode_line_separator", QStringLiteral("12\u202834"), "12"},
        {"first_line_empty", "\nten.bin", ""},
    };
    // clang-format on
    for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4"})
        for (const auto& [way, arrive] : Arrivals) {
            if (QByteArrayView(way) == "typed")
                continue; // a key brings no line break into a one-line field
            for (const auto& text : texts)
                QTest::addRow("%s_%s_%s", field, way, text.name) << field << arrive << text.text << text.kept;
        }
}

void FieldsTest::every_field_keeps_only_the_first_line()
{
    QFETCH(QString, field);
    QFETCH(Arrival, arrive);
    QFETCH(QString, text);
    QFETCH(QString, kept);

    auto* edit = form_->findChild<QLineEdit*>(field);
    edit->setFocus();
    arrive(edit, text);

    QCOMPARE(edit->text(), kept);
}

void FieldsTest::pasted_into_the_middle_what_fits_of_its_first_line_goes_in_at_the_caret_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    // clang-format off
    QTest::newRow("first_line_between_old_characters") << "Edit4" << "12" << 1 << "3\n4" << "132";
    QTest::newRow("what_fits_of_the_fifty_between_old_characters")
        << "Edit1" << Repeated("a", 48) << 10 << Emoji + Emoji + Emoji
        << Repeated("a", 10) + Emoji + Emoji + Repeated("a", 38);
    QTest::newRow("nothing_goes_into_a_full_field") << "Edit1" << Repeated("a", 50) << 0 << "b" << Repeated("a", 50);
    // clang-format on
}

void FieldsTest::pasted_into_the_middle_what_fits_of_its_first_line_goes_in_at_the_caret()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    QFETCH(QString, after);

    auto* edit = form_->findChild<QLineEdit*>(field);
    edit->setFocus();
    edit->setText(before);
    edit->setCursorPosition(caret);
    QApplication::clipboard()->setText(pasted);
    QTest::keySequence(edit, QKeySequence::Paste);

    QCOMPARE(edit->text(), after);
}

void FieldsTest::dropped_local_file_gives_its_path_and_is_copied_never_moved_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after");       // the field held "old" before
    QTest::addColumn<QByteArray>("fileName"); // the name the field then gives the request

    const QUrl file = QUrl::fromLocalFile("/tmp/ten.bin");
    // clang-format off
    QTest::newRow("local_file_replaces_the_text")
        << "Edit1" << QList<QUrl>{file} << true << "/tmp/ten.bin" << QByteArray("/tmp/ten.bin");
    QTest::newRow("escaped_name_is_decoded")
        << "Edit1" << QList<QUrl>{QUrl("file:///tmp/pi%C3%B9%20numeri.bin")} << true << "/tmp/più numeri.bin"
        << QByteArray("/tmp/pi\xC3\xB9 numeri.bin");
    QTest::newRow("long_path_is_cut_to_fifty")
        << "Edit1" << QList<QUrl>{QUrl::fromLocalFile("/tmp/" + Repeated("n", 60))} << true
        << "/tmp/" + Repeated("n", 45) << "/tmp/" + QByteArray(45, 'n');
    // A byte that is not part of well-formed UTF-8 is shown as U+FFFD and opened as it is.
    QTest::newRow("latin_1_name_keeps_its_byte")
        << "Edit1" << QList<QUrl>{QUrl("file:///tmp/caf%E9.bin")} << true << QStringLiteral("/tmp/caf\uFFFD.bin")
        << QByteArray("/tmp/caf\xE9.bin");
    // Each byte of a sequence cut short is one character, as the core counts them.
    QTest::newRow("bytes_that_are_not_utf8_count_one_character_each")
        << "Edit1" << QList<QUrl>{QUrl("file:///tmp/" + Repeated("n", 43) + "%E2%82xyz")} << true
        << "/tmp/" + Repeated("n", 43) + QStringLiteral("\uFFFD\uFFFD") << "/tmp/" + QByteArray(43, 'n') + "\xE2\x82";
    QTest::newRow("any_field_takes_a_path")
        << "Edit4" << QList<QUrl>{file} << true << "/tmp/ten.bin" << QByteArray("/tmp/ten.bin");
    // The field names one file, and open() opens only local ones: these drops are refused.
    QTest::newRow("several_files")
        << "Edit1" << QList<QUrl>{file, QUrl::fromLocalFile("/tmp/two.bin")} << false << "old" << QByteArray("old");
    QTest::newRow("remote_file") << "Edit1" << QList<QUrl>{QUrl("sftp://host/ten.bin")} << false << "old"
                                 << QByteArray("old");
    QTest::newRow("web_link") << "Edit1" << QList<QUrl>{QUrl("https://example.org/ten.bin")} << false << "old"
                              << QByteArray("old");
    // clang-format on
}

void FieldsTest::dropped_local_file_gives_its_path_and_is_copied_never_moved()
{
    QFETCH(QString, field);
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    QFETCH(QString, after);
    QFETCH(QByteArray, fileName);

    auto* edit = form_->findChild<TEdit*>(field);
    edit->setText("old");
    const auto [dragAccepted, action] = Drop(urls).Onto(edit);

    QCOMPARE(dragAccepted, accepted);
    QCOMPARE(action, accepted ? Qt::CopyAction : Qt::IgnoreAction);
    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->FileName(), fileName);
}

void FieldsTest::a_name_typed_over_a_drop_is_unicode()
{
    form_->Edit1->setFocus();
    Drop({QUrl("file:///tmp/caf%E9.bin")}).Onto(form_->Edit1);
    QCOMPARE(form_->Edit1->FileName(), QByteArray("/tmp/caf\xE9.bin"));

    // What is typed is text: its U+FFFD is that character, in UTF-8.
    form_->Edit1->end(false);
    QTest::keyClick(form_->Edit1, Qt::Key_Backspace);
    QTest::keyClicks(form_->Edit1, "n");
    QCOMPARE(form_->Edit1->text(), QStringLiteral("/tmp/caf\uFFFD.bin"));
    QCOMPARE(form_->Edit1->FileName(), QByteArray("/tmp/caf\xEF\xBF\xBD.bin"));
}

void FieldsTest::dropped_file_opens_whatever_bytes_its_name_holds()
{
    // A dropped path is whole: under /tmp it fits the 50 characters of the field, wherever TMPDIR is.
    const QTemporaryDir folder(QStringLiteral("/tmp/numeri-XXXXXX"));
    QVERIFY(folder.isValid());
    // A name in Latin-1, as old archives hold them: QFile would write it as UTF-8.
    const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9.bin";
    std::ofstream(name.toStdString(), std::ios::binary) << std::string("\x07\0\0\0", 4);
    // QTemporaryDir would look for it under the name decoded as UTF-8.
    const auto removeFile = qScopeGuard([&] { std::remove(name.constData()); });
    Drop({QUrl("file://" + QString::fromLatin1(name.toPercentEncoding("/")))}).Onto(form_->Edit1);
    form_->Edit4->setText("1");

    const ModalBoxWatch boxes;
    QTest::mouseClick(form_->Button1, Qt::LeftButton);

    QStringList boxTexts;
    for (const ModalBoxWatch::Seen& box : boxes.Boxes())
        boxTexts << box.text;
    QCOMPARE(boxTexts, QStringList{});
    QCOMPARE((QStringList{form_->Edit2->text(), form_->Edit3->text()}), (QStringList{"1", "7"}));
}

TAPPLICATION_TEST_MAIN(FieldsTest)
#include "fields_test.moc"
