/*
 * Tests Handle, a pointer to a HandleContent object whose reference count is kept in the object's
 * own count word and whose magic number is checked on use. A table of cases runs operations on
 * Node objects, then checks the count word they return and how many Nodes were deleted once their
 * handles left scope. Further tests cover comparison through the pointed objects and the aborts on
 * a damaged magic number.
 */
#include "Misc/Handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A counted object that records its deletion and offers hooks into the header.
struct Node : HandleContent {
  // Points at the test's counter, so deletions can be seen after the Node itself is gone.
  int *deleted;
  int value;
  // Lets a Node own another, for the case where a handle is assigned a part of its own object.
  Handle<Node> child;
  Node(int *d, int v = 0) : deleted(d), value(v) {}
  ~Node() override { ++*deleted; }
  bool operator==(const Node &b) const { return value == b.value; }
  bool operator<(const Node &b) const { return value < b.value; }
  void corrupt_magic() { _magic = 0x0BADF00D; }
  void set_never_delete() { _never_delete = true; }
  // Sets bits above the 24-bit count, to show that counting leaves them alone.
  void set_upper_count_bits(std::uint32_t bits) { _refcount |= bits << 24; }
  std::uint32_t count_word() const { return _refcount; }
};

struct Other : HandleContent {};

static_assert(ADN_HANDLE_MAGIC == 0xF3C66E37u, "stored with every object; must not change");
static_assert(sizeof(Handle<Node>) == sizeof(Node *), "a handle is one pointer");

struct LifeCase {
  const char *name;
  // Runs the operations on a new Node and returns the count word seen at the end. Objects the
  // operations leave alive go to `leftovers`.
  std::function<std::uint32_t(int &deleted, std::vector<Node *> &leftovers)> run;
  // count is the word run returns; deletions is how many Nodes were deleted once run's handles
  // went out of scope.
  std::uint32_t count;
  int deletions;
};

