#ifndef ARDELNIX_MISC_HANDLES_H
#define ARDELNIX_MISC_HANDLES_H

// Intrusive reference counting: objects derive from HandleContent and are held through Handle<T>.
// Single-threaded by design: counts are plain memory updates.

#include "Misc/Check.h"

#include <cstdint>

#define ADN_HANDLE_MAGIC 0xF3C66E37u

// Checks that a (possibly null) pointer designates a live HandleContent. The expression text is
// the one printed when the check fails.
#define ADN_HANDLE_CHECK(p) ADN_CHECK(!(p) || (p)->_magic==ADN_HANDLE_MAGIC)

template <class T> class Handle;

class HandleContent {
  template <class T> friend class Handle;

 public:
  static constexpr std::uint32_t count_mask = 0xFFFFFFu;

  HandleContent() : _magic(ADN_HANDLE_MAGIC), _refcount(0), _never_delete(false) {}
  // A copy is a new object: it starts unreferenced whatever the original's count is.
  HandleContent(const HandleContent &) : HandleContent() {}
  HandleContent &operator=(const HandleContent &) { return *this; }
  virtual ~HandleContent() { _magic = 0; }

  // Static so that a null pointer is handled without calling a member function through it.
  // ref: adds a reference and returns p (null stays null).
  static const HandleContent *ref(const HandleContent *p);
  // unref: null does nothing; deletes the object when its count drops to 0, unless _never_delete.
  static void unref(const HandleContent *p);

  // The number of references (low 24 bits of the count word).
  unsigned refcount() const { return _refcount & count_mask; }

 protected:
  std::uint32_t _magic;
  // Low 24 bits: the count. The upper 8 bits are kept unchanged by every count update.
  mutable std::uint32_t _refcount;
  bool _never_delete;
};

template <class T> class Handle {
  template <class U> friend class Handle;

 protected:
  T *_data;

 public:
  typedef T ContentType;

  Handle() : _data(nullptr) {}

  Handle(T *p) : _data(p) {
    ADN_HANDLE_CHECK(_data);
    HandleContent::ref(_data);
  }

  Handle(const Handle &b) : _data(b._data) {
    ADN_HANDLE_CHECK(_data);
    HandleContent::ref(_data);
  }

  // Takes the reference over, leaving `b` null: vectors of handles grow without touching counts.
  Handle(Handle &&b) noexcept : _data(b._data) { b._data = nullptr; }

  // A handle to a derived (or less const) type converts to a handle to its base.
  template <class U> Handle(const Handle<U> &b) : _data(b._data) {
    ADN_HANDLE_CHECK(_data);
    HandleContent::ref(_data);
  }

  // The new object is referenced before the old one is released: self-assignment and an object
  // kept alive only by the released one both stay valid.
  Handle &operator=(const Handle &b) {
    ADN_HANDLE_CHECK(_data);
    ADN_HANDLE_CHECK(b._data);
    HandleContent::ref(b._data);
    T *old = _data;
    _data = b._data;
    HandleContent::unref(old);
    return *this;
  }

  ~Handle() {
    ADN_HANDLE_CHECK(_data);
    HandleContent::unref(_data);
  }

  // The caller must not dereference a null handle.
  T *operator->() const {
    ADN_HANDLE_CHECK(_data);
    return _data;
  }
  T &operator*() const {
    ADN_HANDLE_CHECK(_data);
    return *_data;
  }

  // Handles compare the objects they point to. A null handle equals only a null handle and
  // orders before every object.
  bool operator==(const Handle &s) const {
    ADN_HANDLE_CHECK(_data);
    ADN_HANDLE_CHECK(s._data);
    if (!_data || !s._data) return _data == s._data;
    return *_data == *s._data;
  }
  bool operator!=(const Handle &s) const { return !(*this == s); }
  bool operator<(const Handle &s) const {
    ADN_HANDLE_CHECK(_data);
    ADN_HANDLE_CHECK(s._data);
    if (!_data || !s._data) return !_data && s._data;
    return *_data < *s._data;
  }

  // A handle to the same object when it is a U, else the null handle.
  template <class U> Handle<U> cast_dynamic() const {
    ADN_HANDLE_CHECK(_data);
    return Handle<U>(dynamic_cast<U *>(_data));
  }

  bool is_null() const { return !_data; }
  explicit operator bool() const { return _data != nullptr; }
};

#endif
