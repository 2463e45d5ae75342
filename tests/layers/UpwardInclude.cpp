// Compiled as a source of one layer with a header of a layer above it: the build must refuse it.
#include OSTINEL_UPWARD_HEADER
