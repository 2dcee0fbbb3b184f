// The cluster table of the title clustering as first described: n + 1 rows of n flags, row n
// the slots in use. The slot lists of ClusterSlots (Title.h) stand for it; the test and the
// benchmark compare the two.
#ifndef DOCSEG_TESTS_CLUSTER_TABLE_H
#define DOCSEG_TESTS_CLUSTER_TABLE_H

#include <vector>

// Each item's slot (-1 for none) as the table leaves it; link(i, j) as ClusterSlots takes it.
template <class Link>
std::vector<int> TableClusters(int n, const std::vector<unsigned char>& active, Link link) {
  std::vector<std::vector<int>> table(n + 1, std::vector<int>(n, 0));
  for (int i = 0; i < n; i++) {
    if (!active[i]) continue;
    int joined = -1;
    for (int s = 0; s < n; s++) {
      if (!table[n][s]) continue;
      for (int j = 0; j < n; j++) {
        if (!table[s][j] || !link(i, j)) continue;
        if (joined < 0) {
          joined = s;
          table[s][i] = 1;
        } else {
          for (int k = 0; k < n; k++)
            if (table[s][k]) table[joined][k] = 1;
          table[s].assign(n, 0);
          table[n][s] = 0;
        }
        break;
      }
    }
    if (joined < 0) {
      int s = 0;
      while (table[n][s]) s++;
      table[s].assign(n, 0);
      table[s][i] = 1;
      table[n][s] = 1;
    }
  }
  std::vector<int> slotOf(n, -1);
  for (int s = 0; s < n; s++)
    if (table[n][s])
      for (int k = 0; k < n; k++)
        if (table[s][k]) slotOf[k] = s;
  return slotOf;
}

#endif
