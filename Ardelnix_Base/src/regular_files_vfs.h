#ifndef ARDELNIX_REGULAR_FILES_VFS_H
#define ARDELNIX_REGULAR_FILES_VFS_H

// The name of SQLite's system file layer with one change: it opens no file whose path names
// anything but a regular file (a FIFO, a device, a folder, a socket, or a link to one), but fails
// at once with SQLITE_CANTOPEN. A FIFO at a database's or journal's name would otherwise hold the
// program in its first read for good, and a link to /dev/null would swallow every stored result.
// Registered on first use, never as the default.
const char *regular_files_vfs();

#endif
