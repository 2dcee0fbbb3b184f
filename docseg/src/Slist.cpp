// slist: linking, searching, removal and the insertion sort of the circular item list.
#include "Slist.h"

#include "alloc.h"

namespace {

// Links node n between a and b (neighbours in the ring, possibly the same node).
void LinkBetween(slink* n, slink* a, slink* b) {
  n->prev = a;
  n->next = b;
  a->next = n;
  b->prev = n;
}

void LinkFirst(slist* list, slink* n) {
  n->prev = n->next = n;
  list->head = list->tail = n;
}

// Unlinks node n without freeing it; the head or tail moves on when it is n, and the list empties
// when n was its only node.
void Detach(slist* list, slink* n) {
  if (n->next == n) {
    list->head = list->tail = nullptr;
  } else {
    n->prev->next = n->next;
    n->next->prev = n->prev;
    if (list->head == n) list->head = n->next;
    if (list->tail == n) list->tail = n->prev;
  }
}

// Unlinks and frees node n.
void Unlink(slist* list, slink* n) {
  Detach(list, n);
  docseg_free(n);
}

// Links node n as the new tail (or the only node).
void LinkTail(slist* list, slink* n) {
  if (!list->head) {
    LinkFirst(list, n);
  } else {
    LinkBetween(n, list->tail, list->head);
    list->tail = n;
  }
}

}  // namespace

slist* slist_init() {
  slist* list = (slist*)docseg_malloc(sizeof(slist));
  if (!list) return nullptr;
  list->head = list->tail = nullptr;
  return list;
}

slink* slink_init(void* item) {
  slink* n = (slink*)docseg_malloc(sizeof(slink));
  if (!n) return nullptr;
  n->prev = n->next = nullptr;
  n->item = item;
  return n;
}

namespace {
// A new node with the item joins the ring between the tail and the head, as the new head or tail.
BOOL AddAtEnd(slist* list, void* item, bool atHead) {
  slink* n = slink_init(item);
  if (!n) return 0;
  if (!list->head) {
    LinkFirst(list, n);
  } else {
    LinkBetween(n, list->tail, list->head);
    (atHead ? list->head : list->tail) = n;
  }
  return 1;
}
}  // namespace

BOOL add_at_head(slist* list, void* item) { return AddAtEnd(list, item, true); }

BOOL add_at_tail(slist* list, void* item) { return AddAtEnd(list, item, false); }

namespace {
// The first node holding the item, walking from the head (or backwards from the tail); null when
// none holds it.
slink* FindNode(slist* list, void* item, bool fromTail) {
  slink* start = fromTail ? list->tail : list->head;
  slink* p = start;
  while (p) {
    if (p->item == item) return p;
    p = fromTail ? p->prev : p->next;
    if (p == start) break;
  }
  return nullptr;
}
}  // namespace

BOOL insert_after(slist* list, void* item, void* after) {
  slink* found = FindNode(list, after, false);
  if (!found || found == list->tail) return add_at_tail(list, item);
  slink* n = slink_init(item);
  if (!n) return 0;
  LinkBetween(n, found, found->next);
  return 1;
}

slink* insert_after_link(slist* list, void* item, slink* after) {
  if (!after) return add_at_head(list, item) ? list->head : nullptr;
  slink* n = slink_init(item);
  if (!n) return nullptr;
  LinkBetween(n, after, after->next);
  if (list->tail == after) list->tail = n;
  return n;
}

BOOL insert_before(slist* list, void* item, void* before) {
  slink* found = FindNode(list, before, true);
  if (!found || found == list->head) return add_at_head(list, item);
  slink* n = slink_init(item);
  if (!n) return 0;
  LinkBetween(n, found->prev, found);
  return 1;
}

void* item_at_head(slist* list) { return list->head ? list->head->item : nullptr; }

void* item_at_tail(slist* list) { return list->tail ? list->tail->item : nullptr; }

