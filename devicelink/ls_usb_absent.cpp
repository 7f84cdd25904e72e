// Entry points of the USB transports for builds without them: they find no
// device. Weak, so that the real transports take their place when linked.
#include "devicelink/libserial_common.h"

__attribute__((weak)) ls_dev *ftdi_open(int, int, int) { return nullptr; }
__attribute__((weak)) bool ftdi_saw_generic_device() { return false; }
__attribute__((weak)) ls_dev *hid_open(int, int) { return nullptr; }
