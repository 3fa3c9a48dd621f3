#pragma once

// What both programs' main() installs before the application object starts: a failed check is logged
// and printed for whoever started the program from a terminal (until the assertion report exists), and a
// seam the application leaves unanswered is logged with its name.
void InstallProgramHandlers();
