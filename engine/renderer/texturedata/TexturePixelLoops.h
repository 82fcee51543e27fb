#pragma once

/// Marks a pixel loop to be compiled twice, for the baseline instruction set and for AVX2, the
/// copy chosen at load time by what the processor offers: the build targets every x86-64
/// machine, and twice-wide vectors halve the work of a conversion that memory does not limit.
/// Sanitizer builds go without: the copy is chosen before their runtime starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VANTLE_PIXEL_LOOP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VANTLE_PIXEL_LOOP_CLONES
#endif
