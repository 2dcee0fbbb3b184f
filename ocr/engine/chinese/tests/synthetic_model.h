// A synthetic MP30 model made in the test: cluster centres, templates as small offsets from their
// centre, symbol templates and an optional screen-font model, all from a fixed seed.
#ifndef SYNTHETIC_MODEL_H
#define SYNTHETIC_MODEL_H

#include <stdint.h>

#include <random>
#include <vector>

#include "chrec_cnrecog.h"

// Builds a small recognition model in memory from a seed, so a test can predict which template or
// class a lookup should give. The constructor and AddScreenModel fill the vectors, and Bind then
// points the plain-pointer model at them. The vectors own the data, so the object must outlive
// every user of model. In a copy, model still points into the source object until Bind is called
// on the copy.
struct SyntheticModel {
  std::vector<uint8_t> clusters, templates, symbols, symbolsAdd, screenTemplates, screenClusters;
  std::vector<uint16_t> classIndex, map, symbolCodes, symbolAddCodes, screenCodes, fold;
  std::vector<uint32_t> screenMap;
  Mp30Model model{};

  // perCluster templates per cluster; classes run 0, 1, 2, ... in template order unless set later.
  SyntheticModel(int clusterCount, int perCluster, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(40, 215), offset(-6, 6);
    clusters.resize((size_t)clusterCount * 64);
    for (auto& v : clusters) v = (uint8_t)value(rng);
    for (int c = 0; c < clusterCount; ++c) {
      for (int t = 0; t < perCluster; ++t) {
        // Centres lie in 40 to 215 and offsets in -6 to 6, so a template byte stays within 34 to
        // 221 and the cast never wraps.
        for (int k = 0; k < 64; ++k) templates.push_back((uint8_t)(clusters[(size_t)c * 64 + k] + offset(rng)));
        classIndex.push_back((uint16_t)classIndex.size());
      }
      // Stores the running end of each cluster's templates, not its start: with 3 per cluster the
      // map reads 3, 6, 9, so cluster 1 owns templates 3 to 5.
      map.push_back((uint16_t)classIndex.size());
    }
    symbols.resize((size_t)MP30_SYMBOL_COUNT * 64);
    for (auto& v : symbols) v = (uint8_t)value(rng);
    // Codes repeat every 90 templates, so several symbol templates share one code: k = 0, 90, 180,
    // 270 and 360 all give 9578.
    for (int k = 0; k < MP30_SYMBOL_COUNT; ++k) symbolCodes.push_back((uint16_t)(9578 + k % 90));
    symbolsAdd.resize((size_t)MP30_SYMBOL_ADD_COUNT * 64);
    for (auto& v : symbolsAdd) v = (uint8_t)value(rng);
    for (int k = 0; k < MP30_SYMBOL_ADD_COUNT; ++k) symbolAddCodes.push_back((uint16_t)(9000 + k));
    fold.resize(2074);
    for (size_t i = 0; i < fold.size(); ++i) fold[i] = (uint16_t)(6721 + i);
    Bind();
  }

  // A screen model of one cluster per template block; its templates get classes from 8000 on.
  void AddScreenModel(int clusterCount, int perCluster, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(40, 215), offset(-6, 6);
    screenClusters.resize((size_t)clusterCount * 64);
    for (auto& v : screenClusters) v = (uint8_t)value(rng);
    for (int c = 0; c < clusterCount; ++c) {
      for (int t = 0; t < perCluster; ++t) {
        for (int k = 0; k < 64; ++k)
          screenTemplates.push_back((uint8_t)(screenClusters[(size_t)c * 64 + k] + offset(rng)));
        screenCodes.push_back((uint16_t)(8000 + screenCodes.size()));
      }
      screenMap.push_back((uint32_t)screenCodes.size());
    }
    Bind();
  }

  // Call again after anything that changes a vector's size, since growth can move its storage and
  // the counts are copied here. Edits in place, as through MutableTemplate, need no new call.
  // Without a screen model its pointers are null and its counts 0.
  void Bind() {
    model.classIndex = classIndex.data();
    model.templates = templates.data();
    model.templateCount = (int)classIndex.size();
    model.firstLevel = clusters.data();
    model.firstLevelMap = map.data();
    model.clusterCount = (int)map.size();
    model.symbolTemplates = symbols.data();
    model.symbolCodes = symbolCodes.data();
    model.symbolCount = MP30_SYMBOL_COUNT;
    model.symbolAddTemplates = symbolsAdd.data();
    model.symbolAddCodes = symbolAddCodes.data();
    model.symbolAddCount = MP30_SYMBOL_ADD_COUNT;
    model.fold = fold.data();
    model.screenTemplates = screenTemplates.empty() ? nullptr : screenTemplates.data();
    model.screenCodes = screenCodes.empty() ? nullptr : screenCodes.data();
    model.screenCount = (int)screenCodes.size();
    model.screenClusters = screenClusters.empty() ? nullptr : screenClusters.data();
    model.screenMap = screenMap.empty() ? nullptr : screenMap.data();
    model.screenClusterCount = (int)screenMap.size();
  }

  const uint8_t* Template(int t) const { return templates.data() + (size_t)t * 64; }
  uint8_t* MutableTemplate(int t) { return templates.data() + (size_t)t * 64; }

  static const int MP30_SYMBOL_COUNT = 370;
  static const int MP30_SYMBOL_ADD_COUNT = 77;
};

#endif