TEST(Handles, LifeCycleTable) {
  const std::vector<LifeCase> cases = {
      {"a handle to a new object counts 1",
       [](int &d, std::vector<Node *> &) { Handle<Node> h(new Node(&d)); return h->count_word(); }, 1, 1},
      {"a copy counts 2, deleted once",
       [](int &d, std::vector<Node *> &) {
         Handle<Node> h(new Node(&d));
         Handle<Node> c(h);
         return c->count_word();
       },
       2, 1},
      {"self-assignment keeps the count",
       [](int &d, std::vector<Node *> &) {
         Handle<Node> h(new Node(&d));
         Handle<Node> &alias = h;
         h = alias;
         return h->count_word();
       },
       1, 1},
      {"assignment releases the old object",
       [](int &d, std::vector<Node *> &) {
         Handle<Node> h(new Node(&d));
         Handle<Node> other(new Node(&d));
         h = other;
         EXPECT_EQ(d, 1);
         return other->count_word();
       },
       2, 2},
      {"a part held only by its whole can replace the whole",
       [](int &d, std::vector<Node *> &) {
         Handle<Node> h(new Node(&d));
         h->child = Handle<Node>(new Node(&d, 7));
         // The child is held only by h's Node, so the assignment has to take its reference before
         // releasing the parent; otherwise the child would be deleted along with it.
         h = h->child;
         EXPECT_EQ(d, 1);
         EXPECT_EQ(h->value, 7);
         return h->count_word();
       },
       1, 2},
      {"a move hands the reference over and leaves the source null",
       [](int &d, std::vector<Node *> &) {
         Handle<Node> h(new Node(&d));
         Handle<Node> moved(std::move(h));
         EXPECT_TRUE(h.is_null());
         std::vector<Handle<Node>> grown;
         // Nine copies make the vector grow, and clearing drops them all; the count back at 1
         // shows that no reference was lost or doubled.
         for (int i = 0; i < 9; ++i) grown.push_back(moved);  // reallocations move the handles
         grown.clear();
         return moved->count_word();
       },
       1, 1},
      {"a handle to the base shares the count",
       [](int &d, std::vector<Node *> &) {
         Node *n = new Node(&d);
         Handle<Node> h(n);
         // The base handle adds to the same count word, which gives 2.
         Handle<const HandleContent> base(h);
         return n->count_word();
       },
       2, 1},
      {"a cast to the right type adds a reference",
       [](int &d, std::vector<Node *> &) {
         Handle<const HandleContent> base(new Node(&d));
         Handle<const Node> n = base.cast_dynamic<const Node>();
         EXPECT_FALSE(n.is_null());
         return n->count_word();
       },
       2, 1},
      {"a cast to the wrong type is null",
       [](int &d, std::vector<Node *> &) {
         Node *n = new Node(&d);
         Handle<HandleContent> base(n);
         EXPECT_TRUE(base.cast_dynamic<Other>().is_null());
         return n->count_word();
       },
       1, 1},
      {"releasing at count 0 wraps to 0xFFFFFF and deletes nothing",
       [](int &d, std::vector<Node *> &left) {
         Node *n = new Node(&d);
         left.push_back(n);
         // A fresh Node counts 0 until a handle takes it, so unref wraps the 24-bit count to
         // 0xFFFFFF and deletes nothing; the loop frees it through leftovers.
         HandleContent::unref(n);
         return n->count_word();
       },
       0xFFFFFF, 0},
      {"never-delete survives count 0",
       [](int &d, std::vector<Node *> &left) {
         Node *n = new Node(&d);
         left.push_back(n);
         // The handle raises the count to 1 and drops it back to 0, but the flag keeps the Node
         // alive.
         n->set_never_delete();
         { Handle<Node> h(n); }
         return n->count_word();
       },
       0, 0},
      {"count updates leave the upper 8 bits alone",
       [](int &d, std::vector<Node *> &) {
         Node *n = new Node(&d);
         // 0xAB shifted up 24 bits gives 0xAB000000, and one handle adds 1, so the word is
         // 0xAB000001 while refcount() shows only 1.
         n->set_upper_count_bits(0xAB);
         Handle<Node> h(n);
         { Handle<Node> c(h); }
         EXPECT_EQ(n->refcount(), 1u);
         return n->count_word();
       },
       0xAB000001, 1},
      {"null handles and null ref/unref touch nothing",
       [](int &d, std::vector<Node *> &) {
         Handle<Node> a, b(a);
         a = b;
         HandleContent::unref(nullptr);
         EXPECT_EQ(HandleContent::ref(nullptr), nullptr);
         // Returns the deletion counter, which must still be 0.
         return std::uint32_t(d);
       },
       0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int deleted = 0;
    std::vector<Node *> leftovers;
    EXPECT_EQ(c.run(deleted, leftovers), c.count);
    EXPECT_EQ(deleted, c.deletions);
    // Nodes that a case left alive are freed here, after the checks.
    for (Node *n : leftovers) delete n;
  }
}

TEST(Handles, CompareThePointedObjects) {
  int d = 0;
  // Comparisons go through Node's operators, so two distinct Nodes that both hold 5 are equal.
  Handle<const Node> five(new Node(&d, 5)), other_five(new Node(&d, 5)), seven(new Node(&d, 7)), null;
  EXPECT_TRUE(five == other_five);
  EXPECT_FALSE(five < other_five || other_five < five);
  EXPECT_TRUE(five < seven);
  EXPECT_FALSE(seven < five);
  EXPECT_TRUE(five != seven);
  // Null handles: equal to each other only, and first in order.
  EXPECT_TRUE(null == Handle<const Node>());
  EXPECT_FALSE(null == five);
  EXPECT_TRUE(null < five);
  EXPECT_FALSE(five < null);
  EXPECT_FALSE(bool(null));
  EXPECT_TRUE(bool(five));
}

// Escapes regular-expression characters so that EXPECT_DEATH matches the assert text literally.
std::string quoted(const std::string &s) {
  std::string r;
  for (char c : s) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
    r += c;
  }
  return r;
}

TEST(HandlesDeathTest, WrongMagicAbortsWithTheCheckedExpression) {
  int d = 0;
  Node *n = new Node(&d);
  Handle<Node> h(n);
  // Each check names the pointer it tests, so the expected text depends on the operation: _data
  // for the handle's own object, b._data for the source of an assignment, s._data for the other
  // side of a comparison, and this for ref and unref.
  const std::string own = "!(_data) || (_data)->_magic==ADN_HANDLE_MAGIC";
  // The corruption happens in the dying child only; this process keeps a sound object.
  EXPECT_DEATH({ n->corrupt_magic(); Handle<Node> c(h); }, quoted(own));
  EXPECT_DEATH({ n->corrupt_magic(); (void)h->value; }, quoted(own));
  EXPECT_DEATH({ n->corrupt_magic(); h.cast_dynamic<Other>(); }, quoted(own));
  EXPECT_DEATH(
      {
        Handle<Node> other(new Node(&d));
        n->corrupt_magic();
        other = h;
      },
      quoted("!(b._data) || (b._data)->_magic==ADN_HANDLE_MAGIC"));
  EXPECT_DEATH(
      {
        Handle<Node> other(new Node(&d));
        n->corrupt_magic();
        (void)(other == h);
      },
      quoted("!(s._data) || (s._data)->_magic==ADN_HANDLE_MAGIC"));
  EXPECT_DEATH({ n->corrupt_magic(); HandleContent::ref(n); }, quoted("!(this) || (this)->_magic==ADN_HANDLE_MAGIC"));
  EXPECT_DEATH({ n->corrupt_magic(); HandleContent::unref(n); }, quoted("!(this) || (this)->_magic==ADN_HANDLE_MAGIC"));
}

}  // namespace
