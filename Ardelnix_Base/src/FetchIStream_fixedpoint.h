#ifndef ARDELNIX_FETCHISTREAM_FIXEDPOINT_H
#define ARDELNIX_FETCHISTREAM_FIXEDPOINT_H

// Reading a fixed-point number from a result row: the column's text with "." as decimal point and
// no thousands separator, brought to N decimals. A NULL column throws -209 like any text read.

#include "FetchIStream_common.h"
#include "fixedpoint.h"

#include <string>

template <int N> Query_Row &operator>>(Query_Row &row, fixedpoint<N> &v) {
  std::string text;
  row >> text;
  v = fixedpoint<N>::parse(text, "", ".");
  return row;
}

#endif
