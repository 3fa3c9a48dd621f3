#pragma once

#include <QString>
#include <QStringList>

// The open drawings kept from one session to the next: their paths, the active one last, in
// "Norvanta/Norvanta.wsp" under the XDG data home. The program decides whether and when.
namespace workspace {

constexpr int kMaxEntries = 256;

QString WorkspacePath();
// Replaces the file (atomically); false when it cannot be written.
bool WriteWorkspace(const QStringList& paths);
// The absolute paths of the file, in order; empty when there is none or it is not a workspace file.
// Whether each file still exists is the caller's business.
QStringList ReadWorkspace();

} // namespace workspace
