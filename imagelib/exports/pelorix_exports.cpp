// The C boundary of Pelorix: each export decodes its C arguments (truth values, handles,
// buffers), calls the C++ operation, and lets no exception through.
#include "imagelib/exports/pelorix.h"
