#include "regular_files_vfs.h"

#include "Misc/Check.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

sqlite3_vfs *system_vfs = nullptr;
sqlite3_vfs checking_vfs;

// What the path names is looked at before SQLite opens it: an open of a FIFO for reading and
// writing succeeds, and only the read after it would block. A file without a name (a temporary
// one) is SQLite's own.
int open_regular(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *out_flags) {
  struct stat st;
  if (name && stat(name, &st) == 0 && !S_ISREG(st.st_mode)) {
    file->pMethods = nullptr;
    return SQLITE_CANTOPEN;
  }
  return system_vfs->xOpen(system_vfs, name, file, flags, out_flags);
}

}  // namespace

const char *regular_files_vfs() {
  static const char *const name = [] {
    system_vfs = sqlite3_vfs_find(nullptr);
    ADN_CHECK(system_vfs);
    // Every other call reaches the system layer as it is; its methods read nothing of the layer
    // they are handed but what this copy keeps (the path length, its own data).
    checking_vfs = *system_vfs;
    checking_vfs.pNext = nullptr;
    checking_vfs.zName = "regular_files";
    checking_vfs.xOpen = open_regular;
    ADN_CHECK(sqlite3_vfs_register(&checking_vfs, 0) == SQLITE_OK);
    return checking_vfs.zName;
  }();
  return name;
}
