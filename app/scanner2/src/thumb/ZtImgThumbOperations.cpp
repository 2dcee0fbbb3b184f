// ZtImgThumb: the list operations: inserting files, moving, removing and book-sorting items, the current
// item and the selection, and zooming the thumbnails.
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

#include "ZtImgFmt.h"
#include "ZtImgThumb.h"
#include "ZtImgThumbLock.h"
#include "frame/app_log.h"
#include "frame/app_string.h"

// ---- shared steps ----

std::vector<int> ZtImgThumb::selectedIndices() const {
  // The indices come out in ascending order, which lets emitChanges compare two results directly.
  std::vector<int> result;
  for (size_t i = 0; i < m_frontItems.size(); ++i)
    if (m_frontItems[i]->select) result.push_back(static_cast<int>(i));
  return result;
}

// Any index out of range, such as -1 for no current item, gives an empty name.
QString ZtImgThumb::itemName(int index) const {
  return index >= 0 && index < static_cast<int>(m_frontItems.size()) ? m_frontItems[index]->fileName : QString();
}

// Keeps names beside indices, because a reordering shifts indices while a name still finds its
// item. It has to be taken before the list is touched.
ZtImgThumb::Snapshot ZtImgThumb::snapshot() const {
  return Snapshot{static_cast<int>(m_frontItems.size()), m_currItem, itemName(m_currItem), itemName(m_anchorItem),
                  selectedIndices()};
}

void ZtImgThumb::followByName(const Snapshot& before) {
  // Relies on each name being in the list once, which insertItems ensures by selecting or moving a
  // listed file instead of adding it again.
  m_currItem = before.currName.isEmpty() ? -1 : findIndex(before.currName);
  m_anchorItem = before.anchorName.isEmpty() ? -1 : findIndex(before.anchorName);
}

void ZtImgThumb::emitChanges(const Snapshot& before, bool countSignal) {
  const int count = static_cast<int>(m_frontItems.size());
  if (countSignal && count != before.count) emit itemCountChanged(count);
  // The name is compared as well: if another item now sits at the same index, the current item has
  // changed although the number has not.
  if (m_currItem != before.curr || itemName(m_currItem) != before.currName) emit currItemChanged(m_currItem);
  if (selectedIndices() != before.selected) emit itemSelectingChanged();
}

// An index of -1 matches no item and so clears the selection. The result tells whether any flag
// changed, so callers signal only real changes.
bool ZtImgThumb::selectOnly(int index) {
  bool changed = false;
  for (size_t i = 0; i < m_frontItems.size(); ++i) {
    const bool want = static_cast<int>(i) == index;
    if (m_frontItems[i]->select != want) {
      m_frontItems[i]->select = want;
      changed = true;
    }
  }
  return changed;
}

bool ZtImgThumb::selectRange(int from, int to) {
  // Without a starting item the range shrinks to the target alone. The ends may come in either
  // order, and everything outside them is deselected.
  if (from < 0) from = to;
  const int low = std::min(from, to);
  const int high = std::max(from, to);
  bool changed = false;
  for (size_t i = 0; i < m_frontItems.size(); ++i) {
    const bool want = static_cast<int>(i) >= low && static_cast<int>(i) <= high;
    if (m_frontItems[i]->select != want) {
      m_frontItems[i]->select = want;
      changed = true;
    }
  }
  return changed;
}

// The target index counts in the list without the moved item, so callers lower it by one when the
// item comes from before it. One lock spans both steps, so that no other holder of it finds the
// item missing.
void ZtImgThumb::moveItem(int from, int to) {
  ZtImgThumbLock lock(m_itemsLock);
  ZtImgThumbItem* item = m_frontItems[from];
  m_frontItems.erase(m_frontItems.begin() + from);
  m_frontItems.insert(m_frontItems.begin() + to, item);
}

// ---- insertion ----

