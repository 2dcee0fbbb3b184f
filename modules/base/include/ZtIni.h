// INI profiles: every call reads the whole file; every change rewrites it through a temporary file.
#ifndef ZTINI_H
#define ZTINI_H

#include "ZtBaseDef.h"

// Sections are matched as "[" + section + "]" against the whole line that opened them, keys exactly;
// the first match in file order wins. Changes are serialised between threads and processes by an
// advisory lock on the file's folder, held from the read through the rewrite, so concurrent writers
// lose none of each other's changes; a folder that cannot be locked lets the change go ahead unlocked.

// Only regular files of at most 16 MiB are profiles; lines of any length are read whole, never split.
// Reads give the default with 9 when the file is missing, 4 when it cannot be read or is not a regular
// file (a FIFO, a device, a folder: refused at once) and 5 when it is larger than 16 MiB.
// GetProfileInt parses the text as base 10 (0 without digits), keeping the value modulo 2^32.
// GetProfileString never cuts a text: when the value or default with its terminator does not fit
// `size`, `value` receives an empty text and the result is 1.
ZTBASE_API ZtResult ZtBase_GetProfileInt(const ZtChar* fileName, const ZtChar* section, const ZtChar* key,
                                         int defValue, ZtUInt* value);
ZTBASE_API ZtResult ZtBase_GetProfileString(const ZtChar* fileName, const ZtChar* section, const ZtChar* key,
                                            const ZtChar* defValue, ZtChar* value, ZtUInt size);
// Writes refuse with 3 a key or value holding CR or LF, a key starting with '[' or ';' or holding '=',
// and a section name holding CR or LF: each would read back as other lines than the one written. Every
// change rewrites the whole file through a temporary file in its folder, renamed over the old one; a
// failed rewrite gives 4, is logged and leaves the old file as it was, as does a change to an existing
// file that cannot be read or holds a NUL byte (4) or is larger than 16 MiB (5), and a change that
// would make the file larger than 16 MiB (5). A function that runs out of memory answers 2.
ZTBASE_API ZtResult ZtBase_SetProfileInt(const ZtChar* fileName, const ZtChar* section, const ZtChar* key,
                                         int value);
ZTBASE_API ZtResult ZtBase_SetProfileString(const ZtChar* fileName, const ZtChar* section, const ZtChar* key,
                                            const ZtChar* value);
// 0 when the first matching section holds the key; 1 otherwise, also for a missing or unreadable file.
ZTBASE_API ZtResult ZtBase_SearchProfileConfig(const ZtChar* fileName, const ZtChar* section, const ZtChar* key);
// Remove and rename change the first match only and always rewrite (a missing file is created empty).
ZTBASE_API ZtResult ZtBase_RemoveProfileConfig(const ZtChar* fileName, const ZtChar* section, const ZtChar* key);
ZTBASE_API ZtResult ZtBase_RenameProfileSection(const ZtChar* fileName, const ZtChar* section,
                                                const ZtChar* newSection);
ZTBASE_API ZtResult ZtBase_RemoveProfileSection(const ZtChar* fileName, const ZtChar* section);

#endif
