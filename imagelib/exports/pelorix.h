/* Pelorix: the image library's exported C interface.
 *
 * Whole numbers and truth values are int32_t (true = -1, false = 0), Singles are float,
 * bitmaps are the platform's opaque bitmap handles, texts are UTF-8. Functions that create
 * a bitmap return a new one that belongs to the caller, or 0 on failure. */
#ifndef PELORIX_H
#define PELORIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The exports are declared here as the library gains them. */

#ifdef __cplusplus
}
#endif

#endif /* PELORIX_H */
