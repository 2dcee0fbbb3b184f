// The half-width classifier's built-in templates: 67 profile templates of 64 bytes, template t
// standing for character t of half_str (each byte two expected clipped side distances, 15 = any).
#ifndef HALF_WIDTH_TEMPLATES_H
#define HALF_WIDTH_TEMPLATES_H

#include <stdint.h>

enum { HALF_TEMPLATES = 67 };

extern const int eeelibnum;
extern const char half_str[HALF_TEMPLATES + 1];
extern const uint8_t eeelib[HALF_TEMPLATES * 64];

#endif
