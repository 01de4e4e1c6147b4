#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace lantrove {

// A link of an HTML fragment: its href and what a person reads of it, its
// text without its markup, else its title, else the alternative text of an
// image inside it; character references read in both.
struct HtmlLink {
    QString href;
    QString text;

    friend bool operator==(const HtmlLink &, const HtmlLink &) = default;
};

// The <a href> links of HTML as programs put it in a drag or on the
// clipboard: a fragment, often not well formed. Comments, scripts and styles
// give no text; a link left open ends where the next begins or the text ends.
QList<HtmlLink> linksOfHtml(QStringView html);

} // namespace lantrove
