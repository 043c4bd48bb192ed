// Renders the window, and the window under the box of a failed read, to window.png and
// window-error.png in the folder given as the one argument.
#include "window/application.h"
#include "window/form1.h"

#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The form with box drawn over it where the box stands on the screen. Offscreen there is no
// window manager to frame the box, so a thin line marks its edge.
QPixmap FormUnderBox(QWidget& form, QWidget& box)
{
    QPixmap picture = form.grab();
    QPainter painter(&picture);
    const QRect boxArea(box.geometry().topLeft() - form.geometry().topLeft(), box.size());
    painter.drawPixmap(boxArea.topLeft(), box.grab());
    painter.setPen(Qt::darkGray);
    painter.drawRect(boxArea.adjusted(-1, -1, 0, 0));
    return picture;
}

} // namespace

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    // The box's text in the face the committed pictures show, whichever sans-serif face this
    // machine's fontconfig would prefer (Noto Sans where it is installed, say).
    QFont boxFace = QApplication::font();
    boxFace.setFamilies({QStringLiteral("DejaVu Sans")});
    QApplication::setFont(boxFace);

    TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    Form1->show();
    QCoreApplication::processEvents();
    if (!Form1->grab().save(folder.filePath(QStringLiteral("window.png"))))
        return 1;

    bool errorSaved = false;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Drawn once it has the keyboard: until then the file name field still shows the focus.
        if (!box || !box->isAncestorOf(QApplication::focusWidget()))
            return;
        boxWatch.stop();
        errorSaved = FormUnderBox(*Form1, *box).save(folder.filePath(QStringLiteral("window-error.png")));
        box->button(QMessageBox::Ok)->click();
    });
    boxWatch.start(10);
    // A name that is surely not there: the failing read runs in an empty folder.
    const QTemporaryDir emptyFolder;
    QDir::setCurrent(emptyFolder.path());
    Form1->Edit1->setText(QStringLiteral("numeri.bin"));
    Form1->Edit4->setText(QStringLiteral("3"));
    Form1->Button1->click();
    return errorSaved ? 0 : 1;
}
