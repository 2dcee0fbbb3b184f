// Scanner driver interface (zt_scanner_*): devices, JSON option descriptions, scanning, events.
#ifndef ZT_SCANNER_H
#define ZT_SCANNER_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZT_SCANNER_API __attribute__((visibility("default")))

typedef uint32_t zt_scanner_status;
typedef void* zt_scanner_handle;  // opaque device of the driver

// Driver statuses.
#define ZT_SCANNER_OK 0u
#define ZT_SCANNER_INVALID_ARG 256u
#define ZT_SCANNER_INSUFFICIENT_MEMORY 258u  // buffer too small: needed length reported
#define ZT_SCANNER_NEED_LOGIN 259u
#define ZT_SCANNER_OK_260 260u
#define ZT_SCANNER_VALUE_ADJUSTED 261u      // the driver rewrote the value
#define ZT_SCANNER_OTHER_OPTIONS_CHANGED 262u
#define ZT_SCANNER_END_OF_IMAGE 266u
#define ZT_SCANNER_STATUS_268 268u
#define ZT_SCANNER_IO_ERROR_269 269u
#define ZT_SCANNER_IO_ERROR_270 270u
#define ZT_SCANNER_PARAMS_CHANGED 277u      // the scan parameters changed
#define ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED 278u
#define ZT_SCANNER_DEVICE_STATE 0xDE00u    // control_option refuses while the device reports this
#define ZT_SCANNER_UNSUPPORTED 0xDE01u
#define ZT_SCANNER_BUSY 0xDE02u
#define ZT_SCANNER_COVER_OPEN 0xDE06u
#define ZT_SCANNER_NO_PAPER 0xDE07u
#define ZT_SCANNER_DOUBLE_FEED 0xDE09u
#define ZT_SCANNER_PAPER_JAM 0xDE0Au

// Events through the callback; the callback runs on the driver's own threads.
// event 3 is the login request.
typedef int (*zt_scanner_callback)(void* device, int event, void* data, unsigned int* len, void* param);

// Device record of zt_scanner_enum: 1028 bytes.
typedef struct zt_scanner_device_record {
  uint8_t reserved[4];
  char name[256];
  char vendor[256];
  char model[256];
  char type[256];
} zt_scanner_device_record;

// Option selector of get/set_parameter: a value below 0x10000 is an option index
// (0 = option count), anything else points at an option or private-option name.
#define ZT_SCANNER_OPTION_INDEX(n) ((const char*)(uintptr_t)(n))
#define ZT_SCANNER_IS_OPTION_INDEX(p) ((uintptr_t)(p) < 0x10000u)

ZT_SCANNER_API zt_scanner_status zt_scanner_set_sane_info(const char* backend_name, const char* version_text);
ZT_SCANNER_API zt_scanner_status zt_scanner_initialize(zt_scanner_callback callback, void* param);
ZT_SCANNER_API zt_scanner_status zt_scanner_uninitialize(void);

// With null records: 0 and *count 0 when nothing is attached, else 258 and the device count.
// With records: *count in = capacity, out = number written.
ZT_SCANNER_API zt_scanner_status zt_scanner_enum(zt_scanner_device_record* records, int* count, bool local_only);

// 259 with a non-empty resource text (128 bytes) when a login is needed; the retry passes
// user name (p1), password (p2) and the third text (p3); p4 is reserved.
ZT_SCANNER_API zt_scanner_status zt_scanner_open(zt_scanner_handle* out, const char* name, const char* p1,
                                                 const char* p2, const char* p3, const char* p4,
                                                 char resource[128]);
ZT_SCANNER_API zt_scanner_status zt_scanner_close(zt_scanner_handle handle, int flags);

// Option 0: the option count in *len. Option n: the text `"name" : {json}`; 258 and the needed
// length in *len when buf is null or too small. index_out (optional) receives the option index.
ZT_SCANNER_API zt_scanner_status zt_scanner_get_parameter(zt_scanner_handle handle, const char* option, void* buf,
                                                          long* len, int* index_out);
