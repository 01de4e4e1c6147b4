#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lantrove {

// One change to one address list (a category's row, or the capture list's
// kCaptureListSource): an address put in or taken out at an index, or the
// whole list replaced (a clearing, an import).
struct ListChange {
    enum class Kind { inserted, removed, replaced };
    Kind kind = Kind::inserted;
    int list = 0;
    int index = -1;
    QString address;
    QStringList before, after; // replaced only
};

// One address's name as a step changed it (an empty name is none): a
// rename, or a name forgotten with the last copy of its address. A name
// forgotten so is forgotten again only while no list holds its address.
struct NameChange {
    QString address;
    QString before, after;
    bool withLastCopy = false;
};

// What the user did in one go, named for the menu (« la suppression »), with
// its changes in the order they were made.
struct UndoStep {
    QString what;
    std::vector<ListChange> changes;
    std::vector<NameChange> names = {};
};

// The run's undo and redo history, kept as data: the steps that can be taken
// back, and those taken back that can be done again until something new is
// done.
class UndoHistory {
public:
    void record(UndoStep step);

    const UndoStep *nextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const UndoStep *nextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }

    // Moves the step over to the other side and returns it there, to be
    // applied (and added to: what applying it did to names); null when there
    // is none. Valid until the history next changes.
    UndoStep *takeUndo();
    UndoStep *takeRedo();

private:
    std::vector<UndoStep> undo_;
    std::vector<UndoStep> redo_;
};

} // namespace lantrove
