// GCC 12 reports a std::vector insert that grows the vector as a copy past
// the end of its old storage (-Warray-bounds, or -Wstringop-overread where
// that one is silenced), from inside the standard library. The report is
// false: the insert reallocates before it copies. These two marks around
// such an insert silence it there and nowhere else; other compilers do not
// make the report and the marks are empty for them.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define MARBOLT_GROWING_INSERT_BEGIN                                 \
    _Pragma("GCC diagnostic push")                                   \
    _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")            \
    _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")
#define MARBOLT_GROWING_INSERT_END _Pragma("GCC diagnostic pop")
#else
#define MARBOLT_GROWING_INSERT_BEGIN
#define MARBOLT_GROWING_INSERT_END
#endif
