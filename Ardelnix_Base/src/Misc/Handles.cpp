#include "Misc/Handles.h"

// ref and unref are static helpers (see the header), so the check on the object is spelled out
// with the text a check on `this` prints.
#define ADN_HANDLE_CHECK_THIS(p)                                                                    \
  ((p)->_magic == ADN_HANDLE_MAGIC                                                                  \
       ? static_cast<void>(0)                                                                       \
       : ::Ardelnix::check_failed("!(this) || (this)->_magic==ADN_HANDLE_MAGIC", __FILE__, __LINE__, \
                                  __func__))

const HandleContent *HandleContent::ref(const HandleContent *p) {
  if (!p) return p;
  ADN_HANDLE_CHECK_THIS(p);
  p->_refcount = (p->_refcount & ~count_mask) | ((p->_refcount + 1) & count_mask);
  return p;
}

void HandleContent::unref(const HandleContent *p) {
  if (!p) return;
  ADN_HANDLE_CHECK_THIS(p);
  p->_refcount = (p->_refcount & ~count_mask) | ((p->_refcount - 1) & count_mask);
  if ((p->_refcount & count_mask) == 0 && !p->_never_delete) delete p;
}
