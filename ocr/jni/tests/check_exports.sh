#!/bin/sh
# Checks that the bridge's dynamic symbol table defines exactly the twelve JNI exports.
set -eu
lib="$1"
expected="Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1ExitPDF
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1InitPDF
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1OCRExit
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1OCRInitialize
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeFile
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeFile2Str
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeFileBatch
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeImgBlock
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeOFD
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizePDF
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1SDKExit
Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1SDKInitialize"
# Global symbols only: MIPS keeps local symbols in the dynamic table too.
actual=$(nm -D --defined-only --extern-only "$lib" | awk '{print $NF}' | sed 's/@.*//' | LC_ALL=C sort -u)
if [ "$actual" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
  echo "defined dynamic symbols of $lib differ from the twelve JNI exports:"
  printf '%s\n' "$actual"
  exit 1
fi
echo "twelve exports, nothing else"
