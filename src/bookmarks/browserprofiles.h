#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace lantrove {

// A browser profile whose bookmarks can be brought in.
struct BrowserProfile {
    enum class Kind { firefox, chromium };
    Kind kind;
    QString browser; // "Firefox", "Chromium", "Google Chrome"...
    QString name;    // the profile's name as the browser shows it
    QString folder;  // the profile folder
};

// The profiles of the user with bookmarks: Firefox's in its profile folders
// (~/.mozilla/firefox, ~/.config/mozilla/firefox, the Snap and Flatpak
// ones, as profiles.ini lists them, with a places.sqlite), then each
// Chromium-family brand's in its user data folder (with a Bookmarks file).
// environment holds "NAME=value" entries (HOME, XDG_CONFIG_HOME...).
std::vector<BrowserProfile> findBrowserProfiles(const QStringList &environment);

} // namespace lantrove
