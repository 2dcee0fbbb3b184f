// Single-pixel specks of a binarised page: the dots of a dithered grey, scanner dust.
#ifndef SPECKS_H
#define SPECKS_H

#include <stdint.h>

// Clears every ink pixel of a packed page (1 = ink) none of whose eight neighbours is ink. Returns 0,
// or -1 when memory ran out (the page is then unchanged).
int Doc_ClearSpecks(uint8_t* page, int width, int height);

#endif
