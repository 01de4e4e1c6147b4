#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace lantrove {

// Where an address stands: a list (a category's row of the table, or
// kCaptureListSource) and its index there.
inline constexpr int kCaptureListSource = -1;
struct AddressPlace {
    int source = kCaptureListSource;
    int index = -1;
    friend bool operator==(const AddressPlace &, const AddressPlace &) = default;
};

// A text as the search compares it: letter case and accents dropped.
QString searchKey(QStringView text);

// Finds the addresses that hold a typed text, case and accents ignored, in
// lists indexed beforehand: each search is one pass over all their keys.
class AddressSearch {
public:
    struct List {
        int source;
        const QStringList *addresses;
    };

    // Indexes the lists as they stand, in this order.
    void index(const std::vector<List> &lists);
    // The places of the matches, in the lists' order and each list's order;
    // none for a text with nothing but blanks.
    std::vector<AddressPlace> find(QStringView typed) const;

private:
    // All keys one after the other in UTF-8, each followed by a line feed,
    // which no key holds; starts_[i] is where the i-th key begins.
    QByteArray keys_;
    std::vector<qsizetype> starts_;
    std::vector<AddressPlace> places_;
};

} // namespace lantrove
