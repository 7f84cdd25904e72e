// The ordered multimap with positions against std::multimap doing the same: order (equal keys in
// the order they came), positions both ways, iterators kept across re-keying and swap.

#include "widgets/ranked_multimap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

typedef RankedMultimap<int, int, std::less<int>> Ranked;
typedef std::multimap<int, int> Plain;

std::vector<std::pair<int, int>> forward(const Ranked &r) {
  std::vector<std::pair<int, int>> v;
  for (const auto &kv : r) v.push_back(kv);
  return v;
}

std::vector<std::pair<int, int>> backward(const Ranked &r) {
  std::vector<std::pair<int, int>> v;
  for (Ranked::iterator it = r.end(); it != r.begin();) {
    --it;
    v.insert(v.begin(), *it);
  }
  return v;
}

void expect_same(const Ranked &r, const Plain &p, const char *after) {
  const std::vector<std::pair<int, int>> want(p.begin(), p.end());
  ASSERT_EQ(forward(r), want) << after;
  ASSERT_EQ(backward(r), want) << after;
  ASSERT_EQ(r.size(), p.size()) << after;
  size_t i = 0;
  for (Ranked::iterator it = r.begin(); it != r.end(); ++it, ++i) {
    ASSERT_EQ(r.position(it), i) << after;
    ASSERT_TRUE(r.nth(i) == it) << after;
  }
  ASSERT_EQ(r.position(r.end()), r.size());
}

}  // namespace

// Mixed inserts (plain, hinted at both bounds, hinted wrongly), erases and re-keyed extractions with
// few distinct keys, so that runs of equal keys are long.
TEST(RankedMultimap, FollowsTheStandardMultimap) {
  Ranked r;
  Plain p;
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % std::uint32_t(n));
  };
  for (int step = 0; step < 3000; ++step) {
    const int op = p.empty() ? 0 : next(6);
    const int key = next(40);
    if (op <= 1) {
      r.emplace(key, step);
      p.emplace(key, step);
    } else if (op == 2) {
      r.emplace_hint(r.lower_bound(key), key, step);
      p.emplace_hint(p.lower_bound(key), key, step);
    } else if (op == 3) {
      // Mostly a hint where the key does not belong: then it goes after its equals.
      r.emplace_hint(r.begin(), key, step);
      if (key <= p.begin()->first)
        p.emplace_hint(p.begin(), key, step);
      else
        p.emplace(key, step);
    } else if (op == 4) {
      const size_t at = size_t(next(int(p.size())));
      r.erase(r.nth(at));
      p.erase(std::next(p.begin(), long(at)));
    } else {
      const size_t at = size_t(next(int(p.size())));
      Ranked::iterator old = r.nth(at);
      const int *where = &old->second;
      auto nh = r.extract(old);
      nh.key() = key;
      const Ranked::iterator back = r.insert(std::move(nh));
      EXPECT_EQ(&back->second, where) << "the entry stays where it is";
      auto ph = p.extract(std::next(p.begin(), long(at)));
      ph.key() = key;
      p.insert(std::move(ph));
    }
    if (step % 97 == 0 || p.size() < 8) expect_same(r, p, ("step " + std::to_string(step)).c_str());
  }
  expect_same(r, p, "the end");
  for (int key : {-1, 0, 7, 39, 40}) {
    EXPECT_EQ(r.position(r.lower_bound(key)), size_t(std::distance(p.begin(), p.lower_bound(key)))) << key;
    EXPECT_EQ(r.position(r.upper_bound(key)), size_t(std::distance(p.begin(), p.upper_bound(key)))) << key;
  }
}

TEST(RankedMultimap, SwapAndCopyKeepTheEntries) {
  Ranked a, b;
  for (int i = 0; i < 50; ++i) a.emplace(i % 7, i);
  const Ranked::iterator mid = a.nth(20);
  const std::pair<int, int> at20 = *mid;
  a.swap(b);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b.size(), 50u);
  EXPECT_EQ(*mid, at20);
  EXPECT_EQ(b.position(mid), 20u);
  Ranked c(b);
  EXPECT_EQ(forward(c), forward(b));
  c.erase(c.nth(0));
  EXPECT_EQ(b.size(), 50u);
  a = c;
  EXPECT_EQ(forward(a), forward(c));
  a.clear();
  EXPECT_TRUE(a.begin() == a.end());
}
