// Test-only interface of the simulated driver: recorded calls, feeder control, failure injection, page bytes.
#ifndef WEXADRIVER_SIM_H
#define WEXADRIVER_SIM_H

#include "zt_scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

// Every buffer is the caller's; nothing here keeps a pointer to it.
// Texts are written into the caller's buffer: *len in = room, out = text length without the NUL;
// 258 and the needed room (text length + 1) in *len when buf is null or too small.
// Handles are those of zt_scanner_open; 256 for a handle of no open device.

// Closes every open device, stops the event thread, forgets the callback, empties the driver log
// and drops the device catalogue, so that the next call reads WEXA_SIM_CATALOGUE again.
ZT_SCANNER_API zt_scanner_status wexadriver_sim_reset(void);

// JSON array of every zt_scanner_set_parameter the device received since it was opened (or since
// wexadriver_sim_clear_records): [{"option": name, "index": n, "len": bytes given (-1 for a null
// length), "value": hex of the bytes given, "status": result, "cur": value text afterwards}].
// The value of "login" is recorded as "***".
ZT_SCANNER_API zt_scanner_status wexadriver_sim_recorded_sets(zt_scanner_handle handle, char* buf, long* len);

// JSON array of every enable block (ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED) the device received:
// [{"name": dependent, "enabled": 0|1, "count": c, "masters": [{"name": master, "value": text}]}].
// A master value is decoded by the master's type: "true"/"false", "%d", "%f" or the text.
ZT_SCANNER_API zt_scanner_status wexadriver_sim_recorded_enable_blocks(zt_scanner_handle handle, char* buf,
                                                                       long* len);
ZT_SCANNER_API zt_scanner_status wexadriver_sim_clear_records(zt_scanner_handle handle);

// The driver's own enable state of an option (by name): 1 enabled, 0 disabled, -1 unknown option.
ZT_SCANNER_API int wexadriver_sim_option_enabled(zt_scanner_handle handle, const char* name);

// Feeder: puts `sheets` sheets into the feeder (replacing what is left); returns what is left.
ZT_SCANNER_API zt_scanner_status wexadriver_sim_load_feeder(zt_scanner_handle handle, int sheets);
ZT_SCANNER_API int wexadriver_sim_feeder_sheets(zt_scanner_handle handle);

// Failure injection. Sheet numbers count from 1 since the feeder was last loaded; 0 switches off.
#define WEXADRIVER_SIM_PAPER_JAM 1    // the sheet jams half way through its first frame
#define WEXADRIVER_SIM_DOUBLE_FEED 2  // the sheet is fed together with another one
#define WEXADRIVER_SIM_COVER_OPEN 3   // value 1 opens the cover, 0 closes it
#define WEXADRIVER_SIM_DEVICE_STATE 4 // value is returned by zt_scanner_get_status (0 = ready)
ZT_SCANNER_API zt_scanner_status wexadriver_sim_inject(zt_scanner_handle handle, int kind, int value);

// The exact bytes of the frame of `sheet` (1-based) and `side` (0 front, 1 back; ignored when the
// page option folds both sides into one frame) as the device would scan it with its present
// settings. `parameters` (optional) receives the 24-byte SANE_Parameters of that frame.
// *len in = room, out = frame size; 258 and the frame size when buf is null or too small.
ZT_SCANNER_API zt_scanner_status wexadriver_sim_render_page(zt_scanner_handle handle, int sheet, int side,
                                                            void* buf, long* len, void* parameters);

// Waits until every event posted so far went through the callback; 0, or 268 after timeout_ms.
ZT_SCANNER_API zt_scanner_status wexadriver_sim_flush_events(int timeout_ms);

#ifdef __cplusplus
}
#endif

#endif
