#pragma once

#include <functional>

// The handler behind every check of the programs' own code. Checks stay active in every build; callers
// go on after a failed check (with the neutral action the check names). The handler answers 0 to
// continue, 1 to retry; the callers ignore it.
using AssertHandler = std::function<int(const char* condition, const char* sourceFile, int line)>;

int AdvancedAssertFailedLine(const char* condition, const char* sourceFile, int line);
// What the default handler does: logs the failure at level 10 under the failing check's file and line.
void LogAssertFailure(const char* condition, const char* sourceFile, int line);

// Installs the handler (the report dialog, or a test's recorder) and returns the previous one; an empty
// handler restores the default, which logs the failure at level 10. A check that fails while the handler
// runs (a window painted behind the report dialog) is only logged.
AssertHandler SetAssertHandler(AssertHandler handler);

// NV_ASSERT(condition, action): on failure, reports to the handler and then runs the caller's way out,
// such as `return false` or `continue` (the if/else form keeps `continue` and `break` meaning the
// caller's loop).
#define NV_ASSERT(cond, action)                                                                          \
    if (cond) {                                                                                          \
    } else {                                                                                             \
        AdvancedAssertFailedLine(#cond, __FILE__, __LINE__);                                             \
        action;                                                                                          \
    }                                                                                                    \
    do {                                                                                                 \
    } while (0)
