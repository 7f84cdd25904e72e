// The check-item bindings without a display: a stand-in item with the check item's three members,
// bound to bools and to bits of a std::vector<bool>.

#include "widgets/ModelWidgetConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Behaves as a check item: set_active emits toggled only when the state changes.
struct FakeItem {
  // The item's state, which is also the value the binding reads back after a click.
  bool active = false;
  // Counts every set_active call, including calls that leave the state as it is, so a test can
  // tell whether the binding pushed a refresh at all.
  int sets = 0;
  sigc::signal<void> toggled;

  // The call is counted before the early return, and toggled fires only on a real change, so a
  // refresh to the item's current state emits nothing that the binding could write back.
  void set_active(bool a) {
    ++sets;
    if (a == active) return;
    active = a;
    toggled.emit();
  }
  bool get_active() const { return active; }
  sigc::signal<void> &signal_toggled() { return toggled; }
  // The user's click.
  void click() {
    // Flips the state and always emits, as a user toggle does, without counting as a set.
    active = !active;
    toggled.emit();
  }
};

typedef CheckItemConnection<bool, FakeItem> BoolBinding;
// Binds to the proxy reference of one bit, so each binding stands for a single position in the
// vector.
typedef CheckItemConnection<std::vector<bool>::reference, FakeItem> BitBinding;

// Two bools announced through one signal, as a store's options are; every emission recorded.
struct Options {
  bool a = false, b = false;
  // Carries the address of the value that changed, or nullptr for any value.
  sigc::signal<void, void *> changed;
  std::vector<void *> announced;
  Options() {
    // Connected before any binding exists, so this slot sees every emission, both the test's own
    // and those from bindings.
    changed.connect([this](void *p) { announced.push_back(p); });
  }
  ModelValueRef<bool> ref(bool &value) { return ModelValueRef<bool>(&value, &changed); }
};

struct Bound {
  FakeItem item;
  std::unique_ptr<BoolBinding> binding;
  // item is declared before binding, so it already exists when the binding receives its address,
  // and the binding is destroyed first.
  template <class Ref> explicit Bound(const Ref &ref) : binding(new BoolBinding(ref, &item)) {}
};

TEST(CheckItemBinding, StartsInTheModelsStateWithoutWritingBack) {
  Options o;
  o.a = true;
  Bound x(o.ref(o.a));
  EXPECT_TRUE(x.item.active);
  EXPECT_TRUE(o.announced.empty());
  EXPECT_TRUE(o.a);
}

TEST(CheckItemBinding, BoolAnnouncementsRefreshByAddress) {
  Options o;
  Bound xa(o.ref(o.a)), xa2(o.ref(o.a)), xb(o.ref(o.b));
  // Construction may already have called set_active, so the later checks compare against these
  // counts.
  const int sets_a = xa.item.sets, sets_b = xb.item.sets;
  o.b = true;
  o.changed.emit(&o.a);  // another value's address: b's item stays
  EXPECT_FALSE(xb.item.active);
  EXPECT_EQ(xb.item.sets, sets_b);
  // a's item is set again even though its state stays false: a matching announcement refreshes it
  // without comparing values.
  EXPECT_EQ(xa.item.sets, sets_a + 1);
  o.a = true;
  o.changed.emit(nullptr);  // any value: every item
  EXPECT_TRUE(xa.item.active);
  EXPECT_TRUE(xa2.item.active);
  EXPECT_TRUE(xb.item.active);
  // A model change is neither written back nor announced again.
  EXPECT_EQ(o.announced, (std::vector<void *>{&o.a, nullptr}));
}

TEST(CheckItemBinding, AToggleWritesAndAnnouncesOnceAndRefreshesTheOtherItems) {
  Options o;
  Bound x(o.ref(o.a)), twin(o.ref(o.a));
  const int sets = x.item.sets, twin_sets = twin.item.sets;
  // The binding writes true to a and announces &o.a once; the twin's refresh fires its toggled,
  // and the single entry in announced shows that this is not written back.
  x.item.click();
  EXPECT_TRUE(o.a);
  EXPECT_EQ(o.announced, (std::vector<void *>{&o.a}));
  EXPECT_EQ(x.item.sets, sets) << "the toggled item is not set again";
  EXPECT_EQ(twin.item.sets, twin_sets + 1);
  EXPECT_TRUE(twin.item.active);
  twin.item.click();
  EXPECT_FALSE(o.a);
  EXPECT_FALSE(x.item.active);
  EXPECT_EQ(o.announced.size(), 2u);
}

TEST(CheckItemBinding, BitsRefreshOnlyForTheirOwnPosition) {
  std::vector<bool> bits(8, false);
  sigc::signal<void, std::vector<bool>::iterator> changed;
  int announced = 0;
  changed.connect([&](std::vector<bool>::iterator) { ++announced; });
  FakeItem item5, item3;
  BitBinding b5(bvector_item_ref(bits.begin() + 5, &changed), &item5);
  BitBinding b3(bvector_item_ref(bits.begin() + 3, &changed), &item3);

  bits[3] = bits[5] = true;
  changed.emit(bits.begin() + 3);
  EXPECT_TRUE(item3.active);
  EXPECT_FALSE(item5.active) << "bit 3 leaves the item of bit 5 alone";
  // A default-constructed iterator matches no bit, so item5 stays false even though bits[5] is
  // true.
  changed.emit(std::vector<bool>::iterator());
  EXPECT_FALSE(item5.active) << "a null position names no bit";
  changed.emit(bits.begin() + 5);
  EXPECT_TRUE(item5.active);
  EXPECT_EQ(announced, 3);

  // The binding writes false into bits[5] only and announces once, which takes the count from 3 to
  // 4.
  item5.click();
  EXPECT_FALSE(bits[5]);
  EXPECT_TRUE(bits[3]);
  EXPECT_EQ(announced, 4);
}

TEST(CheckItemBinding, AnInvalidReferenceGivesAPlainItem) {
  Options o;
  for (const ModelValueRef<bool> &ref :
       {ModelValueRef<bool>(), ModelValueRef<bool>(&o.a, nullptr), ModelValueRef<bool>(nullptr, &o.changed)}) {
    // Each reference lacks a value, a signal or both, so the item is never set, its clicks are not
    // written and nullptr emissions never reach it.
    Bound x(ref);
    EXPECT_FALSE(x.item.active);
    EXPECT_EQ(x.item.sets, 0);
    x.item.click();
    EXPECT_TRUE(x.item.active);
    o.a = false;
    o.changed.emit(nullptr);
    EXPECT_TRUE(x.item.active) << "no signal reaches it";
  }
  EXPECT_FALSE(o.a);
  // The three nullptr emissions from the loop.
  EXPECT_EQ(o.announced.size(), 3u);  // only the test's own emissions
  EXPECT_FALSE(bvector_item_ref().valid());
}

TEST(CheckItemBinding, NothingReachesABindingThatIsGone) {
  Options o;
  FakeItem item;
  {
    // The binding is destroyed at the end of this scope, and its connections to both signals must
    // end with it.
    BoolBinding gone(o.ref(o.a), &item);
  }
  o.a = true;
  o.changed.emit(&o.a);
  EXPECT_FALSE(item.active);
  o.a = false;
  item.click();
  EXPECT_FALSE(o.a);
  EXPECT_EQ(o.announced.size(), 1u);
}

}  // namespace
