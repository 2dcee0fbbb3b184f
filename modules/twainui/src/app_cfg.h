// Typed settings in the library's default.ini and the suite's config.ini, over the base library's profiles.
#ifndef TWAINUI_APP_CFG_H
#define TWAINUI_APP_CFG_H

#include <QString>

// The library's own configuration folder, by the suite's folder rule: <local_data_path>/Cfg/ when first.cfg
// beside the program names one, else the password-database home of the real user, '.', "WexaScan" and
// "/Cfg/". 3 for a null `path` or a zero `size`, 1 when the text with its terminator does not fit `size`
// or the folder cannot be named, otherwise 0. The folder is not created.
int GetConfigPath(char* path, unsigned int size);

// default.ini in GetConfigPath(). Reads give `def` when the file, section or key is missing; a saved float
// is truncated toward zero after clamping to the int range (NaN saves 0). Saves create the folder first; a
// save that fails (no folder, a file that cannot be replaced) leaves the file as it was and answers false,
// for the caller to report. Pass text defaults as QString: a string literal would pick the bool overload.
QString getDefaultCfgValue(const char* section, const char* key, const QString& def);
int getDefaultCfgValue(const char* section, const char* key, int def);
bool getDefaultCfgValue(const char* section, const char* key, bool def);
bool saveDefaultCfgValue(const char* section, const char* key, const QString& value);
bool saveDefaultCfgValue(const char* section, const char* key, int value);
bool saveDefaultCfgValue(const char* section, const char* key, float value);
bool saveDefaultCfgValue(const char* section, const char* key, bool value);
bool removeSection(const char* section);
bool searchKeyName(const char* section, const char* key);

// config.ini in the suite's configuration folder (ZtBase_GetConfigPath), shared with the scan application.
QString getCfgValue(const char* section, const char* key, const QString& def);
int getCfgValue(const char* section, const char* key, int def);
bool getCfgValue(const char* section, const char* key, bool def);
bool saveCfgValue(const char* section, const char* key, const QString& value);
bool saveCfgValue(const char* section, const char* key, int value);
bool saveCfgValue(const char* section, const char* key, bool value);

#endif
