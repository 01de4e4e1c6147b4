#pragma once

#include "model/addresslist.h"
#include "model/addressnames.h"
#include "model/addresssearch.h"
#include "model/undohistory.h"

#include <functional>
#include <optional>

namespace lantrove {

// The lists by number, as changes name them.
using ListsByNumber = std::function<AddressList &(int list)>;

// Each makes the change on the list and returns it, for the history.
ListChange addRecorded(AddressList &list, int number, const QString &address);
ListChange removeRecorded(AddressList &list, int number, int index);
// Runs change, which may do anything to the list, and returns the list's
// items before and after it.
ListChange replaceRecorded(AddressList &list, int number, const std::function<void()> &change);

// Applies a step's changes in their order (forward, a redo) or takes them
// back in reverse order (an undo). Returns where the address of the last
// change applied stands, to be shown, if it is still in its list.
std::optional<AddressPlace> applyStep(const UndoStep &step, bool forward, const ListsByNumber &lists);

// The addresses that applying the step (forward or back) takes out of a
// list, each once: removed ones, inserted ones taken back, those a
// replacement drops.
QStringList addressesTakenOut(const UndoStep &step, bool forward);
// Applies the step's name changes, forward or back; a name that went with
// its address's last copy is left to the caller, who knows where addresses
// stand.
void applyNames(const UndoStep &step, bool forward, AddressNames &names);

} // namespace lantrove
