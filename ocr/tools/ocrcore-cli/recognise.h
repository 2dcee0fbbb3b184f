// ocrcore-cli recognise: a page laid out and recognised, its text printed as UTF-8.
#ifndef OCRCORE_CLI_RECOGNISE_H
#define OCRCORE_CLI_RECOGNISE_H

// Runs the command over its arguments (those after "recognise"): 0 done, 1 failed, -1 bad arguments.
int Recognise(int argc, char** argv);

#endif
