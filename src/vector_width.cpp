#include "vector_width.h"

// Whether the wide search is used: the processor is asked once, at the first
// search. A plain variable: a guarded static would need the C++ runtime.
static int wideChosen = -1; // not yet asked

bool wideVectors() {
    if (wideChosen < 0)
        wideChosen = processorHasWideVectors();
    return wideChosen != 0;
}

void allowWideVectors(bool allowed) { wideChosen = allowed && processorHasWideVectors(); }
