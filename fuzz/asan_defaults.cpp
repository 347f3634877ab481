// The sanitizer settings every fuzz target starts with (ASAN_OPTIONS still overrides each).
// A 16 MB quarantine instead of 256: a run's freed memory is reused a few runs later
// instead of being mapped anew each run (page faults were a fifth of a small run), and a
// use after free within a run is still caught. Five frames of each allocation's stack: the
// default thirty cost every allocation an unwinding, and a report still names its caller.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:malloc_context_size=5"; }
