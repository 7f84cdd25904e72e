#ifndef NORVANE_DATASTORE_MD5_DIGEST_H
#define NORVANE_DATASTORE_MD5_DIGEST_H

#include <string>

// The 16 raw bytes of the MD5 digest of the text's bytes (embedded zeros included). The schema
// version and the users' ids are read from it.
std::string md5_digest(const std::string &text);

#endif
