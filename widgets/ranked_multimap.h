#ifndef NORVANE_WIDGETS_RANKED_MULTIMAP_H
#define NORVANE_WIDGETS_RANKED_MULTIMAP_H

// An ordered multimap that also knows positions: the index of an entry and the entry at an index
// each cost the log of the size. The grouping tree answers the view in positions (tree paths), and
// a std::multimap counts them only by stepping, which at a quarter of a million rows is felt at
// every append or removal.
//
// A treap with parent links and subtree sizes. Entries never move: an iterator (one pointer,
// plain data) stays valid until its entry is erased, also across swap(); end() is the map's own.
// Equal keys keep the order they came in. The subset of std::multimap that the tree uses.

#include "Misc/Check.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

template <class K, class V, class Less> class RankedMultimap {
  struct Link {
    Link *parent = nullptr, *left = nullptr, *right = nullptr;
    std::size_t size = 0;  // entries in this subtree; 0 marks the map's own end link
    std::uint32_t priority = 0;
  };

 public:
  typedef std::pair<K, V> value_type;

 private:
  struct Entry : Link {
    value_type kv;
    template <class... A> explicit Entry(A &&...a) : kv(std::forward<A>(a)...) {}
  };

 public:
  class iterator {
   public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef typename RankedMultimap::value_type value_type;
    typedef std::ptrdiff_t difference_type;
    typedef value_type *pointer;
    typedef value_type &reference;

    iterator() = default;
    value_type &operator*() const { return static_cast<Entry *>(at)->kv; }
    value_type *operator->() const { return &static_cast<Entry *>(at)->kv; }
    iterator &operator++() {
      at = next(at);
      return *this;
    }
    iterator &operator--() {
      at = prev(at);
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    iterator operator--(int) {
      iterator old = *this;
      --*this;
      return old;
    }
    bool operator==(const iterator &b) const { return at == b.at; }
    bool operator!=(const iterator &b) const { return at != b.at; }

   private:
    friend class RankedMultimap;
    explicit iterator(Link *l) : at(l) {}
    Link *at = nullptr;
  };
  typedef iterator const_iterator;

  // An extracted entry: its key may be changed before it goes back in.
  class node_type {
   public:
    node_type() = default;
    node_type(node_type &&o) noexcept : entry(o.entry) { o.entry = nullptr; }
    node_type &operator=(node_type &&o) noexcept {
      std::swap(entry, o.entry);
      return *this;
    }
    ~node_type() { delete entry; }
    K &key() const { return entry->kv.first; }
    V &mapped() const { return entry->kv.second; }
    bool empty() const { return !entry; }

   private:
    friend class RankedMultimap;
    explicit node_type(Entry *e) : entry(e) {}
    Entry *entry = nullptr;
  };

  RankedMultimap() = default;
  RankedMultimap(const RankedMultimap &o) {
    for (const value_type &kv : o) emplace_hint(end(), kv.first, kv.second);
  }
  RankedMultimap &operator=(const RankedMultimap &o) {
    if (this != &o) {
      RankedMultimap copy(o);
      swap(copy);
    }
    return *this;
  }
  ~RankedMultimap() { clear(); }

  iterator begin() const { return iterator(root() ? leftmost(root()) : end_link()); }
  iterator end() const { return iterator(end_link()); }
  std::size_t size() const { return root() ? root()->size : 0; }
  bool empty() const { return !root(); }

  void clear() {
    destroy(root());
    head.left = nullptr;
  }
  void swap(RankedMultimap &o) {
    std::swap(head.left, o.head.left);
    if (head.left) head.left->parent = &head;
    if (o.head.left) o.head.left->parent = &o.head;
  }

  iterator lower_bound(const K &k) const {
    Link *x = root(), *y = end_link();
    while (x) {
      if (!less(key(x), k)) {
        y = x;
        x = x->left;
      } else {
        x = x->right;
      }
    }
    return iterator(y);
  }
  iterator upper_bound(const K &k) const {
    Link *x = root(), *y = end_link();
    while (x) {
      if (less(k, key(x))) {
        y = x;
        x = x->left;
      } else {
        x = x->right;
      }
    }
    return iterator(y);
  }
  std::pair<iterator, iterator> equal_range(const K &k) const { return {lower_bound(k), upper_bound(k)}; }

  // After the entries of equal key.
  template <class... A> iterator emplace(A &&...a) {
    Entry *e = new Entry(std::forward<A>(a)...);
    link_before(upper_bound(e->kv.first).at, e);
    return iterator(e);
  }
  // Just before the hint when the order allows it there, else as emplace.
  template <class... A> iterator emplace_hint(iterator hint, A &&...a) {
    Entry *e = new Entry(std::forward<A>(a)...);
    link_before(fits_before(hint.at, e->kv.first) ? hint.at : upper_bound(e->kv.first).at, e);
    return iterator(e);
  }
  iterator insert(node_type &&n) {
    ADN_CHECK(!n.empty());
    Entry *e = n.entry;
    n.entry = nullptr;
    link_before(upper_bound(e->kv.first).at, e);
    return iterator(e);
  }
  // Just before the hint when the order allows it there, else after the entries of equal key.
  iterator insert(iterator hint, node_type &&n) {
    ADN_CHECK(!n.empty());
    Entry *e = n.entry;
    n.entry = nullptr;
    link_before(fits_before(hint.at, e->kv.first) ? hint.at : upper_bound(e->kv.first).at, e);
    return iterator(e);
  }
  node_type extract(iterator it) {
    unlink(it.at);
    return node_type(static_cast<Entry *>(it.at));
  }
  iterator erase(iterator it) {
    const iterator following = std::next(it);
    unlink(it.at);
    delete static_cast<Entry *>(it.at);
    return following;
  }

  // The entry's index; size() for end().
  std::size_t position(iterator it) const {
    Link *x = it.at;
    if (x == end_link()) return size();
    std::size_t r = count(x->left);
    for (; x->parent != end_link(); x = x->parent)
      if (x == x->parent->right) r += count(x->parent->left) + 1;
    return r;
  }
  // The entry at index n < size().
  iterator nth(std::size_t n) const {
    ADN_CHECK(n<size());
    Link *x = root();
    for (;;) {
      const std::size_t l = count(x->left);
      if (n < l) {
        x = x->left;
      } else if (n == l) {
        return iterator(x);
      } else {
        n -= l + 1;
        x = x->right;
      }
    }
  }

 private:
  Link *root() const { return head.left; }
  Link *end_link() const { return const_cast<Link *>(&head); }
  static std::size_t count(const Link *l) { return l ? l->size : 0; }
  static const K &key(const Link *l) { return static_cast<const Entry *>(l)->kv.first; }
  static bool less(const K &a, const K &b) { return Less()(a, b); }
  static Link *leftmost(Link *x) {
    while (x->left) x = x->left;
    return x;
  }
  static Link *rightmost(Link *x) {
    while (x->right) x = x->right;
    return x;
  }
  static Link *next(Link *x) {
    if (x->right) return leftmost(x->right);
    Link *y = x->parent;
    while (y->size && x == y->right) {
      x = y;
      y = y->parent;
    }
    return y;
  }
  static Link *prev(Link *x) {
    if (!x->size) return rightmost(x->left);  // end(): the last entry
    if (x->left) return rightmost(x->left);
    Link *y = x->parent;
    while (y->size && x == y->left) {
      x = y;
      y = y->parent;
    }
    return y;
  }
  static std::uint32_t new_priority() {
    // Any spread of values balances the tree; a fixed sequence keeps runs repeatable.
    static std::uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state | 1u;
  }
  static void destroy(Link *x) {
    while (x) {
      destroy(x->right);
      Link *l = x->left;
      delete static_cast<Entry *>(x);
      x = l;
    }
  }

  bool fits_before(Link *at, const K &k) const {
    if (at != end_link() && less(key(at), k)) return false;
    if (at == begin().at) return true;
    return !less(k, key(prev(at)));
  }
  void replace_child(Link *parent, Link *old, Link *now) {
    if (parent == end_link() || parent->left == old)
      parent->left = now;
    else
      parent->right = now;
    if (now) now->parent = parent;
  }
  static void resize(Link *x) { x->size = count(x->left) + count(x->right) + 1; }
  // x takes its parent's place.
  void rotate_up(Link *x) {
    Link *p = x->parent;
    replace_child(p->parent, p, x);
    if (p->left == x) {
      p->left = x->right;
      if (p->left) p->left->parent = p;
      x->right = p;
    } else {
      p->right = x->left;
      if (p->right) p->right->parent = p;
      x->left = p;
    }
    p->parent = x;
    resize(p);
    resize(x);
  }
  void link_before(Link *at, Link *x) {
    x->left = x->right = nullptr;
    x->size = 1;
    x->priority = new_priority();
    if (!root()) {
      head.left = x;
      x->parent = &head;
      return;
    }
    if (at == end_link()) {
      Link *p = rightmost(root());
      p->right = x;
      x->parent = p;
    } else if (!at->left) {
      at->left = x;
      x->parent = at;
    } else {
      Link *p = rightmost(at->left);
      p->right = x;
      x->parent = p;
    }
    for (Link *p = x->parent; p != end_link(); p = p->parent) ++p->size;
    while (x->parent != end_link() && x->parent->priority < x->priority) rotate_up(x);
  }
  void unlink(Link *x) {
    ADN_CHECK(x!=end_link());
    while (x->left && x->right) rotate_up(x->left->priority > x->right->priority ? x->left : x->right);
    Link *p = x->parent;
    replace_child(p, x, x->left ? x->left : x->right);
    for (; p != end_link(); p = p->parent) --p->size;
    x->parent = x->left = x->right = nullptr;
  }

  Link head;
};

#endif
