// slist: the circular doubly linked list of untyped items of libdocseg, with its iterator. The list
// owns its nodes, never its items; the ruling-line searches keep their line lists in it.
#ifndef DOCSEG_SLIST_H
#define DOCSEG_SLIST_H

#include "docseg.h"

struct slink {
  slink* prev;
  slink* next;
  void* item;
};

// Circular both ways: head->prev is the tail, tail->next the head; both null when empty.
struct slist {
  slink* head;
  slink* tail;
};

struct slist_iterater {
  slist* list;
  slink* current;  // null when the list was empty at the last positioning
};

// The functions that allocate give null or 0 when memory runs out and leave the list unchanged.
slist* slist_init();
slink* slink_init(void* item);
BOOL add_at_head(slist* list, void* item);
BOOL add_at_tail(slist* list, void* item);
// Behind the first node (from the head) holding after; at the tail when none holds it.
BOOL insert_after(slist* list, void* item, void* after);
// Behind the node after (at the head when after is null), without searching for it; the new node,
// or null when memory runs out.
slink* insert_after_link(slist* list, void* item, slink* after);
// In front of the first node (from the tail) holding before; at the head when none holds it.
BOOL insert_before(slist* list, void* item, void* before);
void* item_at_head(slist* list);
void* item_at_tail(slist* list);
void* get_from_head(slist* list);
void* get_from_tail(slist* list);
BOOL delete_one_item(slist* list, void* item);
int delete_more_item(slist* list, void* item);
BOOL is_empty(slist* list);
// 1 when any node holds the item.
BOOL is_item(slist* list, void* item);
void slist_sort(slist* list, int (*compare)(void*, void*));
// Takes every item from the head, hands it to free_item, then frees the list record (nothing for a
// null list). Each user of the list keeps its own slist_delete over this, with its item type's free.
void slist_delete_items(slist* list, void (*free_item)(void*));
// Relinking without allocation: the head node of from becomes the tail of to (0 when from is
// empty); every node of from, in order, goes before the head of to, leaving from empty.
BOOL move_head_to_tail(slist* from, slist* to);
void splice_at_head(slist* to, slist* from);

slist_iterater* slist_searcher_init(slist* list);
void* first_item(slist_iterater* it);
void* last_item(slist_iterater* it);
void* next_item(slist_iterater* it);
void* front_item(slist_iterater* it);
void* current_item(slist_iterater* it);
void slist_searcher_delete(slist_iterater* it);

#endif
