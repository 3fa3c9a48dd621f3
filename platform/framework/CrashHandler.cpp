/*
 * Leaves a report when the process dies from a fatal signal or through std::terminate, and hands
 * it to a later run. InstallCrashHandler fills fixed global buffers and registers OnFatalSignal
 * and OnTerminate, which both report through WriteReport. They share g_reported, so the SIGABRT
 * from the abort in OnTerminate does not overwrite the exception's report. TakeCrashReport is the
 * reading side and needs the same path.
 */
#include "platform/framework/CrashHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything the handlers need is made at installation: inside a signal handler nothing may allocate.
char g_reportPath[4096];
char g_header[2048];
char g_exception[512];
// An atomic_flag is lock-free by the standard, so a signal handler may use it. It is never
// cleared: a process starts at most one report.
std::atomic_flag g_reported = ATOMIC_FLAG_INIT;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAlternateStackSize = 256 * 1024;

void CopyText(char* target, std::size_t size, const QByteArray& text)
{
    // One byte is kept for the terminator, so longer text is cut: 600 bytes copied into the 512 of
    // g_exception keep 511. The size must be at least 1, or the subtraction wraps around.
    const std::size_t length = std::min<std::size_t>(size - 1, std::size_t(text.size()));
    std::memcpy(target, text.constData(), length);
    target[length] = '\0';
}

void Write(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        // A call may take only part of the text, so the loop goes on from there; an error or a
        // zero result drops the rest instead of looping forever.
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= std::size_t(written);
    }
}

void WriteNumber(int fd, unsigned long long value, unsigned base)
{
    // The digits come out lowest first and are turned round below: 139 in base 16 gives b, then 8,
    // and is written as 0x8b. The largest 64-bit value has 20 decimal digits, so 24 are enough for
    // bases 10 and 16. The do loop makes 0 print as one digit.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value > 0);
    char text[26];
    int length = 0;
    if (base == 16) {
        text[length++] = '0';
        text[length++] = 'x';
    }
    while (n > 0)
        text[length++] = digits[--n];
    text[length] = '\0';
    Write(fd, text);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// signal 0: the uncaught exception named in g_exception.
void WriteReport(int signal, const siginfo_t* info)
{
    // O_TRUNC replaces a report that was never taken, and mode 0600 keeps the new file to its
    // owner.
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Write(STDERR_FILENO, "cannot write the crash report\n");
        return;
    }
    Write(fd, g_header);
    if (signal == 0) {
        Write(fd, "uncaught exception: ");
        Write(fd, g_exception);
        Write(fd, "\n");
    } else {
        Write(fd, "signal: ");
        WriteNumber(fd, unsigned(signal), 10);
        Write(fd, " (");
        Write(fd, SignalName(signal));
        Write(fd, ")\n");
        if (info) {
            Write(fd, "code: ");
            // The code is negative for signals sent with kill or raise; -6 is printed as
            // 4294967290.
            WriteNumber(fd, unsigned(info->si_code), 10);
            Write(fd, "\naddress: ");
            WriteNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 16);
            Write(fd, "\n");
        }
    }
    Write(fd, "stack:\n");
    void* frames[64];
    // At most 64 frames are kept. Their symbols go straight to the descriptor, because
    // backtrace_symbols would allocate its result.
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    Write(STDERR_FILENO, "The program crashed; the report is in ");
    Write(STDERR_FILENO, g_reportPath);
    Write(STDERR_FILENO, "\n");
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    if (!g_reported.test_and_set())
        WriteReport(signal, info);
    // The handler was reset to the default on entry (SA_RESETHAND): the signal, raised again or met
    // again when the faulting instruction runs once more, ends the process as it would have.
    ::raise(signal);
}

void OnTerminate()
{
    if (!g_reported.test_and_set()) {
        QByteArray what = "not a std::exception";
        // Rethrowing is how the exception's type is reached; one not derived from std::exception
        // keeps the text set above.
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
        } else {
            what = "std::terminate called without an exception";
        }
        CopyText(g_exception, sizeof g_exception, what);
        WriteReport(0, nullptr);
    }
    std::abort();
}

} // namespace

void InstallCrashHandler(const QString& reportPath, const QString& program, const QString& version)
{
    // The folder is made now, because the open call in WriteReport creates only the file itself.
    QDir().mkpath(QFileInfo(reportPath).path());
    CopyText(g_reportPath, sizeof g_reportPath, QFile::encodeName(reportPath));
    CopyText(g_header, sizeof g_header,
             "Norvanta crash report\nprogram: " + program.toUtf8() + "\nversion: " + version.toUtf8() + "\n");
    // The first backtrace loads the unwinder, which allocates: done here, not in the handler.
    void* frame[1];
    ::backtrace(frame, 1);

    // Static, so a repeated call uses the same memory again. sigaltstack sets it for the calling
    // thread; if the allocation fails, the handlers run on the ordinary stack.
    static void* alternateStack = std::malloc(kAlternateStackSize);
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = kAlternateStackSize;
    if (alternateStack)
        ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_SIGINFO selects the three-argument handler, SA_ONSTACK the stack set above, and
    // SA_RESETHAND the reset without which the raise in OnFatalSignal would enter the handler
    // again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(&OnTerminate);
}

void RaiseFault(int kind)
{
    // Volatile, so that no compiler proves the fault away.
    volatile std::uintptr_t invalid = 8;
    volatile int zero = 0;
    volatile int sink = 0;
    switch (kind) {
    case 0:
        *reinterpret_cast<volatile int*>(invalid) = 1;
        break;
    case 1:
        sink = *reinterpret_cast<volatile int*>(invalid);
        break;
    case 2:
        sink = int(std::strlen(reinterpret_cast<const char*>(invalid)));
        break;
    case 3:
        reinterpret_cast<void (*)()>(invalid)();
        break;
    default:
        sink = 1 / zero;
        break;
    }
    Q_UNUSED(sink);
    // Reached when the chosen fault did not end the process, as on processors where an integer
    // division by zero does not trap; the function must not return.
    std::abort();
}

std::optional<QString> TakeCrashReport(const QString& reportPath)
{
    QFile file(reportPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString previous = reportPath + QStringLiteral(".previous");
    // QFile::rename does not replace an existing file, so the older copy goes first. If the move
    // still fails, the report is deleted so that the next start does not offer it again; its text
    // has been read already.
    QFile::remove(previous);
    if (!QFile::rename(reportPath, previous))
        QFile::remove(reportPath);
    return text;
}
