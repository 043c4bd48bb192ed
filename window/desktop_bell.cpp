#include "window/desktop_bell.h"

// Before Qt's headers, whose signals macro would rename a member of GIO's.
#include <canberra.h>
#include <gio/gio.h>

#include <QApplication>
#include <QGuiApplication>

#include <memory>

namespace {

// The user's event sounds where the desktop keeps them in GSettings, as GNOME does: the switch
// and the sound theme that GTK programs hand to canberra. Without that schema: on, and
// canberra's own theme.
class EventSoundSetting {
public:
    EventSoundSetting()
    {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE)
                                             : nullptr) {
            settings_ = g_settings_new_full(schema, nullptr, nullptr);
            g_settings_schema_unref(schema);
        }
    }
    EventSoundSetting(const EventSoundSetting&) = delete;
    EventSoundSetting& operator=(const EventSoundSetting&) = delete;

    ~EventSoundSetting()
    {
        if (settings_)
            g_object_unref(settings_);
    }

    bool Enabled() const { return !settings_ || g_settings_get_boolean(settings_, "event-sounds"); }

    QByteArray ThemeName() const
    {
        if (!settings_)
            return "freedesktop";
        gchar* name = g_settings_get_string(settings_, "theme-name");
        QByteArray theme(name);
        g_free(name);
        return theme.isEmpty() ? QByteArray("freedesktop") : theme;
    }

private:
    GSettings* settings_ = nullptr;
};

// One connection to the sound server, kept from the first ring on: each ring is then one new
// playback stream and nothing more.
class SoundThemeBell {
public:
    SoundThemeBell() = default;
    SoundThemeBell(const SoundThemeBell&) = delete;
    SoundThemeBell& operator=(const SoundThemeBell&) = delete;

    ~SoundThemeBell()
    {
        if (context_)
            ca_context_destroy(context_);
    }

    void Ring()
    {
        if (!setting_)
            setting_ = std::make_unique<EventSoundSetting>();
        if (!setting_->Enabled() || (!context_ && !Open()))
            return;
        // "bell-window-system" falls back to the theme's "bell" where a theme has no window bell,
        // and a theme without either to the freedesktop theme.
        const QByteArray theme = setting_->ThemeName();
        ca_context_play(context_, 0,
                        CA_PROP_EVENT_ID, "bell-window-system",
                        CA_PROP_EVENT_DESCRIPTION, "Read done",
                        CA_PROP_CANBERRA_XDG_THEME_NAME, theme.constData(),
                        nullptr);
    }

private:
    bool Open()
    {
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        // The sound server lists the stream under the program's name and icon, as the desktop does.
        const QByteArray name = QGuiApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        ca_context_change_props(context_,
                                CA_PROP_APPLICATION_NAME, name.constData(),
                                CA_PROP_APPLICATION_ID, id.constData(),
                                CA_PROP_APPLICATION_ICON_NAME, id.constData(),
                                nullptr);
        if (ca_context_open(context_) != CA_SUCCESS) {
            // No sound server now; the next ring tries again, as the session may have started one.
            ca_context_destroy(context_);
            context_ = nullptr;
            return false;
        }
        return true;
    }

    // Both made at the first ring, so that start-up neither reads settings nor meets the server.
    std::unique_ptr<EventSoundSetting> setting_;
    ca_context* context_ = nullptr;
};

} // namespace

std::function<void()> DesktopBell()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return [] { QApplication::beep(); };
    auto bell = std::make_shared<SoundThemeBell>();
    return [bell] { bell->Ring(); };
}
