#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one offscreen application with its own home, message boxes and dialogs
// answered without a window, the log discarded, and a failed check or property ending the run.
namespace fuzzsupport {

// Makes the application once; every target calls it from LLVMFuzzerInitialize.
void Init(int* argc, char*** argv);

// A folder of this run for the files a target writes.
QString WorkDir();
void WriteFile(const QString& path, const uint8_t* data, size_t size);
QByteArray ReadFile(const QString& path);

// Reports what went wrong, with the text involved, and aborts (a finding for the fuzzer).
[[noreturn]] void Fail(const char* what, const QString& detail = {});

} // namespace fuzzsupport

#define FUZZ_CHECK(condition, what)                                                                     \
    do {                                                                                                 \
        if (!(condition))                                                                                \
            ::fuzzsupport::Fail(what);                                                                   \
    } while (false)
