// Exported entry points of the SANE backend wexasane: the standard ones, the suite's extensions and their inner_sane_ bodies.
#ifndef SANE_WEXASANE_H
#define SANE_WEXASANE_H

#include "sane_ex.h"

#ifdef __cplusplus
extern "C" {
#endif

#define WEXASANE_API __attribute__((visibility("default")))

// Version code of the backend: SANE_VERSION_CODE(1, 0, 24289).
#define WEXASANE_VERSION_CODE SANE_VERSION_CODE(1, 0, 24289)

// Product name under which the backend opens its log when the library loads.
WEXASANE_API extern char* oem;
WEXASANE_API extern int sanei_debug_wexasane;

// Ownership: everything the backend hands out stays the backend's. Option descriptors live until
// their device is closed (a reload refills the same storage); the device list lives until the next
// get_devices; status texts are the driver's. Each inner_sane_ function is the body of the
// sane_wexasane_ entry point of the same name; both families are declared from one list.
#define WEXASANE_DECLARE_ENTRY_POINTS(prefix)                                                               \
  WEXASANE_API SANE_Status prefix##init(SANE_Int* version_code, SANE_Auth_Callback authorize);              \
  WEXASANE_API void prefix##exit(void);                                                                     \
  WEXASANE_API SANE_Status prefix##get_devices(const SANE_Device*** device_list, SANE_Bool local_only);      \
  WEXASANE_API SANE_Status prefix##open(SANE_String_Const name, SANE_Handle* handle);                        \
  WEXASANE_API void prefix##close(SANE_Handle handle);                                                      \
  WEXASANE_API const SANE_Option_Descriptor* prefix##get_option_descriptor(SANE_Handle handle, SANE_Int option); \
  WEXASANE_API SANE_Status prefix##control_option(SANE_Handle handle, SANE_Int option, SANE_Action action,   \
                                                  void* value, SANE_Int* info);                             \
  WEXASANE_API SANE_Status prefix##get_parameters(SANE_Handle handle, SANE_Parameters* params);              \
  WEXASANE_API SANE_Status prefix##start(SANE_Handle handle);                                               \
  WEXASANE_API SANE_Status prefix##read(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length,            \
                                        SANE_Int* length);                                                  \
  WEXASANE_API void prefix##cancel(SANE_Handle handle);                                                     \
  WEXASANE_API SANE_Status prefix##set_io_mode(SANE_Handle handle, SANE_Bool non_blocking);                 \
  WEXASANE_API SANE_Status prefix##get_select_fd(SANE_Handle handle, SANE_Int* fd);                         \
  WEXASANE_API SANE_String_Const prefix##strstatus(SANE_Status status);                                     \
  /* Extensions. The _ex option calls take the option as a pointer-sized value, so an option may    \
     also be named by the address of its name. */                                                   \
  WEXASANE_API SANE_Status prefix##init_ex(SANE_Int* version_code, sane_ex_callback callback, void* param);  \
  WEXASANE_API SANE_Status prefix##io_control(SANE_Handle handle, unsigned long code, void* data,            \
                                              unsigned int* len);                                           \
  WEXASANE_API SANE_String_Const prefix##err_desc(SANE_Status status);                                      \
  WEXASANE_API const SANE_Option_Descriptor* prefix##get_option_descriptor_ex(SANE_Handle handle,            \
                                                                              const void* option);          \
  WEXASANE_API SANE_Status prefix##control_option_ex(SANE_Handle handle, const void* option,                 \
                                                     SANE_Action action, void* value, SANE_Int* info);      \
  WEXASANE_API SANE_Status prefix##read_ext_info(void);                                                     \
  WEXASANE_API SANE_Status prefix##get_parameters_ex(SANE_Handle handle, SANE_Image* image);

WEXASANE_DECLARE_ENTRY_POINTS(sane_wexasane_)
WEXASANE_DECLARE_ENTRY_POINTS(inner_sane_)

// Splits the driver's 32-bit version word into its four bytes (each out-pointer may be null); 0.
WEXASANE_API int sane_ex_get_driver_version(unsigned int* major, unsigned int* minor, unsigned int* patch,
                                            unsigned int* build);
WEXASANE_API int inner_sane_ex_get_driver_version(unsigned int* major, unsigned int* minor, unsigned int* patch,
                                                  unsigned int* build);

#ifdef __cplusplus
}
#endif

#endif
