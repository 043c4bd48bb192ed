#include "window/desktop/sound_theme_bell.h"

// Before Qt's headers, whose signals macro would rename a member of GIO's.
#include <canberra.h>
#include <gio/gio.h>

// Canberra and GIO are loaded at the first ring on Wayland rather than linked: linked, they and the
// libraries they need would load at every start, on X11 too, where the bell needs neither.
#include "window/resolved_function.h"

#include <QGuiApplication>
#include <QLibrary>

#include <memory>
#include <optional>

namespace {

// The user's event sounds where the desktop keeps them in GSettings, as GNOME does: the switch
// and the sound theme that GTK programs hand to canberra. Without GIO or that schema: on, and
// canberra's own theme.
struct EventSoundSetting {
    bool enabled = true;
    QByteArray themeName = "freedesktop";

    static EventSoundSetting Read()
    {
        EventSoundSetting setting;
        QLibrary gio(QStringLiteral("gio-2.0"), 0);
        const auto defaultSource = ResolvedFunction<decltype(g_settings_schema_source_get_default)>(
            gio, "g_settings_schema_source_get_default");
        const auto lookup =
            ResolvedFunction<decltype(g_settings_schema_source_lookup)>(gio, "g_settings_schema_source_lookup");
        const auto open = ResolvedFunction<decltype(g_settings_new_full)>(gio, "g_settings_new_full");
        const auto unrefSchema = ResolvedFunction<decltype(g_settings_schema_unref)>(gio, "g_settings_schema_unref");
        const auto getBoolean = ResolvedFunction<decltype(g_settings_get_boolean)>(gio, "g_settings_get_boolean");
        const auto getString = ResolvedFunction<decltype(g_settings_get_string)>(gio, "g_settings_get_string");
        const auto unref = ResolvedFunction<decltype(g_object_unref)>(gio, "g_object_unref");
        const auto free = ResolvedFunction<decltype(g_free)>(gio, "g_free");
        if (!defaultSource || !lookup || !open || !unrefSchema || !getBoolean || !getString || !unref || !free)
            return setting;

        GSettingsSchemaSource* source = defaultSource();
        GSettingsSchema* schema = source ? lookup(source, "org.gnome.desktop.sound", TRUE) : nullptr;
        if (!schema)
            return setting;
        GSettings* settings = open(schema, nullptr, nullptr);
        unrefSchema(schema);
        setting.enabled = getBoolean(settings, "event-sounds");
        gchar* theme = getString(settings, "theme-name");
        if (theme && *theme)
            setting.themeName = theme;
        free(theme);
        unref(settings);
        return setting;
    }
};

// One connection to the sound server, kept from the first ring on: each ring is then one new
// playback stream and nothing more.
class TSoundThemeBell {
public:
    TSoundThemeBell() = default;
    TSoundThemeBell(const TSoundThemeBell&) = delete;
    TSoundThemeBell& operator=(const TSoundThemeBell&) = delete;

    ~TSoundThemeBell()
    {
        if (context_)
            destroy_(context_);
    }

    void Ring()
    {
        // Both made at the first ring, so that start-up neither reads settings nor meets the server.
        if (!setting_)
            setting_ = EventSoundSetting::Read();
        if (!setting_->enabled || (!context_ && !Open()))
            return;
        // "bell-window-system" falls back to the theme's "bell" where a theme has no window bell,
        // and a theme without either to the freedesktop theme.
        // clang-format off
        play_(context_, 0,
              CA_PROP_EVENT_ID, "bell-window-system",
              CA_PROP_EVENT_DESCRIPTION, "Read done",
              CA_PROP_CANBERRA_XDG_THEME_NAME, setting_->themeName.constData(),
              nullptr);
        // clang-format on
    }

private:
    bool Open()
    {
        if (!create_) {
            create_ = ResolvedFunction<decltype(ca_context_create)>(canberra_, "ca_context_create");
            changeProps_ = ResolvedFunction<decltype(ca_context_change_props)>(canberra_, "ca_context_change_props");
            open_ = ResolvedFunction<decltype(ca_context_open)>(canberra_, "ca_context_open");
            play_ = ResolvedFunction<decltype(ca_context_play)>(canberra_, "ca_context_play");
            destroy_ = ResolvedFunction<decltype(ca_context_destroy)>(canberra_, "ca_context_destroy");
        }
        if (!create_ || !changeProps_ || !open_ || !play_ || !destroy_)
            return false;
        if (create_(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        // The sound server lists the stream under the program's name and icon, as the desktop does.
        const QByteArray name = QGuiApplication::applicationName().toUtf8();
        const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
        // clang-format off
        changeProps_(context_,
                     CA_PROP_APPLICATION_NAME, name.constData(),
                     CA_PROP_APPLICATION_ID, id.constData(),
                     CA_PROP_APPLICATION_ICON_NAME, id.constData(),
                     nullptr);
        // clang-format on
        if (open_(context_) != CA_SUCCESS) {
            // No sound server now; the next ring tries again, as the session may have started one.
            destroy_(context_);
            context_ = nullptr;
            return false;
        }
        return true;
    }

    std::optional<EventSoundSetting> setting_;
    QLibrary canberra_{QStringLiteral("canberra"), 0};
    decltype(&ca_context_create) create_ = nullptr;
    decltype(&ca_context_change_props) changeProps_ = nullptr;
    decltype(&ca_context_open) open_ = nullptr;
    decltype(&ca_context_play) play_ = nullptr;
    decltype(&ca_context_destroy) destroy_ = nullptr;
    ca_context* context_ = nullptr;
};

} // namespace

std::function<void()> SoundThemeBell()
{
    auto bell = std::make_shared<TSoundThemeBell>();
    return [bell] { bell->Ring(); };
}
