#pragma once

#include "platform/dialogs.h"
#include "platform/error.h"

#include <exception>
#include <new>
#include <utility>

namespace lantrove {

// Runs one handler; an error it raises abandons it there and is shown in the
// top-level error box, so that no exception crosses Qt's event loop.
// Returns whether the handler ran to its end.
template <typename Handler>
bool runGuarded(Dialogs &dialogs, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const Error &error) {
        dialogs.showError(error.message());
    } catch (const std::bad_alloc &) {
        dialogs.showError(Error::outOfMemory().message());
    } catch (const std::exception &) {
        // The library's own texts are English and mean nothing to the user.
        dialogs.showError(Error::unexpected().message());
    }
    return false;
}

} // namespace lantrove
