// String and folder utilities of the Java bridge (the JNI exports themselves are declared by the
// header that javac generates from SDKInterface).
#ifndef MVOCR_SDK_H
#define MVOCR_SDK_H

#include <jni.h>

// Longest Java string the bridge converts, in modified UTF-8 bytes; longer ones are refused.
constexpr int kMvOcrMaxString = 512;
// Destination and output paths must be shorter than this; longer ones are refused, never cut.
constexpr int kMvOcrMaxPath = 256;

// Modified UTF-8 bytes of s in a zero-filled buffer of kMvOcrMaxString + 1 bytes that the caller
// frees; null for a null string, a longer string or a failed conversion.
char* jstringToAnsi(JNIEnv* env, jstring s);

// UTF-8 copy of a GBK text that the caller frees; null (with a message) when it is null, empty or
// not valid GBK. Leaves the process locale alone.
char* gbk2utf8(const char* text);

// Creates every missing level of a '/'-separated folder path with mode 0775; always answers 1
// (a level that cannot be made shows up when the SDK writes there).
int CreateLongDirectory(char* path);

#endif
