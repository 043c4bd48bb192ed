// The reference for numeri's start-up and footprint: the least a Qt widgets program with a window
// can be, a window holding one button.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argumentCount, char** arguments)
{
    QApplication application(argumentCount, arguments);
    QWidget window;
    QPushButton button("OK", &window);
    window.show();
    return application.exec();
}
