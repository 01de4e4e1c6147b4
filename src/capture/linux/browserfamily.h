#pragma once

#include <QString>
#include <optional>

namespace lantrove {

// The two families of browsers the capture knows: how they keep what they
// show differs.
enum class BrowserFamily { chromium, firefox };

// The family of a window class ("chromium", "Google-chrome", "firefox-esr",
// "chromium (/home/me/profile)"); none for other programs.
std::optional<BrowserFamily> browserFamilyOfClass(const QString &name);

// The family of a browser's program file name ("chromium", "chrome",
// "firefox-esr", ...); none for other programs.
std::optional<BrowserFamily> browserFamilyOfProgram(const QString &fileName);

} // namespace lantrove
