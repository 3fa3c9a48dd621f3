// The workspace file of open drawings; the paths read are written and read back as the same paths.

#include "FuzzSupport.h"

#include "platform/framework/Workspace.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = workspace::WorkspacePath();
    static const bool made = QDir().mkpath(QFileInfo(path).path());
    FUZZ_CHECK(made, "cannot make the workspace folder");
    fuzzsupport::WriteFile(path, data, size);
    const QStringList paths = workspace::ReadWorkspace();
    FUZZ_CHECK(paths.size() <= workspace::kMaxEntries, "a workspace gave more paths than it keeps");
    FUZZ_CHECK(workspace::WriteWorkspace(paths), "the paths read cannot be written");
    if (workspace::ReadWorkspace() != paths)
        fuzzsupport::Fail("the paths written do not read back", paths.join('\n'));
    return 0;
}
