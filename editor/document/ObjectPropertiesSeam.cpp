#include "editor/document/ObjectPropertiesSeam.h"

#include "common/KLogger.h"

#include <utility>

namespace {

ObjectPropertiesRunner& Runner()
{
    static ObjectPropertiesRunner runner;
    return runner;
}

} // namespace

ObjectPropertiesRunner SetObjectPropertiesRunner(ObjectPropertiesRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

bool RunObjectPropertiesSheet(ObjectPropertiesRequest& request)
{
    // A copy: the sheet may install another runner while it runs.
    const ObjectPropertiesRunner runner = Runner();
    if (!runner) {
        NV_LOG_ERROR();
        return false;
    }
    return runner(request);
}
