#include "editor/document/SymbolDialogSeam.h"

#include "common/KLogger.h"

#include <utility>

namespace {

SymbolDialogRunner& SymbolRunner()
{
    static SymbolDialogRunner runner;
    return runner;
}

TextDialogRunner& TextRunner()
{
    static TextDialogRunner runner;
    return runner;
}

// A copy runs: the dialog may install another runner while it is open.
template <typename Runner, typename Request>
bool Run(const Runner& installed, Request& request)
{
    const Runner runner = installed;
    if (!runner) {
        NV_LOG_ERROR();
        return false;
    }
    return runner(request);
}

} // namespace

SymbolDialogRunner SetSymbolDialogRunner(SymbolDialogRunner runner)
{
    return std::exchange(SymbolRunner(), std::move(runner));
}

TextDialogRunner SetTextDialogRunner(TextDialogRunner runner)
{
    return std::exchange(TextRunner(), std::move(runner));
}

bool RunSymbolDialog(SymbolDialogRequest& request)
{
    return Run(SymbolRunner(), request);
}

bool RunTextDialog(TextDialogRequest& request)
{
    return Run(TextRunner(), request);
}
