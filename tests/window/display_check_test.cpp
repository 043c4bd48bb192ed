// Whether the program finds a display to open its window on, asked before the application exists,
// as the entry point asks it: the environment a session sets, and a compositor's socket or none.
#include "window/desktop/desktop.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A Wayland compositor as a client first meets it: a socket in the runtime folder that takes
// connections.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString& path) : descriptor_(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        if (bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || listen(descriptor_, 8) != 0)
            qFatal("cannot listen on %s", name.constData());
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    ~ListeningSocket() { close(descriptor_); }

private:
    int descriptor_;
};

// Sets the environment variables a row names, an empty value unsetting one, and puts back what
// was there.
class Environment {
public:
    explicit Environment(const QMap<QByteArray, QByteArray>& values)
    {
        for (auto [name, value] : values.asKeyValueRange()) {
            saved_.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment()
    {
        for (const auto& [name, value] : saved_.asKeyValueRange())
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    QMap<QByteArray, std::optional<QByteArray>> saved_;
};

} // namespace

class DisplayCheckTest : public QObject {
    Q_OBJECT

private slots:
    void display_is_reachable_where_the_plugin_finds_one_data();
    void display_is_reachable_where_the_plugin_finds_one();
};

void DisplayCheckTest::display_is_reachable_where_the_plugin_finds_one_data()
{
    using Values = QMap<QByteArray, QByteArray>;
    QTest::addColumn<Values>("environment");       // with no DISPLAY that answers, in a runtime folder of the test's
    QTest::addColumn<bool>("compositorListening"); // at WAYLAND_DISPLAY, or at the default name
    QTest::addColumn<bool>("reachable");

    // clang-format off
    QTest::newRow("nothing_to_open_on") << Values{} << false << false;
    QTest::newRow("display_of_no_x_server") << Values{{"DISPLAY", ":4711"}} << false << false;
    QTest::newRow("wayland_only_session")
        << Values{{"WAYLAND_DISPLAY", "wayland-test"}} << true << true;
    QTest::newRow("wayland_display_where_no_compositor_listens")
        << Values{{"WAYLAND_DISPLAY", "wayland-test"}} << false << false;
    QTest::newRow("wayland_session_type_finds_the_compositor_by_its_default_name")
        << Values{{"XDG_SESSION_TYPE", "wayland"}} << true << true;
    QTest::newRow("compositor_of_no_session_is_not_what_qt_opens_on")
        << Values{{"XDG_SESSION_TYPE", "x11"}} << true << false;
    QTest::newRow("plugin_with_no_display") << Values{{"QT_QPA_PLATFORM", "offscreen"}} << false << true;
    QTest::newRow("x_plugin_named_without_x") << Values{{"QT_QPA_PLATFORM", "xcb"}} << false << false;
    QTest::newRow("wayland_plugin_named_with_options")
        << Values{{"QT_QPA_PLATFORM", "wayland-egl:nodecorations"}, {"WAYLAND_DISPLAY", "wayland-test"}} << true << true;
    QTest::newRow("wayland_plugin_named_without_a_compositor")
        << Values{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-test"}} << false << false;
    QTest::newRow("fallback_after_a_plugin_that_fails")
        << Values{{"QT_QPA_PLATFORM", "xcb;offscreen"}} << false << true;
    QTest::newRow("every_plugin_named_fails")
        << Values{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"WAYLAND_DISPLAY", "wayland-test"}} << false << false;
    // clang-format on
}

void DisplayCheckTest::display_is_reachable_where_the_plugin_finds_one()
{
    using Values = QMap<QByteArray, QByteArray>;
    QFETCH(Values, environment);
    QFETCH(bool, compositorListening);
    QFETCH(bool, reachable);

    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    Values values{{"DISPLAY", ""},          {"WAYLAND_DISPLAY", ""},
                  {"XDG_SESSION_TYPE", ""}, {"QT_QPA_PLATFORM", ""},
                  {"WAYLAND_SOCKET", ""},   {"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())}};
    for (const auto& [name, value] : environment.asKeyValueRange())
        values[name] = value;
    const Environment set(values);
    std::optional<ListeningSocket> compositor;
    if (compositorListening)
        compositor.emplace(runtime.filePath(QString::fromUtf8(environment.value("WAYLAND_DISPLAY", "wayland-0"))));

    QCOMPARE(DisplayReachable(), reachable);
}

QTEST_APPLESS_MAIN(DisplayCheckTest)
#include "display_check_test.moc"
