/*
 * Holds the handler for unanswered seams and the switch for built-in answers in one static object,
 * created on first use so that it is ready even for seams called while other static objects are
 * being constructed.
 */
#include "Seam.h"

#include <QtGlobal>

namespace {

struct SeamState {
    seam::UnansweredHandler unanswered;
    bool builtInAnswers = true;
};

SeamState& State()
{
    static SeamState state;
    return state;
}

} // namespace

namespace seam {

UnansweredHandler SetUnansweredHandler(UnansweredHandler handler)
{
    // An empty handler brings the default warning back.
    return std::exchange(State().unanswered, std::move(handler));
}

void ReportUnanswered(const char* name)
{
    // A copy: the handler may install another.
    const UnansweredHandler handler = State().unanswered;
    if (handler)
        handler(name);
    else
        qWarning("nothing answers the %s", name);
}

void SetBuiltInAnswersEnabled(bool enabled)
{
    State().builtInAnswers = enabled;
}

bool BuiltInAnswersEnabled()
{
    return State().builtInAnswers;
}

} // namespace seam
