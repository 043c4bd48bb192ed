// Another desktop program that hands data to numeri, as a terminal or a file manager does:
//   other_program clipboard TEXT    holds TEXT on the clipboard until its standard input closes
//   other_program paste             prints the text the clipboard holds, as another program pastes it
//   other_program drag X Y URL...   shows a small window at (X, Y); a press on it drags the URLs, as a
//                                   file manager drags files (the URLs also as text), offering to
//                                   copy, move or link and proposing to move; prints "answer accept"
//                                   or "answer refuse" for each answer of the drop's target to a
//                                   place the drag reports, then "dropped" and the action the drop
//                                   took ("copy", "move", "link" or "ignore")
// Clipboard and drag print "ready" once the other side may start, and run until their standard input
// closes: the target of a drop fetches the data after the drag has ended, as from a file manager
// still running.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <unistd.h>
#include <xcb/xcb.h>

namespace {

const char* ActionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::MoveAction:
        return "move";
    case Qt::LinkAction:
        return "link";
    default:
        return "ignore";
    }
}

// Hears the drop target's answer (XdndStatus) to each place the drag reports (XdndPosition), so that
// a test lets go only once the target knows where the pointer is.
class TargetAnswers : public QAbstractNativeEventFilter {
public:
    TargetAnswers()
    {
        xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const char name[] = "XdndStatus";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        status_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (answer->type == status_) {
            std::printf("answer %s\n", (answer->data.data32[1] & 1) != 0 ? "accept" : "refuse");
            std::fflush(stdout);
        }
        return false;
    }

private:
    xcb_atom_t status_;
};

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(urls_);
        QStringList texts;
        for (const QUrl& url : urls_)
            texts << url.toString();
        data->setText(texts.join(u'\n'));
        // On the heap, as Qt asks: the drop's target fetches the data from it after exec returns.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        std::printf("dropped %s\n", ActionName(action));
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls_;
};

void Ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == "clipboard") {
        QApplication::clipboard()->setText(arguments[1]);
        Ready();
        return application.exec();
    }
    if (arguments == QStringList{"paste"}) {
        const QByteArray text = QApplication::clipboard()->text().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return EXIT_SUCCESS;
    }
    if (arguments.size() >= 4 && arguments[0] == "drag") {
        QList<QUrl> urls;
        for (const QString& url : arguments.mid(3))
            urls << QUrl(url);
        TargetAnswers answers;
        application.installNativeEventFilter(&answers);
        DragSource source(urls);
        source.setWindowTitle(QStringLiteral("other program"));
        source.setGeometry(arguments[1].toInt(), arguments[2].toInt(), 80, 60);
        source.show();
        while (!source.windowHandle() || !source.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Ready();
        return application.exec();
    }
    std::fprintf(stderr, "usage: other_program clipboard TEXT | paste | drag X Y URL...\n");
    return EXIT_FAILURE;
}
