#pragma once

// What both programs' main() installs before the application object starts: a failed check shows the
// assertion report, and a seam the application leaves unanswered is logged with its name.
void InstallProgramHandlers();