bool ZtImgThumb::askMove(const QStringList& accepted, int pos, bool appendWording) {
  if (accepted.size() == 1) {
    const int i = findIndex(accepted.front());
    if (i < 0) return false;
    // Both slots beside a lone item leave it where it is: item 3 dropped at 3 or 4 does not move.
    // The user is then informed instead of asked.
    if (pos == i || pos == i + 1) {
      QMessageBox::information(this, tr("tips"), tr("file have been loaded"), QMessageBox::Ok);
      return false;
    }
  } else {
    const bool anyListed =
        std::any_of(accepted.begin(), accepted.end(), [this](const QString& name) { return findIndex(name) >= 0; });
    // With only new files, or none at all, there is nothing to ask; the answer false then affects
    // no item.
    if (!anyListed) return false;
  }
  const bool one = accepted.size() == 1;
  const QString text =
      appendWording ? (one ? tr("file have been loaded, do you want to move to end?")
                           : tr("some files have been loaded, do you want to move to end?"))
                    : (one ? tr("file have been loaded, do you want to move to specified location?")
                           : tr("some files have been loaded, do you want to move to specified location?"));
  QMessageBox box(QMessageBox::Question, tr("Question"), text, QMessageBox::Yes | QMessageBox::No, this);
  return box.exec() == QMessageBox::Yes;
}

