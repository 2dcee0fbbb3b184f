// config.ini of WexaScan: typed reads and writes of one key, each call reading or rewriting the whole file.
#ifndef WEXASCAN_APP_CFG_H
#define WEXASCAN_APP_CFG_H

#include <QString>

// The file is config.ini in the configuration folder of the base library (ZtBase_GetConfigPath).
// Reads give `def` when the file, the section or the key is missing, and also when a stored text needs
// more than 511 UTF-8 bytes (never a shortened text). An integer is read as decimal; a flag is true when
// the stored integer is greater than 0.
// Writes create the configuration folder with its parents, then put key=value into the section (a new
// section goes to the end of the file, a new key to the end of its section). Nothing is reported; a
// failed write leaves the file as it was and is logged.
// Pass text defaults as QString: a string literal would pick the bool overload.
QString getCfgValue(const char* section, const char* key, const QString& def);
int getCfgValue(const char* section, const char* key, int def);
bool getCfgValue(const char* section, const char* key, bool def);
void saveCfgValue(const char* section, const char* key, const QString& value);
void saveCfgValue(const char* section, const char* key, int value);
void saveCfgValue(const char* section, const char* key, bool value);

// Full path of config.ini, or an empty text when the configuration folder cannot be named.
QString getCfgFilePath();

#endif
