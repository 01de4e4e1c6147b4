#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

namespace lantrove {

// One category as the page of all categories lists it: the caption its
// button carries and its addresses in list order.
struct PageCategory {
    QString caption;
    QStringList addresses;
};

// An address written so that a browser shows and follows exactly it, in a
// quoted attribute as in element text: & < > " ' become character
// references, and so do line breaks and every character outside ASCII.
QString escapeAddress(QStringView address);

// Receives the lines of a page in order; a line is valid only during the call.
using PageLineSink = std::function<void(QStringView line)>;

// The lines of the page of the capture list, and of the page of all
// categories. The title, colour text and captions are the user's own texts
// and keep their markup, but the colour text's double quotes become
// references: it stays the one value of its attribute. The addresses are
// escaped. The page is plain
// ASCII: every other character is written as a numeric reference. An
// address that would run a script is written as text, not as a link.
void writeCaptureListPage(const QString &title, const QString &colorText,
                          const QStringList &addresses, const PageLineSink &line);
void writeCategoriesPage(const QString &title, const QString &colorText,
                         const std::vector<PageCategory> &categories, const PageLineSink &line);

// The same pages as lists of lines.
QStringList captureListPage(const QString &title, const QString &colorText,
                            const QStringList &addresses);
QStringList categoriesPage(const QString &title, const QString &colorText,
                           const std::vector<PageCategory> &categories);

} // namespace lantrove
