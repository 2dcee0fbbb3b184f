// The settings of a training run from the `train` subcommand's arguments: without a word they are
// the committed tables' settings, words name the whole set, and plain names the run before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "train.h"

namespace {

using mkmodels::TrainSettings;

TrainSettings FromWords(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  return TrainSettings::FromArguments((int)argv.size(), argv.data());
}

TEST(TrainSettings, WithoutAWordTheCommittedTablesAreBuilt) {
  struct Case {
    std::vector<std::string> args;
    int threads, variants, scanVariants;
    bool rivals, pairs, counts, anchored, refineOnly;
    TrainSettings::ScanPushes pushes;
  };
  const TrainSettings::ScanPushes all = TrainSettings::kScanPushesAll, none = TrainSettings::kScanPushesNone;
  const Case cases[] = {
      // The committed set: one scanned render, rivals pairs anchored pullonly.
      {{"."}, 4, 6, 1, true, true, false, true, false, none},
      {{".", "3"}, 3, 6, 1, true, true, false, true, false, none},
      {{".", "4", "6", "2"}, 4, 6, 2, true, true, false, true, false, none},
      // The committed set named word by word is the same.
      {{".", "4", "6", "1", "rivals", "pairs", "anchored", "pullonly"}, 4, 6, 1, true, true, false, true, false, none},
      // plain: the run before the retrains, no scanned render and no word.
      {{".", "4", "plain"}, 4, 6, 0, false, false, false, false, false, all},
      {{".", "plain"}, 4, 6, 0, false, false, false, false, false, all},
      // Words name the whole set, the scanned renders only as counted.
      {{".", "4", "6", "1", "rivals", "pairs"}, 4, 6, 1, true, true, false, false, false, all},
      {{".", "4", "6", "1", "counts", "guarded"}, 4, 6, 1, false, false, true, false, false,
       TrainSettings::kScanPushesGuarded},
      {{".", "4", "6", "1", "rivals", "refineonly"}, 4, 6, 1, true, false, false, false, true, all},
      {{".", "4", "rivals"}, 4, 6, 0, true, false, false, false, false, all},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE(line);
    const TrainSettings s = FromWords(c.args);
    EXPECT_EQ(s.root, ".");
    EXPECT_EQ(s.threads, c.threads);
    EXPECT_EQ(s.variants, c.variants);
    EXPECT_EQ(s.scanVariants, c.scanVariants);
    EXPECT_EQ(s.rivals, c.rivals);
    EXPECT_EQ(s.componentPairs, c.pairs);
    EXPECT_EQ(s.scanKeepsCounts, c.counts);
    EXPECT_EQ(s.scanAnchored, c.anchored);
    EXPECT_EQ(s.scanRefineOnly, c.refineOnly);
    EXPECT_EQ(s.scanPushes, c.pushes);
    // The report names the run by its arguments after the root.
    EXPECT_EQ(s.arguments, line.size() > 2 ? line.substr(3) : "");
  }
}

}  // namespace
