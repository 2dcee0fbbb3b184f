// The ZtSane_ interface of libWexaSaneUser: SANE backends, their devices, scans and device information.
#ifndef ZTSANE_H
#define ZTSANE_H

#include "ZtBaseDef.h"
#include "ZtImage.h"

#ifdef __cplusplus
class QWidget;
#else
typedef struct QWidget QWidget;
#endif

// Every ZtSane_ function is unmangled and visible; everything else in the library is hidden.
#define ZTSANE_API ZTBASE_EXTERN_C __attribute__((visibility("default")))

// Handles. A manager lists the installed backends, a source is one loaded backend, a device is one
// open scanner. Each is freed by its own close or destroy call, children before parents; a parent
// refuses (1) while it still has open children. A handle is invalid after the call that closes it.
typedef struct ZtSaneManager__ ZtSaneManager__;
typedef struct ZtSaneSource__ ZtSaneSource__;
typedef struct ZtSaneDevice__ ZtSaneDevice__;

// Results added to the ZTBASE_ERR_ codes.
#define ZTSANE_ERR_FAIL 0x4001u           // the backend refused, a window cannot be shown, a scan runs
#define ZTSANE_ERR_DEVICEOFFLINE 0x4002u  // the device does not answer
#define ZTSANE_IMAGE_RESERVE 0x4006u      // image callback: keep the abnormal page and go on
#define ZTSANE_IMAGE_DISCARD 0x4007u      // image callback: drop it and stop the scan

// Events of the event callback.
#define ZTSANE_EVENT_SCANWORKING 1u  // on the scan thread, before the first page
#define ZTSANE_EVENT_SCANFINISH 2u   // the scan is over and its progress window has gone

// Page types of the image callback.
#define ZTSANE_IMAGETYPE_NORMAL 0u    // an ordinary page; the answer is ignored
#define ZTSANE_IMAGETYPE_ABNORMAL 1u  // first page of a double-fed sheet; answer RESERVE or DISCARD

// Both callbacks run on threads of the library, never on the caller's thread. The image belongs
// to the library and is destroyed when the callback returns: a receiver that keeps it clones it.
typedef void (*ZtSaneDeviceEventFunc)(ZtSaneDevice__* device, ZtUInt event, ZtPointer param);
typedef ZtUInt (*ZtSaneDeviceImageFunc)(ZtSaneDevice__* device, ZtImage image, ZtUInt type, ZtPointer param);

// Identity and service data of a device; texts are NUL-terminated within their fields, fields that
// cannot be read stay zero or empty.
typedef struct ZtSaneDeviceCustomInfo {
  ZtUInt vid;
  ZtUInt pid;
  ZtChar sn[32];
  ZtChar model[32];
  ZtChar fwVersion[32];
  ZtChar ip[32];
  ZtChar mac[32];
  ZtChar driverVersion[32];
  ZtChar company[128];
  ZtChar copyrightText[64];
  ZtChar url[128];
  ZtChar tel[32];
  ZtChar address[256];
  ZtChar gps[256];
  ZtUInt rollerCount;  // sheets since the roller counter was last cleared
  ZtUInt totalCount;   // sheets scanned in all
} ZtSaneDeviceCustomInfo;

// Manager and sources. Texts go into the caller's buffer of maxLen bytes (1 when it is too small).
ZTSANE_API ZtResult ZtSane_CreateManager(ZtSaneManager__** manager);
ZTSANE_API ZtResult ZtSane_DestroyManager(ZtSaneManager__* manager);
ZTSANE_API ZtResult ZtSane_GetSourceCount(ZtSaneManager__* manager, ZtUInt* count);
ZTSANE_API ZtResult ZtSane_GetSourceNameWithIndex(ZtSaneManager__* manager, ZtUInt index, ZtChar* name,
                                                  ZtUInt maxLen);
