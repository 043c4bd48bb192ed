// The close button of the title bar a dialog draws for itself works as a desktop's does: the dialog
// closes when the mouse button, pressed on the close button, is let go over it, and not otherwise.
#include "test_main.h"
#include "window/desktop/box_title_bar.h"

#include <QDialog>
#include <QSignalSpy>

namespace {

enum class Spot { CloseButton, Title, BelowTheBar };

} // namespace

Q_DECLARE_METATYPE(Spot)

class BoxTitleBarTest : public QObject {
    Q_OBJECT

private slots:
    void close_button_closes_only_on_a_click_pressed_and_let_go_on_it_data();
    void close_button_closes_only_on_a_click_pressed_and_let_go_on_it();
};

void BoxTitleBarTest::close_button_closes_only_on_a_click_pressed_and_let_go_on_it_data()
{
    QTest::addColumn<Spot>("pressedOn");
    QTest::addColumn<Spot>("letGoOn");
    QTest::addColumn<bool>("closes");
    // clang-format off
    QTest::newRow("pressed_and_let_go_on_the_close_button") << Spot::CloseButton << Spot::CloseButton << true;
    QTest::newRow("pressed_on_the_close_button_let_go_on_the_title") << Spot::CloseButton << Spot::Title << false;
    QTest::newRow("pressed_on_the_close_button_let_go_below_the_bar") << Spot::CloseButton << Spot::BelowTheBar << false;
    QTest::newRow("pressed_on_the_title_let_go_on_the_close_button") << Spot::Title << Spot::CloseButton << false;
    // clang-format on
}

void BoxTitleBarTest::close_button_closes_only_on_a_click_pressed_and_let_go_on_it()
{
    QFETCH(Spot, pressedOn);
    QFETCH(Spot, letGoOn);
    QFETCH(bool, closes);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Numeri"));
    dialog.resize(300, 120);
    auto* bar = new TBoxTitleBar(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSignalSpy finished(&dialog, &QDialog::finished);

    // The close button is the square at the bar's right end. The press grabs the mouse for the bar,
    // so the bar gets the release wherever it happens, below the bar too.
    const auto point = [bar](Spot spot) {
        const int side = bar->height();
        switch (spot) {
        case Spot::CloseButton:
            return QPoint(bar->width() - side / 2, side / 2);
        case Spot::Title:
            return bar->rect().center();
        case Spot::BelowTheBar:
            return QPoint(bar->width() - side / 2, side + 20);
        }
        return QPoint();
    };
    QTest::mousePress(bar, Qt::LeftButton, {}, point(pressedOn));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, point(letGoOn));

    QVERIFY2(dialog.isVisible() != closes, closes ? "the dialog stayed open" : "the dialog closed");
    QCOMPARE(finished.count(), closes ? 1 : 0);
}

TAPPLICATION_TEST_MAIN(BoxTitleBarTest)
#include "box_title_bar_test.moc"
