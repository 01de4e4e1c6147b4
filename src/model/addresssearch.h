#pragma once

#include "model/addressnames.h"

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
// lists indexed beforehand: a search is one pass over all their keys, or
// over the keys the last search found when the text holds the last one (a
// letter typed at its end), since only they can hold it.
class AddressSearch {
public:
    struct List {
        int source;
        const QStringList *addresses;
    };

    // An address is found by its name too, from these names.
    void setNames(const AddressNames *names) { names_ = names; }

    // Indexes the lists as they stand, in this order.
    void index(const std::vector<List> &lists);
    // Indexes one of them again as it stands now, after it changed: only
    // its own keys are made anew.
    void reindex(int source);
    // The places of the matches, in the lists' order and each list's order;
    // none for a text with nothing but blanks.
    std::vector<AddressPlace> find(QStringView typed);

private:
    // The numbers of the keys from first to last that hold a key text.
    std::vector<quint32> keysHolding(const QByteArray &needle, std::size_t first, std::size_t last) const;
    // The same among some keys, from among[first] to among[last].
    std::vector<quint32> keysHolding(const QByteArray &needle, const std::vector<quint32> &among,
                                     std::size_t first, std::size_t last) const;

    // The lists indexed, and the number of each one's first key; one more
    // number at the end, the count of all keys.
    std::vector<List> lists_;
    const AddressNames *names_ = nullptr;
    std::vector<std::size_t> firstKeys_;
    // All keys one after the other in UTF-8, each followed by a line feed,
    // which no key holds; starts_[i] is where the i-th key begins.
    QByteArray keys_;
    std::vector<qsizetype> starts_;
    std::vector<AddressPlace> places_;
    // The last search's key text and the keys that held it.
    QByteArray lastNeedle_;
    std::vector<quint32> lastFound_;
};

} // namespace lantrove
