#ifndef NORVANE_TESTS_DEVICELINK_WORKED_IMAGE_H
#define NORVANE_TESTS_DEVICELINK_WORKED_IMAGE_H

// The memory image of a 200 N·m wrench holding one fastener "M8" in one sequence "S1", in hex with
// one blank between bytes: 112 bytes that a save writes in two blocks of 50 and 62.
inline const char *const worked_image =
    "85 04 01 00 83 06 00 F1 53 65 "
    "86 28 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 FF 1F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 "
    "88 1A 00 50 20 4E 00 00 40 0D 03 00 02 00 00 00 00 00 00 00 00 00 00 00 26 00 "
    "87 1C 00 50 00 00 00 00 A8 61 00 00 12 00 00 00 CD 0C CD 0C 00 00 00 00 13 00 4D 38 "
    "82 07 00 01 00 53 31 FF";

#endif
