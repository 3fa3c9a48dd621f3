#pragma once

#include <functional>

// The shared main of the benchmark programs: an application on the offscreen platform (fonts need one; no
// window appears), settings and per-user files in test locations, the shipped library as the library
// folder, log entries on stderr; then the benchmarks given on the command line. `prepare` runs once the
// application exists; false ends the program with 2.
int RunBenchmarks(int argc, char** argv, const std::function<bool()>& prepare = {});