void* get_from_head(slist* list) {
  if (!list->head) return nullptr;
  void* item = list->head->item;
  Unlink(list, list->head);
  return item;
}

void* get_from_tail(slist* list) {
  if (!list->tail) return nullptr;
  void* item = list->tail->item;
  Unlink(list, list->tail);
  return item;
}

BOOL delete_one_item(slist* list, void* item) {
  slink* p = FindNode(list, item, false);
  if (!p) return 0;
  Unlink(list, p);
  return 1;
}

int delete_more_item(slist* list, void* item) {
  int removed = 0;
  slink* p = list->head;
  while (p) {
    // Read the successor, and whether p is the last node to visit, before p may be freed.
    slink* next = p->next;
    bool last = p == list->tail;
    if (p->item == item) {
      Unlink(list, p);
      removed++;
    }
    if (last || !list->head) break;
    p = next;
  }
  return removed;
}

BOOL is_empty(slist* list) { return list->head ? 0 : 1; }

BOOL is_item(slist* list, void* item) { return FindNode(list, item, false) ? 1 : 0; }

void slist_sort(slist* list, int (*compare)(void*, void*)) {
  if (!list->head || list->head == list->tail) return;
  // Insertion sort over the next chain; the run starts as the head alone, its prev links are
  // rebuilt at the end.
  slink* first = list->head;
  slink* last = list->head;
  slink* candidate = list->head->next;
  slink* old_tail = list->tail;
  for (;;) {
    bool was_tail = candidate == old_tail;
    slink* following = candidate->next;
    if (compare(last->item, candidate->item) <= 0) {
      last->next = candidate;
      last = candidate;
    } else {
      slink* before = nullptr;
      slink* n = first;
      while (compare(n->item, candidate->item) < 0) {
        before = n;
        n = n->next;
      }
      candidate->next = n;
      if (before) {
        before->next = candidate;
      } else {
        first = candidate;
      }
    }
    if (was_tail) break;
    candidate = following;
  }
  slink* prev = last;
  slink* n = first;
  for (;;) {
    n->prev = prev;
    if (n == last) break;
    prev = n;
    n = n->next;
  }
  last->next = first;
  list->head = first;
  list->tail = last;
}

void slist_delete_items(slist* list, void (*free_item)(void*)) {
  if (!list) return;
  while (list->head) {
    void* item = get_from_head(list);
    if (free_item) free_item(item);
  }
  docseg_free(list);
}

slist_iterater* slist_searcher_init(slist* list) {
  slist_iterater* it = (slist_iterater*)docseg_malloc(sizeof(slist_iterater));
  if (!it) return nullptr;
  it->list = list;
  it->current = list->head;
  return it;
}

void* first_item(slist_iterater* it) {
  it->current = it->list->head;
  return it->current ? it->current->item : nullptr;
}

void* last_item(slist_iterater* it) {
  it->current = it->list->tail;
  return it->current ? it->current->item : nullptr;
}

void* next_item(slist_iterater* it) {
  if (!it->current || it->current == it->list->tail) return nullptr;
  it->current = it->current->next;
  return it->current->item;
}

void* front_item(slist_iterater* it) {
  if (!it->current || it->current == it->list->head) return nullptr;
  it->current = it->current->prev;
  return it->current->item;
}

void* current_item(slist_iterater* it) { return it->current ? it->current->item : nullptr; }

void slist_searcher_delete(slist_iterater* it) {
  if (it) docseg_free(it);
}

BOOL move_head_to_tail(slist* from, slist* to) {
  slink* n = from->head;
  if (!n) return 0;
  Detach(from, n);
  LinkTail(to, n);
  return 1;
}

void splice_at_head(slist* to, slist* from) {
  while (slink* n = from->tail) {
    Detach(from, n);
    LinkTail(to, n);
    to->head = n;
    to->tail = n->prev;
  }
}