ZTSANE_API ZtResult ZtSane_OpenSource(ZtSaneManager__* manager, ZtUInt index, ZtSaneSource__** source);
ZTSANE_API ZtResult ZtSane_OpenDefaultSource(ZtSaneManager__* manager, ZtSaneSource__** source);
ZTSANE_API ZtResult ZtSane_OpenSelectedSource(ZtSaneManager__* manager, QWidget* parent, ZtSaneSource__** source);
ZTSANE_API ZtResult ZtSane_CloseSource(ZtSaneSource__* source);
ZTSANE_API ZtResult ZtSane_GetSourceName(ZtSaneSource__* source, ZtChar* name, ZtUInt maxLen);

// Devices. errInfo receives the backend's status text of a failed open when it fits whole.
ZTSANE_API ZtResult ZtSane_GetDeviceCount(ZtSaneSource__* source, ZtUInt* count);
ZTSANE_API ZtResult ZtSane_GetDeviceNameWithIndex(ZtSaneSource__* source, ZtUInt index, ZtChar* name,
                                                  ZtUInt maxLen);
ZTSANE_API ZtResult ZtSane_OpenDevice(ZtSaneSource__* source, ZtUInt index, ZtSaneDevice__** device,
                                      ZtChar* errInfo, ZtUInt errInfoLen);
ZTSANE_API ZtResult ZtSane_OpenSelectedDevice(ZtSaneSource__* source, QWidget* parent, ZtSaneDevice__** device,
                                              ZtChar* errInfo, ZtUInt errInfoLen);
ZTSANE_API ZtResult ZtSane_CloseDevice(ZtSaneDevice__* device);  // 1 while a scan of it is running
ZTSANE_API ZtResult ZtSane_GetDeviceName(ZtSaneDevice__* device, ZtChar* name, ZtUInt maxLen);

// Device information, login, roller counter and logs.
ZTSANE_API ZtResult ZtSane_GetDeviceCustomInfo(ZtSaneDevice__* device, ZtSaneDeviceCustomInfo* info);
ZTSANE_API ZtResult ZtSane_Login(ZtSaneDevice__* device, const ZtChar* user, const ZtChar* password);
ZTSANE_API ZtResult ZtSane_Logout(ZtSaneDevice__* device);
ZTSANE_API ZtResult ZtSane_ClearRollerCount(ZtSaneDevice__* device);
ZTSANE_API ZtResult ZtSane_GetDeviceRollerLife(ZtSaneDevice__* device, int* rollerLife);
ZTSANE_API ZtResult ZtSane_GetDriverLog(ZtSaneDevice__* device, const ZtChar* fileName);
ZTSANE_API ZtResult ZtSane_ClearDriverLog(ZtSaneDevice__* device);
ZTSANE_API ZtResult ZtSane_GetDeviceLog(ZtSaneDevice__* device, const ZtChar* fileName);
ZTSANE_API ZtResult ZtSane_ClearDeviceLog(ZtSaneDevice__* device);

// Settings dialog and scans. A scan runs on a thread of its own; ZTSANE_EVENT_SCANFINISH tells that
// it is over. A new start is refused (0x4001) until then.
ZTSANE_API ZtResult ZtSane_ShowDeviceSettingDlg(ZtSaneDevice__* device, QWidget* parent);
ZTSANE_API ZtResult ZtSane_StartDevice(ZtSaneDevice__* device, QWidget* parent, ZtSaneDeviceEventFunc eventFunc,
                                       ZtPointer eventParam, ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam);
ZTSANE_API ZtResult ZtSane_StartDeviceWithSingleScan(ZtSaneDevice__* device, QWidget* parent,
                                                     ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                                                     ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam);
// What ended the device's last scan: SANE_STATUS_GOOD (0) when the feeder ran empty or the sheets asked
// for were read, SANE_STATUS_CANCELLED (2) after the window's cancel, else the status of the fault (the
// double-feed status 0xDE09 included); `sheet` is the sheet of that scan, from 1, it ended on.
ZTSANE_API ZtResult ZtSane_GetDeviceScanEnd(ZtSaneDevice__* device, int* status, ZtUInt* sheet);

#endif
