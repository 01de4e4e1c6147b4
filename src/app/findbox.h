#pragma once

#include "model/addresssearch.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace lantrove {

class AddressList;
class FindMatches;

// The small find box: as the user types, the addresses of every list that
// hold the text, each with its list's caption. Enter or a double-click goes
// to the match and closes the box; Escape closes it.
class FindBox : public QDialog {
    Q_OBJECT

public:
    struct Searched {
        int source;
        const AddressList *list;
    };

    FindBox(std::vector<Searched> lists, std::function<QString(int source)> caption, const AddressNames *names,
            std::function<void(AddressPlace)> go, QWidget *parent);
    ~FindBox() override;

    // Shows the box with its text selected, ready for typing.
    void open();
    // A name was given, changed or forgotten: the index is made anew.
    void namesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stale(int source);
    void search();
    void goToCurrent();

    std::vector<Searched> lists_;
    std::function<void(AddressPlace)> go_;
    AddressSearch search_;
    bool indexed_ = false;
    bool searchQueued_ = false;
    std::vector<int> staleSources_; // the lists changed since the index was made
    QLineEdit *text_;
    QTableView *view_;
    QLabel *count_;
    FindMatches *matches_;
};

} // namespace lantrove
