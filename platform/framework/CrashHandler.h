#pragma once

#include <QString>

#include <optional>

// What a crash leaves behind. After InstallCrashHandler, the first fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) or call of std::terminate writes one report file (program, version, the signal with its
// code and address or the uncaught exception, and the stack), using only calls that are safe inside a
// signal handler; then the signal's default action ends the process. The handlers run on a stack of
// their own, so a stack overflow is reported too.
void InstallCrashHandler(const QString& reportPath, const QString& program, const QString& version);

// The faults of the crash test: 0 a write and 1 a read at an invalid address, 2 a read inside the C
// library, 3 a jump to an invalid address, 4 an integer division by zero.
[[noreturn]] void RaiseFault(int kind);

// The report an earlier run left at reportPath, moved aside to the ".previous" name beside it (replacing
// an older one) so that it is offered once; nothing when there is none.
std::optional<QString> TakeCrashReport(const QString& reportPath);
