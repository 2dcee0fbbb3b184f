// Fixtures of the engine's tests.
#include "eng20_fixtures.h"

#include "eng20_classifier.h"

#include <string.h>

#include <map>
#include <memory>
#include <queue>

namespace {

// The bytes keep the host's own order, which suits an engine that reads the numbers in place on
// the same machine.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

// Alignment is counted from the start of `out`, so the vector must hold the image from its first
// byte. A 9-byte name after its 4-byte length ends at 13 and gets 3 padding bytes.
void Pad(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0x5A);  // padding bytes have no meaning
}

}  // namespace

std::vector<uint8_t> MakeDatabase(const DatabaseSpec& spec) {
  std::vector<uint8_t> out;
  // A given `nameLength` changes only the stored number, not the name bytes, which is how a length
  // running past the image is made.
  PutI32(out, spec.nameLength >= 0 ? spec.nameLength : (int32_t)spec.name.size());
  out.insert(out.end(), spec.name.begin(), spec.name.end());
  Pad(out);
  PutI32(out, spec.templates);
  // The mark wraps to one byte: code 101 gives 1616, stored as 80, and code 102 gives 96. Marks of
  // neighbouring codes stay apart as long as a database has at most 16 templates.
  for (int i = 0; i < spec.templates; ++i)
    for (int b = 0; b < 64; ++b) out.push_back((uint8_t)(16 * spec.code + i));
  for (int i = 0; i < spec.templates; ++i) out.push_back((uint8_t)(33 + i));
  Pad(out);
  for (int i = 0; i < spec.templates; ++i) PutI32(out, (i % 8) << 16);
  PutI32(out, spec.clusters);
  for (int c = 0; c < spec.clusters; ++c)
    for (int b = 0; b < 64; ++b) out.push_back(spec.fillerClusters && c > 0 ? 0xCC : (uint8_t)c);
  for (int c = 0; c < spec.clusters; ++c) {
    if (spec.fillerClusters && c > 0) {
      for (int b = 0; b < 4; ++b) out.push_back(0xCC);
    } else {
      // Ends are running totals, exclusive: 5 templates in 3 clusters give 1, 3 and 5. Multiplying
      // before dividing makes the last end equal the template count.
      PutI32(out, spec.templates * (c + 1) / spec.clusters);
    }
  }
  PutI32(out, spec.narrow);
  for (int i = 0; i < spec.narrow; ++i) {
    // Indexes wrap round the template count; the inner test avoids a division by zero when there
    // are no templates.
    uint16_t v = (uint16_t)(i % (spec.templates > 0 ? spec.templates : 1));
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
  }
  Pad(out);
  return out;
}

FixtureDatabases::FixtureDatabases() {
  for (int i = 0; i < ENG20_LANG_COUNT; ++i) {
    DatabaseSpec spec;
    spec.code = ENG20_LANG_FIRST + i;
    spec.name = g_pDictName[spec.code - 99];
    spec.templates = 3 + i;
    images[i] = MakeDatabase(spec);
  }
}

void FixtureDatabases::Replace(int code, std::vector<uint8_t> image) { images[code - ENG20_LANG_FIRST] = std::move(image); }

// The table is refilled at each call, so call it after Replace. Its pointers lead into `images`,
// which must outlive whatever binds to them.
const ENG20Database* FixtureDatabases::Table() {
  for (int i = 0; i < ENG20_LANG_COUNT; ++i) table[i] = ENG20Database{images[i].data(), images[i].size()};
  return table;
}

// Builds a plain tree first, then places it breadth first into the double array, so a node has its
// slot before its children store it as their `check`. Letters are numbered by first appearance:
// "word" gives w 0, o 1, r 2, d 3.
std::vector<uint8_t> LayTrie(const std::vector<std::string>& words) {
  struct Node {
    std::map<int, std::unique_ptr<Node>> next;  // by alphabet offset
    bool final = false;
    int index = -1;
  };
  int offset[256];
  for (int& o : offset) o = -1;
  int letters = 0;
  Node root;
  for (const std::string& w : words) {
    Node* n = &root;
    for (unsigned char c : w) {
      if (offset[c] < 0) offset[c] = letters++;
      std::unique_ptr<Node>& child = n->next[offset[c]];
      if (!child) child.reset(new Node);
      n = child.get();
    }
    n->final = true;
  }
  // Double array: base and check per slot; slot 0 is the root.
  std::vector<int32_t> base(1, 1), check(1, -1);
  std::vector<uint8_t> fin(1, 255);
  std::vector<bool> used(1, true);
  root.index = 0;
  std::queue<Node*> todo;
  todo.push(&root);
  while (!todo.empty()) {
    Node* n = todo.front();
    todo.pop();
    if (n->next.empty()) continue;
    // Takes the lowest base at which all children land on free slots; slots past the end count as
    // free. Starting at 1 keeps children off the root's slot 0. For "word" each base is 1 and the
    // letters take slots 1 to 4.
    int b = 1;
    for (;; ++b) {
      bool free = true;
      for (auto& kv : n->next) {
        size_t slot = (size_t)(b + kv.first);
        if (slot < used.size() && used[slot]) free = false;
      }
      if (free) break;
    }
    base[n->index] = b;
    for (auto& kv : n->next) {
      size_t slot = (size_t)(b + kv.first);
      if (slot >= used.size()) {
        used.resize(slot + 1, false);
        base.resize(slot + 1, 0);
        check.resize(slot + 1, -2);
        fin.resize(slot + 1, 255);
      }
      used[slot] = true;
      Node* c = kv.second.get();
      c->index = (int)slot;
      check[slot] = n->index;
      // The 0 is a placeholder, overwritten when the node leaves the queue; a leaf keeps -1.
      base[slot] = c->next.empty() ? -1 : 0;
      fin[slot] = c->final ? 1 : 255;
      todo.push(c);
    }
  }
  std::vector<uint8_t> out;
  for (int c = 0; c < 256; ++c) PutI32(out, offset[c]);
  PutI32(out, (int32_t)base.size());
  for (size_t s = 0; s < base.size(); ++s) {
    PutI32(out, base[s]);
    PutI32(out, check[s]);
    out.push_back(fin[s]);
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
  }
  return out;
}

FixtureEngine::FixtureEngine(ENG20LangList request, FixtureDatabases& dbs, const std::vector<uint8_t>& trie) {
  rc = Eng20Create(&g, request, dbs.Table(), trie.data(), trie.size());
}

void PutCachedAnswer(TGlobalData* g, int x, int y, int height, int width, int ink,
                     const std::vector<CachedCandidate>& candidates) {
  // Entries without a candidate stay 0, as does the whole feature vector.
  uint16_t code[10] = {0}, dist[10] = {0};
  int16_t attr[10] = {0};
  uint8_t feature[64] = {0};
  for (size_t i = 0; i < candidates.size() && i < 10; ++i) {
    code[i] = (uint16_t)candidates[i].code;
    dist[i] = (uint16_t)candidates[i].dist;
    attr[i] = (int16_t)candidates[i].attr;
  }
  add_hash((int16_t)x, (int16_t)y, (int16_t)height, (int16_t)width, code, dist, attr, feature, ink,
           (int)candidates.size(), g);
}
