// The printer library's five calls for the fuzz targets, which read answer
// files and never reach a port: every call answers "no".
#include "fpctrl.h"

extern "C" {
int OpenFpctrl(const char*) { return 0; }
int CheckFprinter(void) { return 0; }
int CloseFpctrl(void) { return 0; }
int SendCmd(int*, int*, const char*) { return 0; }
int UploadStatusCmd(int*, int*, const char*, const char*) { return 0; }
}
