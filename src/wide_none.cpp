// Other processors: the portable vectors of 16 bytes are the only ones this
// build has for the searches in place, and so its widest too. The processor
// has none wider, and the choice never falls on these.
#include "vectors.h"

namespace {

typedef PortableTests<bytes16> WidestTests;

} // namespace

#include "wide_entries.h"

bool processorHasWideVectors() { return false; }
