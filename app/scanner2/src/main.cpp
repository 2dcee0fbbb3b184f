// WexaScan, the scan program: everything it does lives in the program library.
#include "frame/app_startup.h"

int main(int argc, char** argv) { return wexaScanMain(argc, argv); }
