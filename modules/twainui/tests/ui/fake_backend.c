/* Stand-in SANE backends for the backend dialog's tests: the thirteen entry points of FAKE_BACKEND, one fewer
   with FAKE_WITHOUT_CONTROL_OPTION. They do nothing; the tests only bind them. */
#include <sane/sane.h>

/* Gives one source file the entry points of any backend name, set by FAKE_BACKEND when it is
   compiled. The functions keep no state and answer with fixed statuses, so they can be called in
   any order. Out parameters are written only where the caller passed a pointer. */
#define FAKE_ENTRY3(backend, function) sane_##backend##_##function
/* This extra step lets FAKE_BACKEND expand before ## pastes it. With FAKE_BACKEND set to abc,
   FAKE_ENTRY(init) becomes sane_abc_init; pasting directly would give sane_FAKE_BACKEND_init. */
#define FAKE_ENTRY2(backend, function) FAKE_ENTRY3(backend, function)
#define FAKE_ENTRY(function) FAKE_ENTRY2(FAKE_BACKEND, function)

SANE_Status FAKE_ENTRY(init)(SANE_Int* version_code, SANE_Auth_Callback authorize) {
  (void)authorize;
  if (version_code) *version_code = SANE_VERSION_CODE(1, 0, 0);
  return SANE_STATUS_GOOD;
}
void FAKE_ENTRY(exit)(void) {}
SANE_Status FAKE_ENTRY(get_devices)(const SANE_Device*** list, SANE_Bool local_only) {
  /* A SANE device list ends with a null pointer, so this one is empty. It is static because the
     caller reads it after the return. */
  static const SANE_Device* none[] = {0};
  (void)local_only;
  if (list) *list = none;
  return SANE_STATUS_GOOD;
}
SANE_Status FAKE_ENTRY(open)(SANE_String_Const name, SANE_Handle* handle) {
  (void)name;
  (void)handle;
  return SANE_STATUS_INVAL;
}
void FAKE_ENTRY(close)(SANE_Handle handle) { (void)handle; }
const SANE_Option_Descriptor* FAKE_ENTRY(get_option_descriptor)(SANE_Handle handle, SANE_Int option) {
  (void)handle;
  (void)option;
  return 0;
}
#ifndef FAKE_WITHOUT_CONTROL_OPTION
/* When left out, the symbol is absent from the library, so a lookup by name fails. */
SANE_Status FAKE_ENTRY(control_option)(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                       SANE_Int* info) {
  (void)handle;
  (void)option;
  (void)action;
  (void)value;
  (void)info;
  return SANE_STATUS_UNSUPPORTED;
}
#endif
SANE_Status FAKE_ENTRY(get_parameters)(SANE_Handle handle, SANE_Parameters* params) {
  (void)handle;
  (void)params;
  return SANE_STATUS_INVAL;
}
SANE_Status FAKE_ENTRY(start)(SANE_Handle handle) {
  (void)handle;
  return SANE_STATUS_INVAL;
}
SANE_Status FAKE_ENTRY(read)(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length) {
  (void)handle;
  (void)data;
  (void)max_length;
  /* End of data comes with a length of zero, so a caller's read loop adds nothing. */
  if (length) *length = 0;
  return SANE_STATUS_EOF;
}
void FAKE_ENTRY(cancel)(SANE_Handle handle) { (void)handle; }
SANE_Status FAKE_ENTRY(set_io_mode)(SANE_Handle handle, SANE_Bool non_blocking) {
  (void)handle;
  (void)non_blocking;
  return SANE_STATUS_UNSUPPORTED;
}
SANE_String_Const FAKE_ENTRY(strstatus)(SANE_Status status) {
  (void)status;
  return "fake backend";
}
