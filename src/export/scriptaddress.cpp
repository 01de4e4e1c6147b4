#include "export/scriptaddress.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lantrove {

bool runsScript(QStringView address)
{
    static constexpr std::array<std::u16string_view, 3> kScriptSchemes{u"javascript", u"vbscript", u"data"};
    constexpr std::size_t kLongestScheme = 10;
    char16_t scheme[kLongestScheme];
    std::size_t length = 0;
    qsizetype i = 0;
    while (i < address.size() && address[i].unicode() <= 0x20)
        ++i;
    for (; i < address.size(); ++i) {
        char16_t c = address[i].unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u':')
            break;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        // A scheme longer than the known ones is none of them.
        if ((!letter && !(other && length > 0)) || length == kLongestScheme)
            return false;
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        scheme[length++] = c;
    }
    if (i == address.size())
        return false;
    const std::u16string_view found(scheme, length);
    return std::find(kScriptSchemes.begin(), kScriptSchemes.end(), found) != kScriptSchemes.end();
}

} // namespace lantrove
