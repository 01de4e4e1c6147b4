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

// What the user did in one go, named for the menu (« la suppression »), with
// its changes in the order they were made.
struct UndoStep {
    QString what;
    std::vector<ListChange> changes;
};

// The run's undo and redo history, kept as data: the steps that can be taken
// back, and those taken back that can be done again until something new is
// done.
class UndoHistory {
public:
    void record(UndoStep step);

    const UndoStep *nextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const UndoStep *nextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }

    // Moves the step over to the other side and returns it to be applied.
    std::optional<UndoStep> takeUndo();
    std::optional<UndoStep> takeRedo();

private:
    std::vector<UndoStep> undo_;
    std::vector<UndoStep> redo_;
};

} // namespace lantrove
