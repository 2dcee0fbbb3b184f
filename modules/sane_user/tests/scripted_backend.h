// Control interface of the scripted SANE backend the tests load like the suite's own: devices,
// options, and the answers of sane_start and sane_read sheet by sheet.
#ifndef SCRIPTED_BACKEND_H
#define SCRIPTED_BACKEND_H

#include <sane/sane.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCRIPTED_EXPORT __attribute__((visibility("default")))

// Forgets every device, option value, step and counter; one device "scripted:one" with the serial
// "SN-ONE" and the options at their defaults.
SCRIPTED_EXPORT void scripted_reset(void);

// Devices: a name (null for a device the backend lists without a name), its serial number, and the
// status sane_open answers for it.
SCRIPTED_EXPORT void scripted_clear_devices(void);
SCRIPTED_EXPORT void scripted_add_device(const char* name, const char* serial, SANE_Status openStatus);
// Makes sane_get_devices fail.
SCRIPTED_EXPORT void scripted_fail_listing(int fail);
// Makes the private option dev-pid unreadable (a device that does not answer).
SCRIPTED_EXPORT void scripted_device_silent(int silent);

// Makes sane_control_option throw std::bad_alloc, as a backend whose allocation fails in C++ code.
SCRIPTED_EXPORT void scripted_throw_on_options(int fail);

// Option values by name ("resolution", "scan-mode", "scan-count", "double-feed", "page", "is-split",
// "is-multiout", "multiout-type", "is-rid-multiout-red"). Texts and numbers are kept apart.
SCRIPTED_EXPORT void scripted_set_text(const char* name, const char* value);
SCRIPTED_EXPORT void scripted_set_int(const char* name, int value);
SCRIPTED_EXPORT const char* scripted_text(const char* name);
SCRIPTED_EXPORT int scripted_int(const char* name);

// One answer of sane_start and, when it is good or a double feed, the frame that follows. Steps are
// taken in order; once they run out sane_start answers SANE_STATUS_NO_DOCS. `bytes` of the frame are
// delivered (bytes_per_line x lines when -1), then `endStatus`. Byte i of the n-th frame (from 0) is
// (i + 31 n) mod 256.
// Statuses are ints: the double-feed status 0xDE09 is no value of SANE_Status.
SCRIPTED_EXPORT void scripted_add_step(int startStatus, SANE_Frame format, int depth, int pixelsPerLine,
                                       int bytesPerLine, int lines, long bytes, int endStatus);
// Each sane_read waits this many milliseconds before it answers (cancel tests).
SCRIPTED_EXPORT void scripted_read_delay_ms(int ms);

// Counters since the last reset.
SCRIPTED_EXPORT int scripted_init_calls(void);
SCRIPTED_EXPORT int scripted_exit_calls(void);
SCRIPTED_EXPORT int scripted_cancel_calls(void);
SCRIPTED_EXPORT int scripted_start_calls(void);
SCRIPTED_EXPORT int scripted_open_handles(void);

#ifdef __cplusplus
}
#endif

#endif