// May rewrite the value (261); 262 other options changed; 277/278 parameters changed.
ZT_SCANNER_API zt_scanner_status zt_scanner_set_parameter(zt_scanner_handle handle, const char* option,
                                                          void* value, long* len);
ZT_SCANNER_API zt_scanner_status zt_scanner_get_status(zt_scanner_handle handle, int reserved);

ZT_SCANNER_API zt_scanner_status zt_scanner_start(zt_scanner_handle handle, void* reserved, int count);
ZT_SCANNER_API zt_scanner_status zt_scanner_stop(zt_scanner_handle handle);
// size 24 fills a SANE_Parameters, size 48 a SANE_Image.
ZT_SCANNER_API zt_scanner_status zt_scanner_get_img_info(zt_scanner_handle handle, void* record, int size);
// *len in = room, out = bytes written; 266 ends the image.
ZT_SCANNER_API zt_scanner_status zt_scanner_read_img_data(zt_scanner_handle handle, void* buf, long* len);
ZT_SCANNER_API zt_scanner_status zt_scanner_control(zt_scanner_handle handle, unsigned int code, void* data,
                                                    unsigned int* len);

ZT_SCANNER_API uint32_t zt_scanner_get_version(void);
ZT_SCANNER_API const char* zt_scanner_err_description(zt_scanner_status status);

// ---- Additions of the simulated driver libwexadriver ----

// Ownership: every buffer passed in stays the caller's and the driver keeps no pointer to it;
// texts of zt_scanner_err_description are static; handles are valid from a successful open to
// close or uninitialize.

// Control code of zt_scanner_control: the backend tells the driver the enable state of one
// dependent option (block: 64-byte name, int32 enabled, int32 count, count x {64-byte master
// name, 8-byte address of the master's value}).
#define ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED 0x10000001u

// Events the driver sends through the callback; `device` is the driver handle (null for
// driver-wide events), `data` points at a zt_scanner_scan_event and *len is its size.
// The callback may call back into the driver; the driver holds none of its locks then.
#define ZT_SCANNER_EVENT_QUERY_APP 1       // answered by the backend, never sent by this driver
#define ZT_SCANNER_EVENT_LOGIN 3           // sent by the backend itself, never by this driver
#define ZT_SCANNER_EVENT_SCAN_STARTED 8    // first zt_scanner_start of a scan session
#define ZT_SCANNER_EVENT_IMAGE 10          // one frame is ready to be read
#define ZT_SCANNER_EVENT_SCAN_FINISHED 12  // the session ended; status 0 or the failure

typedef struct zt_scanner_scan_event {
  uint32_t status;       // 0, or the status that ended the session (0xDE07, 0xDE09, 0xDE0A, ...)
  uint32_t frame;        // 1-based frame number within the session (0 for started/finished)
  uint32_t sheet;        // 1-based sheet number since the feeder was loaded (0 when none)
  uint32_t side;         // 0 front, 1 back, 2 both sides joined (folded)
  int32_t parameters[6]; // SANE_Parameters of the frame: format, last_frame, bytes_per_line,
                         // pixels_per_line, lines, depth (zero for started/finished)
} zt_scanner_scan_event;

// Version word of zt_scanner_get_version: bits 31-24 major, 23-16 minor, 15-8 patch, 7-0 build.
#define ZT_SCANNER_SIM_VERSION 0x01000100u

// Layout of the 48-byte record of zt_scanner_get_img_info(handle, record, 48), as this driver
// fills it: offset 0 uint32 frame number in the session, 4 SANE_Parameters, 28 uint32 sheet,
// 32 uint32 side, 36 uint32 resolution (dpi), 40 pointer to the frame's pixel data (owned by
// the driver, valid until the next start, stop or close; null before a frame exists).

#ifdef __cplusplus
}
#endif

#endif
