#ifndef NORVANE_DEVICELINK_USB_SCAN_LOG_H
#define NORVANE_DEVICELINK_USB_SCAN_LOG_H

// The diagnostic lines of one USB scan, held back while nothing changes.
//
// While no wrench is attached the link scans on every poll, tens of times a second; printing the
// same "nothing found" lines each time would bury everything else on the terminal. A scan that
// finds nothing prints its lines only when they differ from those of the previous scan that found
// nothing; a scan that opens a device prints its lines and makes the next failing scan print again.

#include "devicelink/repeat_log.h"

#include <string>
#include <vector>

// Told through the transports' log (repeat_log.h) when the scan prints.
struct usb_scan_line {
  repeat_stream stream;
  bool report_error;  // an ls_report_error line
  std::string text;   // the line, or the operation's name for ls_report_error
  long code;          // ls_report_error's code
};

struct usb_scan_log {
  std::vector<usb_scan_line> lines;  // of the scan running
  std::string previous;              // what the last scan that found nothing said
  bool previous_valid = false;
};

// Starts a scan: lines of an earlier unfinished scan are dropped.
void usb_scan_begin(usb_scan_log *log);
// A printf-style line for standard output or error.
void usb_scan_print(usb_scan_log *log, repeat_stream stream, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// A line that ls_report_error prints.
void usb_scan_error(usb_scan_log *log, const char *name, long code);
// Ends a scan: prints its lines when a device was found or when they differ from the last
// scan that found nothing.
void usb_scan_end(usb_scan_log *log, bool found);

// The logs of the FTDI and the HID scan. usb_scan_forget makes the next scan of both print in full
// (the transports' log forgets the lines it told) and forgets that a scan met a factory-id
// converter, as in a fresh process.
usb_scan_log *usb_scan_log_ftdi();
usb_scan_log *usb_scan_log_hid();
void usb_scan_forget();

#endif
