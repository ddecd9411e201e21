/*
 * Exports marked symbols when the Dialsel library itself is built.
 */
#pragma once

#if defined(Dialsel_EXPORTS)
#define DIALSEL_EXPORT __attribute__((visibility("default")))
#else
#define DIALSEL_EXPORT
#endif
