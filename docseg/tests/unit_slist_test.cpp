// slist: ring links after every change, searches from either end, removal of one and of all
// matching nodes, the insertion sort, iteration and allocation failures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "Slist.h"
#include "alloc.h"

namespace {

// Items are small integers cast to pointers, so tests compare them by value and need no storage
// for them. A List builds the ring from such values and releases it at the end of the scope, while
// Items reads it back and checks its links, so comparing contents also tests the ring. Zero is not
// used as an item, because the list and iterator calls return null for "nothing there". Tests that
// arm the allocation failure set it back to 0 at their end, as the setting outlives the calls it
// was made for.
void* I(long v) { return reinterpret_cast<void*>(v); }

// The items from head to tail, checking the ring both ways.
std::vector<long> Items(slist* l) {
  std::vector<long> fwd, back;
  // An empty list has both ends null, and returning here keeps the checks below from dereferencing
  // them.
  if (!l->head) {
    EXPECT_EQ(nullptr, l->tail);
    return fwd;
  }
  EXPECT_EQ(l->tail, l->head->prev);
  EXPECT_EQ(l->head, l->tail->next);
  slink* p = l->head;
  // The walk starts on the node that also ends it, so the test comes after the body. The cap of
  // 1000 ends the walk on a ring that never gets back to its head.
  do {
    fwd.push_back(reinterpret_cast<long>(p->item));
    EXPECT_EQ(p, p->next->prev);
    p = p->next;
  } while (p != l->head && fwd.size() < 1000);
  p = l->tail;
  do {
    // Inserting at the front turns the backward walk into head-to-tail order, so both vectors can
    // be compared directly.
    back.insert(back.begin(), reinterpret_cast<long>(p->item));
    p = p->prev;
  } while (p != l->tail && back.size() < 1000);
  EXPECT_EQ(fwd, back);
  return fwd;
}

struct List {
  slist* l = slist_init();
  explicit List(std::vector<long> items = {}) {
    for (long v : items) add_at_tail(l, I(v));
  }
  // No release function is passed, because the items are integers and not allocations.
  ~List() { slist_delete_items(l, nullptr); }
};

TEST(Slist, InsertionFromBothEnds) {
  struct Case {
    std::vector<long> start;
    int op;  // 0 insert_after, 1 insert_before
    // The new item comes first, then the item searched for.
    long item, at;
    std::vector<long> result;
  } cases[] = {
      {{1, 2, 3}, 0, 9, 2, {1, 2, 9, 3}},
      {{1, 2, 3}, 0, 9, 3, {1, 2, 3, 9}},
      {{1, 2, 3}, 0, 9, 7, {1, 2, 3, 9}},   // no node holds it: at the tail
      {{}, 0, 9, 7, {9}},
      {{1, 2, 1}, 0, 9, 1, {1, 9, 2, 1}},   // the first from the head
      {{1, 2, 3}, 1, 9, 2, {1, 9, 2, 3}},
      {{1, 2, 3}, 1, 9, 1, {9, 1, 2, 3}},
      {{1, 2, 3}, 1, 9, 7, {9, 1, 2, 3}},   // no node holds it: at the head
      {{1, 2, 1}, 1, 9, 1, {1, 2, 9, 1}},   // the first from the tail
  };
  for (const Case& c : cases) {
    List l(c.start);
    EXPECT_EQ(1, c.op == 0 ? insert_after(l.l, I(c.item), I(c.at)) : insert_before(l.l, I(c.item), I(c.at)));
    EXPECT_EQ(c.result, Items(l.l));
  }
  List l;
  EXPECT_EQ(1, add_at_head(l.l, I(2)));
  EXPECT_EQ(1, add_at_head(l.l, I(1)));
  EXPECT_EQ(1, add_at_tail(l.l, I(3)));
  EXPECT_EQ((std::vector<long>{1, 2, 3}), Items(l.l));
  EXPECT_EQ(I(1), item_at_head(l.l));
  EXPECT_EQ(I(3), item_at_tail(l.l));
}

TEST(Slist, TakingAndDeleting) {
  // The matches sit at the head, in the middle and at the tail, so one call has to move both ends.
  List l({5, 1, 2, 5, 3, 5});
  EXPECT_EQ(3, delete_more_item(l.l, I(5)));
  EXPECT_EQ((std::vector<long>{1, 2, 3}), Items(l.l));
  // Both ends go and one node remains, which must then be its own next and prev.
  List two({4, 1, 4});
  EXPECT_EQ(2, delete_more_item(two.l, I(4)));
  EXPECT_EQ((std::vector<long>{1}), Items(two.l));
  List all({4, 4});
  EXPECT_EQ(2, delete_more_item(all.l, I(4)));
  EXPECT_EQ(1, is_empty(all.l));
  EXPECT_EQ(0, delete_more_item(all.l, I(4)));
  EXPECT_EQ(1, delete_one_item(l.l, I(2)));
  EXPECT_EQ(0, delete_one_item(l.l, I(2)));
  // Only 1 and 3 are left here. Taking them empties the list, which the checks below and the last
  // is_item rely on.
  EXPECT_EQ(I(1), get_from_head(l.l));
  EXPECT_EQ(I(3), get_from_tail(l.l));
  EXPECT_EQ(nullptr, get_from_head(l.l));
  EXPECT_EQ(nullptr, get_from_tail(l.l));
  EXPECT_EQ(nullptr, item_at_head(l.l));
  EXPECT_EQ(1, is_empty(l.l));
  List m({1, 2, 3});
  EXPECT_EQ(1, is_item(m.l, I(3)));
  EXPECT_EQ(1, is_item(m.l, I(1)));
  EXPECT_EQ(0, is_item(m.l, I(4)));
  EXPECT_EQ(0, is_item(l.l, I(1)));
}

int CompareTens(void* a, void* b) {
  // Items sort by their tens; the units tell equal ones apart.
  return (int)(reinterpret_cast<long>(a) / 10 - reinterpret_cast<long>(b) / 10);
}

TEST(Slist, SortKeepsTheRingAndPlacesTies) {
  struct Case {
    // In {20, 30, 21}, 21 is below the last item 30, so it goes before its equal 20: the sort is
    // not stable.
    std::vector<long> in, out;
  } cases[] = {
      {{}, {}},
      {{7}, {7}},
      {{30, 10, 20}, {10, 20, 30}},
      {{10, 11, 12}, {10, 11, 12}},         // equal to the run's last: after it
      {{20, 21, 10, 22}, {10, 20, 21, 22}},
      {{20, 30, 21}, {21, 20, 30}},         // smaller than the last: before the first equal one
      {{50, 40, 30, 20, 10}, {10, 20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    List l(c.in);
    slist_sort(l.l, CompareTens);
    EXPECT_EQ(c.out, Items(l.l));
  }
}

TEST(Slist, Iteration) {
  List l({1, 2, 3});
  slist_iterater* it = slist_searcher_init(l.l);
  ASSERT_NE(nullptr, it);
  EXPECT_EQ(I(1), current_item(it));
  std::vector<long> seen;
  for (void* p = first_item(it); p; p = next_item(it)) seen.push_back(reinterpret_cast<long>(p));
  EXPECT_EQ((std::vector<long>{1, 2, 3}), seen);
  // Running off the end leaves the position on the last item, so stepping back next gives 2 and
  // not 3.
  EXPECT_EQ(nullptr, next_item(it));  // never wraps
  EXPECT_EQ(I(3), current_item(it));
  EXPECT_EQ(I(2), front_item(it));
  EXPECT_EQ(I(1), front_item(it));
  EXPECT_EQ(nullptr, front_item(it));
  EXPECT_EQ(I(3), last_item(it));
  slist_searcher_delete(it);
  slist_searcher_delete(nullptr);
  List e;
  it = slist_searcher_init(e.l);
  EXPECT_EQ(nullptr, current_item(it));
  EXPECT_EQ(nullptr, first_item(it));
  EXPECT_EQ(nullptr, next_item(it));
  EXPECT_EQ(nullptr, last_item(it));
  slist_searcher_delete(it);
}

// The release function is a plain function pointer without context, so the count is global and is
// reset before use.
int g_freed = 0;
void CountFree(void* p) {
  g_freed++;
  free(p);
}

TEST(Slist, DeleteFreesEveryItemWithTheGivenFunction) {
  slist* l = slist_init();
  for (int i = 0; i < 3; i++) add_at_tail(l, malloc(8));
  g_freed = 0;
  slist_delete_items(l, CountFree);
  EXPECT_EQ(3, g_freed);
  slist_delete_items(nullptr, CountFree);
}

TEST(Slist, FailedAllocationLeavesTheList) {
  List l({1, 2});
  using Op = BOOL (*)(slist*);
  // The last entry looks for 8, which the list lacks, so the fallback to the tail is tested for
  // failure too.
  Op ops[] = {
      [](slist* s) { return add_at_head(s, I(9)); },
      [](slist* s) { return add_at_tail(s, I(9)); },
      [](slist* s) { return insert_after(s, I(9), I(1)); },
      [](slist* s) { return insert_before(s, I(9), I(2)); },
      [](slist* s) { return insert_after(s, I(9), I(8)); },
  };
  for (Op op : ops) {
    // Armed anew for each operation, so that each one fails at its first allocation.
    docseg_alloc_fail_at(1);
    EXPECT_EQ(0, op(l.l));
    EXPECT_EQ((std::vector<long>{1, 2}), Items(l.l));
  }
  docseg_alloc_fail_at(1);
  EXPECT_EQ(nullptr, slist_init());
  docseg_alloc_fail_at(1);
  EXPECT_EQ(nullptr, slist_searcher_init(l.l));
  docseg_alloc_fail_at(0);
}

}  // namespace

namespace {
// Relinking keeps every node, allocates nothing and keeps both rings sound.
TEST(Slist, RelinkingWithoutAllocation) {
  List a({1, 2, 3}), b({7});
  docseg_alloc_fail_at(1);  // any allocation would fail
  EXPECT_EQ(1, move_head_to_tail(a.l, b.l));
  EXPECT_EQ((std::vector<long>{2, 3}), Items(a.l));
  EXPECT_EQ((std::vector<long>{7, 1}), Items(b.l));
  // The destination comes first here, whereas move_head_to_tail takes the source first. The nodes
  // 2, 3 go before 7, 1 in order and leave a empty.
  splice_at_head(b.l, a.l);
  EXPECT_EQ((std::vector<long>{}), Items(a.l));
  EXPECT_EQ((std::vector<long>{2, 3, 7, 1}), Items(b.l));
  EXPECT_EQ(0, move_head_to_tail(a.l, b.l));
  splice_at_head(a.l, b.l);
  EXPECT_EQ((std::vector<long>{2, 3, 7, 1}), Items(a.l));
  // Checked before the failure is switched off: no allocation may have been requested since it was
  // armed.
  EXPECT_EQ(0, docseg_alloc_count() > 0 ? 1 : 0);
  docseg_alloc_fail_at(0);
}
}  // namespace