// Adds new files from pos onwards and selects listed ones, moving those too if the user agrees.
// pos may equal the item count, which appends.
ZtResult ZtImgThumb::insertItems(const QStringList& fileNames, int pos, bool appendWording, bool makeCurrent) {
  if (pos < 0 || pos > static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  QStringList accepted;
  int unsupported = 0;
  for (const QString& raw : fileNames) {
    const QString name = getStdFileName(raw);
    // Missing files and repeats within the call are passed over silently and do not count as
    // unsupported.
    if (name.isEmpty() || !QFileInfo(name).isFile() || accepted.contains(name)) continue;
    ZtUInt type = 0;
    ZtImgFmt_GetImgFmtTypeFromFileName(getStdString(name).c_str(), &type);
    if (type == 0) {
      ++unsupported;
      continue;
    }
    accepted.append(name);
  }
  if (unsupported > 0) QMessageBox::information(this, tr("tips"), tr("unsupported file format"), QMessageBox::Ok);
  // A mixed batch continues with its supported files; only one with nothing left is refused,
  // before the selection is touched.
  if (unsupported > 0 && accepted.isEmpty()) return ZTBASE_ERR_INVALIDARG;
  const bool move = askMove(accepted, pos, appendWording);

  const Snapshot before = snapshot();
  reset();
  // Afterwards just the files of this call are selected, whether new or already listed.
  for (ZtImgThumbItem* item : m_frontItems) item->select = false;

  // p is the next free slot. It advances with each placed file, so the files end up side by side
  // in the given order.
  int p = pos;
  bool placed = false;
  for (const QString& name : accepted) {
    const int i = findIndex(name);
    if (i < 0) {
      auto* item = new ZtImgThumbItem;
      item->fileName = name;
      item->select = true;
      {
        ZtImgThumbLock lock(m_itemsLock);
        m_frontItems.insert(m_frontItems.begin() + p, item);
      }
      {
        // The two locks are taken one after the other, not nested. The event is set only once the
        // item is listed and its name queued, so whoever it wakes finds both.
        ZtImgThumbLock lock(m_queueLock);
        m_loadQueue.push_back(name);
      }
      ZT_LOGGED(ZtBase_SetEvent(m_loadEvent));
      ++p;
      placed = true;
    } else if (!move) {
      m_frontItems[i]->select = true;
      if (makeCurrent) {
        m_currItem = i;
        m_anchorItem = i;
      }
      // Cell positions exist only while thumbnails are shown, hence the check.
      if (m_showThumb) bringIntoView(i);
    } else {
      m_frontItems[i]->select = true;
      // Taking out an item from before the slot shifts the slot down. In A B C D with p = 3,
      // moving B gives p = 2, the list A C B D, and p = 3 again for the next file.
      if (i < p) --p;
      moveItem(i, p);
      ++p;
      placed = true;
    }
  }
  if (placed) {
    // The last placed file becomes current, overriding any listed file the loop chose before.
    if (makeCurrent) {
      m_currItem = p - 1;
      m_anchorItem = p - 1;
    }
    // The layout must take in the new count first, because the cell positions used for scrolling
    // derive from it.
    recalcContent();
    bringIntoView(p - 1);
  }
  refreshHover();
  repaint();
  // The old current item and anchor have probably shifted, so they are found again by name. This
  // has to precede emitChanges, which compares the final indices.
  if (!makeCurrent) followByName(before);
  emitChanges(before, true);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::addItems(const QStringList& fileNames, bool makeCurrent) {
  return insertItems(fileNames, static_cast<int>(m_frontItems.size()), true, makeCurrent);
}

ZtResult ZtImgThumb::addItem(const QString& fileName, bool makeCurrent) {
  return insertItems(QStringList{fileName}, static_cast<int>(m_frontItems.size()), true, makeCurrent);
}

ZtResult ZtImgThumb::insertItem(const QString& fileName, int pos, bool makeCurrent) {
  return insertItems(QStringList{fileName}, pos, false, makeCurrent);
}

// ---- moving ----

namespace {

// The standardised names that are in the list, once each, in the given order.
QStringList KeptNames(const ZtImgThumb& thumb, const QStringList& fileNames) {
  QStringList kept;
  for (const QString& raw : fileNames) {
    // The list holds names in standard form, so the input is converted before the lookup.
    const QString name = getStdFileName(raw);
    if (!name.isEmpty() && !kept.contains(name) && thumb.findIndex(name) >= 0) kept.append(name);
  }
  return kept;
}

}  // namespace

// Here pos is a slot in the list as it stands, from 0 to the item count. In A B C D E, moving D
// and A to 2 gives first A B D C E, then B D A C E. The item count stays the same, so the layout
// needs no recalculation.
ZtResult ZtImgThumb::moveItems(const QStringList& fileNames, int pos) {
  if (pos < 0 || pos > static_cast<int>(m_frontItems.size()) || fileNames.isEmpty()) return ZTBASE_ERR_INVALIDARG;
  const QStringList kept = KeptNames(*this, fileNames);
  if (kept.isEmpty()) return ZTBASE_ERR_INVALIDARG;
  const Snapshot before = snapshot();
  reset();
  int p = pos;
  for (const QString& name : kept) {
    const int i = findIndex(name);
    if (i < p) --p;
    moveItem(i, p);
    ++p;
  }
  followByName(before);
  if (m_currItem >= 0) bringIntoView(m_currItem);
  refreshHover();
  repaint();
  emitChanges(before, false);
  return ZTBASE_ERR_OK;
}

// Here target is the index the first moved item gets once the others have closed up. In A B C D E,
// moving B and D to 2 leaves A C E and gives A C B D E.
ZtResult ZtImgThumb::moveItemsTo(const QStringList& fileNames, int target) {
  if (target < 0 || target >= static_cast<int>(m_frontItems.size()) || fileNames.isEmpty())
    return ZTBASE_ERR_INVALIDARG;
  const QStringList kept = KeptNames(*this, fileNames);
  if (kept.isEmpty()) return ZTBASE_ERR_INVALIDARG;
  const Snapshot before = snapshot();
  reset();
  {
    // Held from the first removal to the insertion, so that no other holder of the lock sees the
    // list without the moved items.
    ZtImgThumbLock lock(m_itemsLock);
    std::vector<ZtImgThumbItem*> block;
    for (const QString& name : kept) {
      const int i = findIndex(name);
      block.push_back(m_frontItems[i]);
      m_frontItems.erase(m_frontItems.begin() + i);
    }
    // Too few items may remain to reach the target: moving A and B of five to 4 leaves three, so
    // they go in at 3. Index 4 still lies within the block, so scrolling to target shows a moved
    // item.
    const size_t at = std::min(static_cast<size_t>(target), m_frontItems.size());
    m_frontItems.insert(m_frontItems.begin() + at, block.begin(), block.end());
  }
  followByName(before);
  bringIntoView(target);
  refreshHover();
  repaint();
  emitChanges(before, false);
  return ZTBASE_ERR_OK;
}

// ---- removal ----

void ZtImgThumb::deleteItemFile(const QString& fileName) {
  // The user is not told (the item leaves the list all the same), but the log keeps why.
  QFile file(fileName);
  if (!file.remove())
    WarnLog(g_hLog, "thumbnail list: cannot delete %s: %s", getStdString(fileName).c_str(),
            getStdString(file.errorString()).c_str());
}

ZtResult ZtImgThumb::removeItems(const std::vector<int>& indices, ThumbRemoveFlag flag) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (indices.empty()) return ZTBASE_ERR_INVALIDARG;
  const int count = static_cast<int>(m_frontItems.size());
  std::vector<int> kept;
  for (int index : indices) {
    // Every index is checked before anything is removed, so one bad index leaves the list as it
    // was. Repeats are dropped, or a second pass would remove a neighbour.
    if (index < 0 || index >= count) return ZTBASE_ERR_INVALIDARG;
    if (std::find(kept.begin(), kept.end(), index) == kept.end()) kept.push_back(index);
  }
  const int currBefore = m_currItem;
  bool selectedRemoved = false;
  for (size_t n = 0; n < kept.size(); ++n) {
    const int k = kept[n];
    ZtImgThumbItem* item = m_frontItems[k];
    selectedRemoved = selectedRemoved || item->select;
    {
      // The queued load is withdrawn before the item goes, so that the queue does not keep a name
      // that has left the list.
      ZtImgThumbLock lock(m_queueLock);
      const auto it = std::find(m_loadQueue.begin(), m_loadQueue.end(), item->fileName);
      if (it != m_loadQueue.end()) m_loadQueue.erase(it);
    }
    if (flag == RemoveAndDeleteFile) deleteItemFile(item->fileName);
    {
      // The list owns its items and their images. Deleting them and erasing the pointer under one
      // lock keeps other holders from meeting a dangling pointer.
      ZtImgThumbLock lock(m_itemsLock);
      delete item->image;
      delete item;
      m_frontItems.erase(m_frontItems.begin() + k);
    }
    // Items behind the removed one move up by one, so the current index and the anchor follow them
    // or become -1.
    if (m_currItem == k)
      m_currItem = -1;
    else if (m_currItem > k)
      --m_currItem;
    if (m_anchorItem == k)
      m_anchorItem = -1;
    else if (m_anchorItem > k)
      --m_anchorItem;
    // The indices still to come refer to the original list and are adjusted here, so they may be
    // in any order: for 1 and 3, removing 1 turns 3 into 2.
    for (size_t later = n + 1; later < kept.size(); ++later)
      if (kept[later] > k) --kept[later];
  }
  recalcContent();
  refreshHover();
  repaint();
  emit itemCountChanged(static_cast<int>(m_frontItems.size()));
  // The index counts, not the item: the signal also goes out if the same item stays current but
  // has moved up.
  if (m_currItem != currBefore) emit currItemChanged(m_currItem);
  if (selectedRemoved) emit itemSelectingChanged();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::removeItem(int index, ThumbRemoveFlag flag) { return removeItems(std::vector<int>{index}, flag); }

ZtResult ZtImgThumb::removeAllItems(ThumbRemoveFlag flag) {
  if (m_frontItems.empty()) return ZTBASE_ERR_OK;
  reset();
  {
    ZtImgThumbLock lock(m_queueLock);
    m_loadQueue.clear();
  }
  bool selectedRemoved = false;
  while (!m_frontItems.empty()) {
    ZtImgThumbItem* item = m_frontItems.front();
    selectedRemoved = selectedRemoved || item->select;
    if (flag == RemoveAndDeleteFile) deleteItemFile(item->fileName);
    // Taken only after the file deletion, so the lock is not held during disk access.
    ZtImgThumbLock lock(m_itemsLock);
    delete item->image;
    delete item;
    m_frontItems.erase(m_frontItems.begin());
  }
  const bool hadCurrent = m_currItem != -1;
  m_currItem = -1;
  m_scroll.m_hScroll = false;
  m_scroll.m_vScroll = false;
  m_showThumb = false;
  m_anchorItem = -1;
  m_showRect = ThumbRect{0, 0, 0, 0};
  refreshHover();
  repaint();
  emit itemCountChanged(0);
  if (hadCurrent) emit currItemChanged(-1);
  if (selectedRemoved) emit itemSelectingChanged();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::reloadAllItems() {
  if (busy()) return ZTBASE_ERR_FAIL;
  std::vector<int> missing;
  for (size_t i = 0; i < m_frontItems.size(); ++i)
    if (!QFile::exists(m_frontItems[i]->fileName)) missing.push_back(static_cast<int>(i));
  // If no file is missing, the empty vector makes removeItems return an error without changing or
  // signalling anything; that result is ignored on purpose of a plain success here.
  removeItems(missing, RemoveFromList);
  return ZTBASE_ERR_OK;
}

// ---- order, current item, selection ----

ZtResult ZtImgThumb::bookSort() {
  if (busy()) return ZTBASE_ERR_FAIL;
  const int n = static_cast<int>(m_frontItems.size());
  // Pages scanned as the fronts of a stack and then its backs in reverse: fronts in order, then backs.
  auto mapIndex = [n](int c) { return c < 0 || c >= n ? c : (c % 2 == 0 ? c / 2 : n - (c + 1) / 2); };
  const int currBefore = m_currItem;
  // Computes the new place with the same permutation that is built below: an even index c goes to
  // c / 2, an odd one to n - (c + 1) / 2. An index of -1 stays unchanged.
  m_currItem = mapIndex(m_currItem);
  m_anchorItem = mapIndex(m_anchorItem);
  {
    ZtImgThumbLock lock(m_itemsLock);
    std::vector<ZtImgThumbItem*> order;
    order.reserve(m_frontItems.size());
    // Even positions ascending, then odd ones descending: six items become 0 2 4 5 3 1, and five
    // become 0 2 4 3 1. The start of the second loop is the highest odd index in either case.
    for (int i = 0; i < n; i += 2) order.push_back(m_frontItems[i]);
    for (int i = (n % 2 == 0) ? n - 1 : n - 2; i >= 1; i -= 2) order.push_back(m_frontItems[i]);
    m_frontItems.swap(order);
  }
  if (m_currItem >= 0) bringIntoView(m_currItem);
  refreshHover();
  repaint();
  if (m_currItem != currBefore) emit currItemChanged(m_currItem);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::setCurrItem(int index) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (index < 0 || index >= static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  const bool currChanged = m_currItem != index;
  m_currItem = index;
  m_anchorItem = index;
  // Runs even if the index is already current, since other items may be selected as well. The
  // signals wait until the whole state is updated.
  const bool selectionChanged = selectOnly(index);
  bringIntoView(index);
  refreshHover();
  repaint();
  if (currChanged) emit currItemChanged(m_currItem);
  if (selectionChanged) emit itemSelectingChanged();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::resetCurrItem() {
  if (busy()) return ZTBASE_ERR_FAIL;
  const bool currChanged = m_currItem != -1;
  m_currItem = -1;
  // Clears the selection too; the anchor is left as it is.
  const bool selectionChanged = selectOnly(-1);
  repaint();
  if (currChanged) emit currItemChanged(-1);
  if (selectionChanged) emit itemSelectingChanged();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::selectItem(int index, bool select) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (index < 0 || index >= static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  // Changes this one flag only; current item and anchor stay, and setting the same state again
  // sends no signal.
  if (m_frontItems[index]->select != select) {
    m_frontItems[index]->select = select;
    repaint();
    emit itemSelectingChanged();
  }
  return ZTBASE_ERR_OK;
}

// ---- zoom ----

namespace {

// One zoom step of 1.2 in single precision, truncated and held within the item size range.
int ZoomStep(int size, bool in) {
  // Truncation means that a step in and a step out need not cancel: within the limits 101 grows to
  // 121, and 121 shrinks to 100.
  const float next = in ? static_cast<float>(size) * 1.2f : static_cast<float>(size) / 1.2f;
  return std::clamp(static_cast<int>(next), ZtImgThumb::kMinItemSize, ZtImgThumb::kMaxItemSize);
}

}  // namespace

ZtResult ZtImgThumb::zoomBy(bool in) {
  if (busy() || m_frontItems.empty()) return ZTBASE_ERR_FAIL;
  const int size = ZoomStep(m_itemSize, in);
  // At either limit the clamped size no longer changes, and the call fails without laying out or
  // loading again.
  if (size == m_itemSize) return ZTBASE_ERR_FAIL;
  {
    ZtImgThumbLock lock(m_sizeLock);
    m_itemSize = size;
  }
  rescaleItemImage();
  // Must follow the size change before any cell is looked up, because the column count is derived
  // from the content width and the item size together.
  recalcContent();
  refreshHover();
  repaint();
  // Every thumbnail is made again at the new size; the old ones stay on screen until replaced.
  requeueAll();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::zoomIn() { return zoomBy(true); }

ZtResult ZtImgThumb::zoomOut() { return zoomBy(false); }
