#include "model/undohistory.h"

namespace lantrove {

void UndoHistory::record(UndoStep step)
{
    undo_.push_back(std::move(step));
    redo_.clear();
}

namespace {

UndoStep *moveLast(std::vector<UndoStep> &from, std::vector<UndoStep> &to)
{
    if (from.empty())
        return nullptr;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return &to.back();
}

} // namespace

UndoStep *UndoHistory::takeUndo()
{
    return moveLast(undo_, redo_);
}

UndoStep *UndoHistory::takeRedo()
{
    return moveLast(redo_, undo_);
}

} // namespace lantrove
