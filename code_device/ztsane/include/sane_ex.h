// What the suite adds to the SANE interface: private actions and option numbers, the extended frame
// record, the entry-point table, the application callback with its login request, and UI results.
#ifndef SANE_EX_H
#define SANE_EX_H

#include <stddef.h>
#include <sane/sane.h>

#ifdef __cplusplus
extern "C" {
#endif

// Private actions of control_option.
#define SANE_ACTION_GET_DEFAULT_VALUE ((SANE_Action)100)  // copy the default value into the buffer
#define SANE_ACTION_GET_FIX_ID ((SANE_Action)101)         // write the option's fixed id as an int

// Control code of the enable-state block handed to the driver.
#define IO_CTRL_CODE_OPTION_ENABLED 0x10000001

// Extended frame record filled by the driver (48 bytes).
typedef struct _sane_image {
  unsigned int flag;        // set by the driver, not read
  SANE_Parameters param;    // bytes 4 to 27
  unsigned char reserved[12];
  unsigned char* data;      // the frame's pixel data
} SANE_Image;

// Table of one backend's entry points, resolved by name ("sane_<backend>_<function>").
typedef struct _sane_api {
  SANE_Status (*sane_get_devices_api)(const SANE_Device*** device_list, SANE_Bool local_only);
  SANE_Status (*sane_open_api)(SANE_String_Const name, SANE_Handle* handle);
  void (*sane_close_api)(SANE_Handle handle);
  const SANE_Option_Descriptor* (*sane_get_option_descriptor_api)(SANE_Handle handle, SANE_Int option);
  SANE_Status (*sane_control_option_api)(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                         SANE_Int* info);
  SANE_Status (*sane_get_parameters_api)(SANE_Handle handle, SANE_Parameters* params);
  SANE_Status (*sane_start_api)(SANE_Handle handle);
  SANE_Status (*sane_read_api)(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length);
  void (*sane_cancel_api)(SANE_Handle handle);
  SANE_Status (*sane_set_io_mode_api)(SANE_Handle handle, SANE_Bool non_blocking);
  SANE_Status (*sane_get_select_fd_api)(SANE_Handle handle, SANE_Int* fd);  // never filled (null)
  SANE_String_Const (*sane_strstatus_api)(SANE_Status status);
  void* sane_reserved_api;                                                 // never filled (null)
  SANE_Status (*sane_init_api)(SANE_Int* version_code, SANE_Auth_Callback authorize);
  void (*sane_exit_api)(void);
} SANEAPI;

// Results of the user-interface library's settings and progress dialogs.
typedef enum ui_result {
  UI_RESULT_CLOSED = 1,           // the window in which the scan runs closed: stop the scan
  UI_RESULT_CANCEL_SCAN = 2,
  UI_RESULT_START_SCAN = 3,
  UI_RESULT_SETTING_CLOSED = 4,
} ui_result;

// Application callback of sane_wexasane_init_ex: (SANE handle or null, event, data, length, param).
// It runs on the driver's threads. Returning non-zero to the login request declines it.
typedef int (*sane_ex_callback)(void* device, int event, void* data, unsigned int* len, void* param);

#define SANE_EX_EVENT_HAS_UI 1  // the driver asks whether an application callback exists; never forwarded
#define SANE_EX_EVENT_LOGIN 3   // data: a sane_login_request

// Login request (776 bytes): the application fills the three texts, NUL-terminated.
typedef struct _sane_login_request {
  char* resource;  // the driver's resource text (128 bytes), read only
  char user[256];
  char password[256];
  char third[256];
} sane_login_request;

// Private option numbers (control_option with these numbers reaches the driver's named options).
typedef enum sane_io_code {
  SANE_IO_TOTAL_CNT = 0x8849,          // "total-cnt", 4 bytes
  SANE_IO_DRV_VER = 0x884A,            // "drv-ver", 255
  SANE_IO_COMPANY = 0x884B,            // "company", 255
  SANE_IO_COPYRIGHT = 0x884C,          // "copyright", 255
  SANE_IO_CO_URL = 0x884D,             // "co-url", 255
  SANE_IO_CO_TEL = 0x884E,             // "co-tel", 255
  SANE_IO_CO_ADDR = 0x884F,            // "co-addr", 255
  SANE_IO_CO_GPS = 0x8850,             // "co-gps", 255
  SANE_IO_HELP = 0x8851,               // "help", 4
  SANE_IO_DEV_VID = 0x8852,            // "dev-vid", 4
  SANE_IO_DEV_PID = 0x8853,            // "dev-pid", 4
  SANE_IO_DEV_NAME = 0x8854,           // "dev-name", 255
  SANE_IO_DEV_MODEL = 0x8855,          // "dev-model", 255
  SANE_IO_DEV_SN = 0x8856,             // "dev-sn", 255
  SANE_IO_FMW_VER = 0x8857,            // "fmw-ver", 255
  SANE_IO_IP_ADDR = 0x8858,            // "ip-addr", 255
  SANE_IO_MAC_ADDR = 0x8859,           // "mac-addr", 255
  SANE_IO_CUSTOM_GAMMA = 0x885A,       // "custom-gamma", 1312
  SANE_IO_ROLLER_LIFE = 0x885B,        // "roller-life", 4
  SANE_IO_MOTOR_VER = 0x885D,          // "motor-ver", 255
  SANE_IO_TRANS_IMG_FMT = 0x885E,      // "trans-img-fmt", 80
  SANE_IO_FREE_BUF = 0x885F,           // "free-buf", 8
  SANE_IO_INITIAL_BOOT_TIME = 0x8866,  // "initial-boot-time", 255
  SANE_IO_JSON_DEVICE_TYPE = 0x886D,   // "json-device-type", 255
  SANE_IO_BUTTON_COUNT = 0x886E,       // "button-count", 4
  SANE_IO_ORIGINAL_IMAGE = 0x886F,     // "original-image", 1
  SANE_IO_UPLOAD_FILE = 0x8870,        // "upload-file", 255
  SANE_IO_LOGIN = 0x9900,              // "login", 255
  SANE_IO_LOGOUT = 0x9901,             // "logout", 255
  SANE_IO_ROLL_CNT = 0x9902,           // "roll-cnt", 4
  SANE_IO_DRV_LOG = 0x9903,            // "drv-log", 255: value = file path
  SANE_IO_DEVS_LOG = 0x9904,           // "devs-log", 255: value = file path
} sane_io_code;

#define SANE_CUSTOM_GAMMA_SIZE 1312

// The scan mode's values as front ends look them up: SANE's well-known names, in every language.
// The driver spells them in the user's language; `default_text` is its text in the default
// language, from which the language pack gives the text to show.
typedef struct _sane_well_known_value {
  const char* option;        // option name
  const char* sane_value;    // the value at the SANE interface
  const char* default_text;  // the driver's text in the default language
} sane_well_known_value;

static const sane_well_known_value SANE_EX_WELL_KNOWN_VALUES[] = {
    {"mode", "Color", "24位彩色"},
    {"mode", "Gray", "256级灰度"},
    {"mode", "Lineart", "黑白"},
};
#define SANE_EX_WELL_KNOWN_VALUE_COUNT (sizeof(SANE_EX_WELL_KNOWN_VALUES) / sizeof(SANE_EX_WELL_KNOWN_VALUES[0]))

// Fixed option ids (action SANE_ACTION_GET_FIX_ID, and option numbers 0x8801 to 0x8869).
typedef enum sane_option_id {
  SANE_OPT_ID_IS_MULTIOUT = 0x8801,
  SANE_OPT_ID_MULTIOUT_TYPE,
  SANE_OPT_ID_MODE,
  SANE_OPT_ID_FILTER,
  SANE_OPT_ID_IS_RID_MULTIOUT_RED,
  SANE_OPT_ID_IS_RID_ANSWER_SHEET_RED,
  SANE_OPT_ID_IS_ERASE_BKG,
  SANE_OPT_ID_BKG_COLOR_RANGE,
  SANE_OPT_ID_SHARPEN,
  SANE_OPT_ID_IS_RID_MORR,
  SANE_OPT_ID_IS_RID_GRID,
  SANE_OPT_ID_IS_ERR_EXTENSION,
  SANE_OPT_ID_IS_NOISE_OPTIMIZE,
  SANE_OPT_ID_NOISE_SIZE,
  SANE_OPT_ID_PAPER,
  SANE_OPT_ID_IS_CUSTOM_AREA,
  SANE_OPT_ID_TL_X,
  SANE_OPT_ID_BR_X,
  SANE_OPT_ID_TL_Y,
  SANE_OPT_ID_BR_Y,
  SANE_OPT_ID_IS_SIZE_CHECK,
  SANE_OPT_ID_PAGE,
  SANE_OPT_ID_BLANK_SENSITIVITY,
  SANE_OPT_ID_RESOLUTION,
  SANE_OPT_ID_IMAGE_QUALITY,
  SANE_OPT_ID_IS_EXCHANGE,
  SANE_OPT_ID_IS_SPLIT,
  SANE_OPT_ID_IS_ANTI_SKEW,
  SANE_OPT_ID_IS_CUSTOM_GAMMA,
  SANE_OPT_ID_BRIGHTNESS,
  SANE_OPT_ID_CONTRAST,
  SANE_OPT_ID_GAMMA,
  SANE_OPT_ID_IS_ERASE_BLACK_FRAME,
  SANE_OPT_ID_IS_DARK_SAMPLE,
  SANE_OPT_ID_THRESHOLD,
  SANE_OPT_ID_ANTI_NOISE_LEVEL,
  SANE_OPT_ID_MARGIN,
  SANE_OPT_ID_BKG_FILL_MODE,
  SANE_OPT_ID_IS_ANTI_PERMEATE,
  SANE_OPT_ID_PERMEATE_LEVEL,
  SANE_OPT_ID_IS_RID_HOLE,
  SANE_OPT_ID_SEARCH_HOLE_RANGE,
  SANE_OPT_ID_IS_FILL_COLOR,
  SANE_OPT_ID_IS_ULTROSONIC,
  SANE_OPT_ID_IS_STAPLE,
  SANE_OPT_ID_SCAN_MODE,
  SANE_OPT_ID_SCAN_COUNT,
  SANE_OPT_ID_DIRECTION,
  SANE_OPT_ID_IS_ROTATE_BKG_180,
  SANE_OPT_ID_IS_CHECK_DOG_EAR,
  SANE_OPT_ID_DOG_EAR_SIZE,
  SANE_OPT_ID_IS_CHECK_ASKEW,
  SANE_OPT_ID_ASKEW_RANGE,
  SANE_OPT_ID_BINARY_THRESHOLD,
  SANE_OPT_ID_IS_PHOTO_MODE,
  SANE_OPT_ID_DOUBLE_FEED,
  SANE_OPT_ID_IS_WAIT_SCAN,
  SANE_OPT_ID_FEED_STRENGTH,
  SANE_OPT_ID_TIME_TO_SLEEP,
  SANE_OPT_ID_IS_AUTO_STRENGTH,
  SANE_OPT_ID_FEED_STRENGTH_VALUE,
  SANE_OPT_ID_REVERSE_BW,
  SANE_OPT_ID_IS_RID_HOLE_L,
  SANE_OPT_ID_SEARCH_HOLE_RANGE_L,
  SANE_OPT_ID_IS_RID_HOLE_R,
  SANE_OPT_ID_SEARCH_HOLE_RANGE_R,
  SANE_OPT_ID_IS_RID_HOLE_T,
  SANE_OPT_ID_SEARCH_HOLE_RANGE_T,
  SANE_OPT_ID_IS_RID_HOLE_B,
  SANE_OPT_ID_SEARCH_HOLE_RANGE_B,
  SANE_OPT_ID_FOLD_TYPE,
  SANE_OPT_ID_COLOR_CORRECTION,  // 0x8848
  SANE_OPT_ID_LANGUAGE = 0x885C,
  SANE_OPT_ID_INITIAL_BOOT_TIME = 0x8866,
  SANE_OPT_ID_DISCARDBLANK = 0x8867,
  SANE_OPT_ID_IS_LENS_DIRTY = 0x8868,
  SANE_OPT_ID_TOKEN = 0x8869,
} sane_option_id;

#ifdef __cplusplus
}  // extern "C"
static_assert(sizeof(SANE_Image) == 48, "SANE_Image is 48 bytes");
static_assert(offsetof(SANE_Image, data) == 40, "pixel pointer at byte 40");
static_assert(sizeof(sane_login_request) == 776, "login request is 776 bytes");
static_assert(sizeof(SANEAPI) == 15 * sizeof(void*), "15 entry-point slots");
static_assert(SANE_OPT_ID_COLOR_CORRECTION == 0x8848, "72 consecutive fixed ids");
#endif

#endif
