#pragma once

#include <functional>

// The application every program of bench/ runs in: on the offscreen platform (fonts need one; no window
// appears), settings and per-user files in test locations, the shipped library as the library folder,
// log entries and messages on stderr (a message takes its default button). Returns what `run` returns.
int RunInBenchApplication(int& argc, char** argv, const std::function<int()>& run);

// The shared main of the benchmark programs: the benchmarks given on the command line, run in that
// application. `prepare` runs once the application exists; false ends the program with 2.
int RunBenchmarks(int argc, char** argv, const std::function<bool()>& prepare = {});
