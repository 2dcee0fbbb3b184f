// The manager: backend discovery once at creation, and the three ways of opening a source.
#include <string.h>

#include <algorithm>
#include <memory>
#include <new>

#include "ZtSaneImpl.h"
#include "twainui.h"

namespace ztsane {

// Copies all or nothing: "abc" needs maxLen of at least 4, and a smaller buffer is left untouched.
ZtResult CopyText(const std::string& text, ZtChar* buffer, ZtUInt maxLen) {
  if (!buffer || maxLen == 0) return ZTBASE_ERR_INVALIDARG;
  if (maxLen < text.size() + 1) return ZTBASE_ERR_FAIL;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return ZTBASE_ERR_OK;
}

}  // namespace ztsane

ZtResult ZtSaneManagerImpl::Create() {
  ztsane::MachineNames names;
  if (ztsane::ReadMachineNames(names) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  return Create(ztsane::kSaneDllDir, names);
}

// Empty machine names are refused before the old list is cleared. The position in m_backends is
// the index that GetSourceName and OpenSource take, so running this again can change what an index
// means.
ZtResult ZtSaneManagerImpl::Create(const std::string& dllDir, const ztsane::MachineNames& names,
                                   const std::string& libraryDir) {
  if (names.processor.empty() || names.system.empty()) return ZTBASE_ERR_FAIL;
  m_backends.clear();
  return ztsane::ListBackends(dllDir, names, m_backends, libraryDir);
}

ZtResult ZtSaneManagerImpl::GetSourceCount(ZtUInt* count) const {
  if (!count) return ZTBASE_ERR_INVALIDARG;
  *count = static_cast<ZtUInt>(m_backends.size());
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneManagerImpl::GetSourceName(ZtUInt index, ZtChar* name, ZtUInt maxLen) const {
  if (index >= m_backends.size()) return ZTBASE_ERR_INVALIDARG;
  return ztsane::CopyText(m_backends[index].first, name, maxLen);
}

// The caller receives the source; m_sources keeps only a plain pointer, which the source's Close
// takes out again through RemoveSource.
ZtResult ZtSaneManagerImpl::OpenSource(ZtUInt index, ZtSaneSourceImpl** source) {
  if (!source || index >= m_backends.size()) return ZTBASE_ERR_INVALIDARG;
  std::unique_ptr<ZtSaneSourceImpl> made(new (std::nothrow) ZtSaneSourceImpl(this));
  if (!made) return ZTBASE_ERR_OUTOFMEMORY;
  ZtResult result = made->Open(m_backends[index].first, m_backends[index].second);
  if (result != ZTBASE_ERR_OK) return result;
  // Recorded before release, so the unique_ptr still owns the source if push_back throws.
  m_sources.push_back(made.get());
  *source = made.release();
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneManagerImpl::OpenDefaultSource(ZtSaneSourceImpl** source) {
  if (m_backends.empty()) return ZTBASE_ERR_INVALIDARG;
  return OpenSource(0, source);
}

ZtResult ZtSaneManagerImpl::OpenSelectedSource(QWidget* parent, ZtSaneSourceImpl** source) {
  if (!source) return ZTBASE_ERR_INVALIDARG;
  std::vector<const char*> names;
  std::vector<const char*> paths;
  // Both arrays borrow the strings in m_backends, so that list must not change while the dialog is
  // up. Equal positions belong together, and a null ends each array.
  for (const auto& backend : m_backends) {
    names.push_back(backend.first.c_str());
    paths.push_back(backend.second.c_str());
  }
  names.push_back(nullptr);
  paths.push_back(nullptr);

  ZtDll__* dll = nullptr;
  SANEAPI table{};
  char chosen[256] = {0};
  int shown = show_srclist_ui(names.data(), paths.data(), parent, &dll, &table, chosen, sizeof chosen);
  if (shown == -2) {
    // A cancelled dialog may still have loaded a library, which is unloaded here.
    if (dll) ZtBase_DestroyDll(dll);
    return ZTBASE_ERR_CANCELLED;
  }
  if (!dll) return ZTSANE_ERR_FAIL;
  chosen[sizeof chosen - 1] = '\0';

  std::unique_ptr<ZtSaneSourceImpl> made(new (std::nothrow) ZtSaneSourceImpl(this));
  // Init stores the library only once it has succeeded. Until then it belongs to this method,
  // which must unload it on failure; the source's destructor will not do so.
  ZtResult result = made ? made->Init(chosen, dll, &table) : ZTBASE_ERR_OUTOFMEMORY;
  if (result != ZTBASE_ERR_OK) {
    ZtBase_DestroyDll(dll);
    return result;
  }
  m_sources.push_back(made.get());
  *source = made.release();
  return ZTBASE_ERR_OK;
}

// Frees nothing itself; it only refuses while sources are still open, since each of them calls
// back into the manager when it closes.
ZtResult ZtSaneManagerImpl::Destroy() { return m_sources.empty() ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL; }

// Only forgets the pointer and does not delete the source; a pointer not in the list changes
// nothing.
void ZtSaneManagerImpl::RemoveSource(ZtSaneSourceImpl* source) {
  m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}
