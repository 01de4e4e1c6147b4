#include "model/undohistory.h"

namespace lantrove {

void UndoHistory::record(UndoStep step)
{
    undo_.push_back(std::move(step));
    redo_.clear();
}

std::optional<UndoStep> UndoHistory::takeUndo()
{
    if (undo_.empty())
        return std::nullopt;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return redo_.back();
}

std::optional<UndoStep> UndoHistory::takeRedo()
{
    if (redo_.empty())
        return std::nullopt;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return undo_.back();
}

} // namespace lantrove
