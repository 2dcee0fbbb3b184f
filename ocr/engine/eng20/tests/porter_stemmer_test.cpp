// The Porter stemmer: the published worked examples, and agreement with Debian's stemwords (Snowball's
// form of the original algorithm) over an English word list, every disagreement traced to one of the
// two changes of the reference form in step 2.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <string>

#include "page_render.h"
#include "word_list.h"

namespace {

// Checks the engine's stemmer in two ways: against a fixed table of words with known stems, and
// against the stemwords program over a whole word list. For the second, the words go through a
// temporary file to stemwords, both stems of each word are compared by position, and the words on
// which they differ must be exactly those of a table that also names the cause. Both checks reach
// the stemmer through one helper, while a smaller test calls its reentrant form directly.
std::string Stem(const std::string& word) {
  // A stem is at most as long as its word, since the rules that add an e do so only after taking
  // off a longer ending; the extra byte holds the closing zero.
  std::vector<char> out(word.size() + 1);
  int len = -1;
  // The length comes back twice, as the result and through the pointer, and the two must agree.
  int result = Engword_Stem(word.data(), (int)word.size(), out.data(), &len);
  EXPECT_EQ(result, len);
  EXPECT_EQ(0, out[len]);
  return std::string(out.data(), (size_t)len);
}

// Each word runs through all the steps, so the expected value is the final stem and not the result
// of the step it is listed under. For example, "oscillators" loses its s, becomes "oscillate" in
// step 2 and "oscill" in step 4, and ends as "oscil" when step 5 drops one l.
TEST(Eng20Stemmer, PublishedExamples) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      // step 1a, 1b, 1c
      {"caresses", "caress"}, {"ponies", "poni"}, {"ties", "ti"}, {"caress", "caress"}, {"cats", "cat"},
      {"feed", "feed"}, {"agreed", "agre"}, {"plastered", "plaster"}, {"bled", "bled"}, {"motoring", "motor"},
      {"sing", "sing"}, {"conflated", "conflat"}, {"troubled", "troubl"}, {"sized", "size"}, {"hopping", "hop"},
      {"tanned", "tan"}, {"falling", "fall"}, {"hissing", "hiss"}, {"fizzed", "fizz"}, {"failing", "fail"},
      {"filing", "file"}, {"happy", "happi"}, {"sky", "sky"},
      // step 2
      {"relational", "relat"}, {"conditional", "condit"}, {"rational", "ration"}, {"valenci", "valenc"},
      {"hesitanci", "hesit"}, {"digitizer", "digit"}, {"conformabli", "conform"}, {"radicalli", "radic"},
      {"differentli", "differ"}, {"vileli", "vile"}, {"analogousli", "analog"}, {"vietnamization", "vietnam"},
      {"predication", "predic"}, {"operator", "oper"}, {"feudalism", "feudal"}, {"decisiveness", "decis"},
      {"hopefulness", "hope"}, {"callousness", "callous"}, {"formaliti", "formal"}, {"sensitiviti", "sensit"},
      {"sensibiliti", "sensibl"},
      // step 3
      {"triplicate", "triplic"}, {"formative", "form"}, {"formalize", "formal"}, {"electriciti", "electr"},
      {"electrical", "electr"}, {"hopeful", "hope"}, {"goodness", "good"},
      // step 4
      {"revival", "reviv"}, {"allowance", "allow"}, {"inference", "infer"}, {"airliner", "airlin"},
      {"gyroscopic", "gyroscop"}, {"adjustable", "adjust"}, {"defensible", "defens"}, {"irritant", "irrit"},
      {"replacement", "replac"}, {"adjustment", "adjust"}, {"dependent", "depend"}, {"adoption", "adopt"},
      {"homologou", "homolog"}, {"communism", "commun"}, {"activate", "activ"}, {"angulariti", "angular"},
      {"homologous", "homolog"}, {"effective", "effect"}, {"bowdlerize", "bowdler"},
      // step 5
      {"probate", "probat"}, {"rate", "rate"}, {"cease", "ceas"}, {"controll", "control"}, {"roll", "roll"},
      // whole words
      {"generalizations", "gener"}, {"oscillators", "oscil"},
      // the two changes of the reference form
      {"sensibli", "sensibl"}, {"archaeologi", "archaeolog"},
      // one and two letters are left as they are, three are stemmed
      {"s", "s"}, {"is", "is"}, {"es", "es"}, {"ies", "i"}, {"ion", "ion"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports every word that fails, each by
  // name.
  for (const auto& c : cases) EXPECT_EQ(c.second, Stem(c.first)) << c.first;
}

// Both words go through the same record, so anything left over from the first would show in the
// second. The last argument and the result of stem are indexes of the last letter, not lengths.
TEST(Eng20Stemmer, ReentrantRecord) {
  stemmer* z = create_stemmer();
  ASSERT_NE(nullptr, z);
  char word[] = "motoring";
  // The g of "motoring" has index 7; once "ing" is gone the last letter is the r at index 4.
  EXPECT_EQ(4, stem(z, word, 7));  // "motor", end index 4
  char shortWord[] = "as";
  // A two-letter word must come back whole; if the final s were taken off as a plural, the result
  // would be 0.
  EXPECT_EQ(1, stem(z, shortWord, 1));
  free_stemmer(z);
  // Unlike the C library's strlen, for which a null pointer is undefined, Strlen must give 0 for
  // it.
  EXPECT_EQ(0, Strlen(nullptr));
  EXPECT_EQ(3, Strlen("abc"));
}

// Keeps the comparison to words of the letters a to z, so possessives with an apostrophe,
// capitalised names and accented words of the list are left out.
bool PlainWord(const std::string& w) {
  // The loop below would let an empty line through, as it has no letter to object to.
  if (w.size() < 1) return false;
  for (char c : w)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// Why a word parts the two stemmers.
enum Departure {
  // How much is lost depends on what stands before the ending: "fallibly" becomes "fallible" and
  // loses only its e, giving "fallibl", while in "infallibly" the longer stem lets step 4 take
  // "ible" and step 5 one l, giving "infal".
  kBli,         // step 2 of the reference form rewrites "bli" to "ble" (the original: only "abli" to "able")
  // The rule needs a vowel followed by a consonant before "logi": "microbiology" has one and is in
  // the table, while in "biology" only "bio" stands there, so both stemmers keep "biologi" and the
  // word is not listed.
  kLogi,        // step 2 of the reference form rewrites "logi" to "log" (not in the original)
  // Stemwords takes the s off "as" and turns "ay" into "ai".
  kShort,       // the reference form leaves words of one or two letters as they are
  // From "grokked" both reach "grokk"; the reference form undoes any double consonant but ll, ss
  // and zz and gives "grok", while stemwords keeps the kk.
  kPeerDouble,  // stemwords undoes only the doubles bb dd ff gg mm nn pp rr tt at the end of step 1b
};

// Holds both stems in full, not just their endings. The pointers refer to string literals, which
// last as long as the program.
struct Disagreement {
  const char* ours;
  const char* peer;
  Departure why;
};

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: for a tail longer than s the unsigned difference would wrap
  // round, and compare would throw for a start past the end.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks that the departure named for a word is what parts the two stems.
bool Explains(const std::string& word, const Disagreement& d) {
  // Copies into strings, so that the comparisons below work on the letters and not on pointers.
  std::string ours = d.ours, peer = d.peer;
  switch (d.why) {
    // With "audibly" the peer stem "audibli" keeps the ending that our "audibl" has lost.
    case kBli: return EndsWith(peer, "bli") && !EndsWith(ours, "bli") && word.find("bl") != std::string::npos;
    case kLogi: return EndsWith(peer, "logi") && EndsWith(ours, "log");
    // Looks at our side only: the word must be short and unchanged, whatever stemwords made of it.
    case kShort: return word.size() <= 2 && ours == word;
    case kPeerDouble: {
      // The size test also keeps an empty stem, which stemwords gives for "s", away from the
      // indexing.
      if (peer.size() < 2 || peer[peer.size() - 1] != peer[peer.size() - 2]) return false;
      // The letters listed are the nine doubles stemwords undoes and l, s and z, which both
      // stemmers keep doubled in step 1b. Any other double, such as the vv of "revv", must be the
      // only difference: "revv" without its last letter is our "rev".
      return std::string("bdfgmnprtlsz").find(peer.back()) == std::string::npos && ours == peer.substr(0, peer.size() - 1);
    }
  }
  return false;
}

// Every word of the list on which the two stemmers part: our stem, stemwords' stem, and why.
const std::map<std::string, Disagreement>& ExpectedDisagreements() {
  // Built on the first call and shared by the later ones. The order of the entries does not
  // matter, but a word entered twice keeps only one of its entries, without any message.
  static const std::map<std::string, Disagreement> table = {
      {"accessibly", {"access", "accessibli", kBli}},
      {"analogies", {"analog", "analogi", kLogi}},
      {"analogy", {"analog", "analogi", kLogi}},
      {"anesthesiology", {"anesthesiolog", "anesthesiologi", kLogi}},
      {"anthologies", {"antholog", "anthologi", kLogi}},
      {"anthology", {"antholog", "anthologi", kLogi}},
      {"anthropology", {"anthropolog", "anthropologi", kLogi}},
      {"apologies", {"apolog", "apologi", kLogi}},
      {"apology", {"apolog", "apologi", kLogi}},
      {"archaeology", {"archaeolog", "archaeologi", kLogi}},
      {"archeology", {"archeolog", "archeologi", kLogi}},
      {"as", {"as", "a", kShort}},
      {"assemblies", {"assembl", "assembli", kBli}},
      {"assembly", {"assembl", "assembli", kBli}},
      {"astrology", {"astrolog", "astrologi", kLogi}},
      {"audibly", {"audibl", "audibli", kBli}},
      {"ay", {"ay", "ai", kShort}},
      {"bacteriology", {"bacteriolog", "bacteriologi", kLogi}},
      {"biotechnology", {"biotechnolog", "biotechnologi", kLogi}},
      {"bubbly", {"bubbl", "bubbli", kBli}},
      {"cardiology", {"cardiolog", "cardiologi", kLogi}},
      {"chronologies", {"chronolog", "chronologi", kLogi}},
      {"chronology", {"chronolog", "chronologi", kLogi}},
      {"compatibly", {"compat", "compatibli", kBli}},
      {"contemptibly", {"contempt", "contemptibli", kBli}},
      {"cosmetology", {"cosmetolog", "cosmetologi", kLogi}},
      {"cosmologies", {"cosmolog", "cosmologi", kLogi}},
      {"cosmology", {"cosmolog", "cosmologi", kLogi}},
      {"credibly", {"credibl", "credibli", kBli}},
      {"criminology", {"criminolog", "criminologi", kLogi}},
      {"crumbly", {"crumbl", "crumbli", kBli}},
      {"cs", {"cs", "c", kShort}},
      {"cytology", {"cytolog", "cytologi", kLogi}},
      {"dermatology", {"dermatolog", "dermatologi", kLogi}},
      {"doxologies", {"doxolog", "doxologi", kLogi}},
      {"doxology", {"doxolog", "doxologi", kLogi}},
      {"dumbly", {"dumbl", "dumbli", kBli}},
      {"ecology", {"ecolog", "ecologi", kLogi}},
      {"embryology", {"embryolog", "embryologi", kLogi}},
      {"entomology", {"entomolog", "entomologi", kLogi}},
      {"epidemiology", {"epidemiolog", "epidemiologi", kLogi}},
      {"epistemology", {"epistemolog", "epistemologi", kLogi}},
      {"es", {"es", "e", kShort}},
      {"eschatology", {"eschatolog", "eschatologi", kLogi}},
      {"ethnology", {"ethnolog", "ethnologi", kLogi}},
      {"etiologies", {"etiolog", "etiologi", kLogi}},
      {"etiology", {"etiolog", "etiologi", kLogi}},
      {"etymologies", {"etymolog", "etymologi", kLogi}},
      {"etymology", {"etymolog", "etymologi", kLogi}},
      {"fallibly", {"fallibl", "fallibli", kBli}},
      {"feasibly", {"feasibl", "feasibli", kBli}},
      {"flexibly", {"flexibl", "flexibli", kBli}},
      {"forcibly", {"forcibl", "forcibli", kBli}},
      {"genealogies", {"genealog", "genealogi", kLogi}},
      {"genealogy", {"genealog", "genealogi", kLogi}},
      {"gerontology", {"gerontolog", "gerontologi", kLogi}},
      {"graphology", {"grapholog", "graphologi", kLogi}},
      {"grokked", {"grok", "grokk", kPeerDouble}},
      {"grokking", {"grok", "grokk", kPeerDouble}},
      {"gs", {"gs", "g", kShort}},
      {"gynecology", {"gynecolog", "gynecologi", kLogi}},
      {"hematology", {"hematolog", "hematologi", kLogi}},
      {"horology", {"horolog", "horologi", kLogi}},
      {"horribly", {"horribl", "horribli", kBli}},
      {"humbly", {"humbl", "humbli", kBli}},
      {"hydrology", {"hydrolog", "hydrologi", kLogi}},
      {"ideologies", {"ideolog", "ideologi", kLogi}},
      {"ideology", {"ideolog", "ideologi", kLogi}},
      {"ignobly", {"ignobl", "ignobli", kBli}},
      {"illegibly", {"illeg", "illegibli", kBli}},
      {"immunology", {"immunolog", "immunologi", kLogi}},
      {"imperceptibly", {"impercept", "imperceptibli", kBli}},
      {"implausibly", {"implaus", "implausibli", kBli}},
      {"impossibly", {"imposs", "impossibli", kBli}},
      {"inaudibly", {"inaud", "inaudibli", kBli}},
      {"incompatibly", {"incompat", "incompatibli", kBli}},
      {"incomprehensibly", {"incomprehens", "incomprehensibli", kBli}},
      {"incontrovertibly", {"incontrovert", "incontrovertibli", kBli}},
      {"incorrigibly", {"incorrig", "incorrigibli", kBli}},
      {"incredibly", {"incred", "incredibli", kBli}},
      {"indefensibly", {"indefens", "indefensibli", kBli}},
      {"indelibly", {"indel", "indelibli", kBli}},
      {"indestructibly", {"indestruct", "indestructibli", kBli}},
      {"indivisibly", {"indivis", "indivisibli", kBli}},
      {"inexhaustibly", {"inexhaust", "inexhaustibli", kBli}},
      {"infallibly", {"infal", "infallibli", kBli}},
      {"inflexibly", {"inflex", "inflexibli", kBli}},
      {"insensibly", {"insens", "insensibli", kBli}},
      {"intangibly", {"intang", "intangibli", kBli}},
      {"intelligibly", {"intellig", "intelligibli", kBli}},
      {"invincibly", {"invinc", "invincibli", kBli}},
      {"invisibly", {"invis", "invisibli", kBli}},
      {"irresistibly", {"irresist", "irresistibli", kBli}},
      {"irresponsibly", {"irrespons", "irresponsibli", kBli}},
      {"irreversibly", {"irrevers", "irreversibli", kBli}},
      {"is", {"is", "i", kShort}},
      {"ks", {"ks", "k", kShort}},
      {"legibly", {"legibl", "legibli", kBli}},
      {"ls", {"ls", "l", kShort}},
      {"macrologies", {"macrolog", "macrologi", kLogi}},
      {"macrology", {"macrolog", "macrologi", kLogi}},
      {"meteorology", {"meteorolog", "meteorologi", kLogi}},
      {"methodologies", {"methodolog", "methodologi", kLogi}},
      {"methodology", {"methodolog", "methodologi", kLogi}},
      {"microbiology", {"microbiolog", "microbiologi", kLogi}},
      {"mineralogy", {"mineralog", "mineralogi", kLogi}},
      {"morphology", {"morpholog", "morphologi", kLogi}},
      {"ms", {"ms", "m", kShort}},
      {"musicology", {"musicolog", "musicologi", kLogi}},
      {"mythologies", {"mytholog", "mythologi", kLogi}},
      {"mythology", {"mytholog", "mythologi", kLogi}},
      {"nanotechnologies", {"nanotechnolog", "nanotechnologi", kLogi}},
      {"nanotechnology", {"nanotechnolog", "nanotechnologi", kLogi}},
      {"negligibly", {"neglig", "negligibli", kBli}},
      {"neurology", {"neurolog", "neurologi", kLogi}},
      {"nimbly", {"nimbl", "nimbli", kBli}},
      {"numbly", {"numbl", "numbli", kBli}},
      {"numerology", {"numerolog", "numerologi", kLogi}},
      {"oncology", {"oncolog", "oncologi", kLogi}},
      {"ophthalmology", {"ophthalmolog", "ophthalmologi", kLogi}},
      {"ornithology", {"ornitholog", "ornithologi", kLogi}},
      {"ostensibly", {"ostens", "ostensibli", kBli}},
      {"paleontology", {"paleontolog", "paleontologi", kLogi}},
      {"parapsychology", {"parapsycholog", "parapsychologi", kLogi}},
      {"pathology", {"patholog", "pathologi", kLogi}},
      {"pebbly", {"pebbl", "pebbli", kBli}},
      {"penology", {"penolog", "penologi", kLogi}},
      {"perceptibly", {"percept", "perceptibli", kBli}},
      {"permissibly", {"permiss", "permissibli", kBli}},
      {"pharmacology", {"pharmacolog", "pharmacologi", kLogi}},
      {"philology", {"philolog", "philologi", kLogi}},
      {"phonology", {"phonolog", "phonologi", kLogi}},
      {"phraseology", {"phraseolog", "phraseologi", kLogi}},
      {"phrenology", {"phrenolog", "phrenologi", kLogi}},
      {"physiology", {"physiolog", "physiologi", kLogi}},
      {"plausibly", {"plausibl", "plausibli", kBli}},
      {"possibly", {"possibl", "possibli", kBli}},
      {"psychologies", {"psycholog", "psychologi", kLogi}},
      {"psychology", {"psycholog", "psychologi", kLogi}},
      {"radiology", {"radiolog", "radiologi", kLogi}},
      {"reprehensibly", {"reprehens", "reprehensibli", kBli}},
      {"responsibly", {"respons", "responsibli", kBli}},
      {"revved", {"rev", "revv", kPeerDouble}},
      {"revving", {"rev", "revv", kPeerDouble}},
      {"rs", {"rs", "r", kShort}},
      {"s", {"s", "", kShort}},
      {"seismology", {"seismolog", "seismologi", kLogi}},
      {"sensibly", {"sensibl", "sensibli", kBli}},
      {"sociology", {"sociolog", "sociologi", kLogi}},
      {"specced", {"spec", "specc", kPeerDouble}},
      {"speccing", {"spec", "specc", kPeerDouble}},
      {"stubbly", {"stubbl", "stubbli", kBli}},
      {"superbly", {"superbl", "superbli", kBli}},
      {"tangibly", {"tangibl", "tangibli", kBli}},
      {"tautologies", {"tautolog", "tautologi", kLogi}},
      {"tautology", {"tautolog", "tautologi", kLogi}},
      {"technologies", {"technolog", "technologi", kLogi}},
      {"technology", {"technolog", "technologi", kLogi}},
      {"terminologies", {"terminolog", "terminologi", kLogi}},
      {"terminology", {"terminolog", "terminologi", kLogi}},
      {"terribly", {"terribl", "terribli", kBli}},
      {"topology", {"topolog", "topologi", kLogi}},
      {"toxicology", {"toxicolog", "toxicologi", kLogi}},
      {"trekked", {"trek", "trekk", kPeerDouble}},
      {"trekking", {"trek", "trekk", kPeerDouble}},
      {"ts", {"ts", "t", kShort}},
      {"unintelligibly", {"unintellig", "unintelligibli", kBli}},
      {"urology", {"urolog", "urologi", kLogi}},
      {"us", {"us", "u", kShort}},
      {"virology", {"virolog", "virologi", kLogi}},
      {"visibly", {"visibl", "visibli", kBli}},
      {"volubly", {"volubl", "volubli", kBli}},
      {"vs", {"vs", "v", kShort}},
      {"wobbly", {"wobbl", "wobbli", kBli}},
      {"yakked", {"yak", "yakk", kPeerDouble}},
      {"yakking", {"yak", "yakk", kPeerDouble}},
      {"yukked", {"yuk", "yukk", kPeerDouble}},
      {"yukking", {"yuk", "yukk", kPeerDouble}},
  };
  return table;
}

// The two-way check at the end ties the table to the stemmer, to stemwords and to the word list
// alike: a change in any of them that adds, removes or alters a disagreement fails here, and the
// table has to follow.
TEST(Eng20Stemmer, AgreesWithStemwordsOverWordList) {
  const char* list = "/usr/share/dict/american-english";
  std::ifstream in(list);
  ASSERT_TRUE(in.good()) << list << " (Debian package wamerican)";
  std::vector<std::string> words;
  for (std::string w; std::getline(in, w);)
    if (PlainWord(w)) words.push_back(w);
  // Without a lower limit, a cut-off or nearly empty list would leave hardly anything to compare.
  ASSERT_GT(words.size(), 50000u);
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  {
    // The inner block closes the file, and so writes out its buffer, before stemwords opens it.
    std::ofstream out(dir + "/words.txt");
    for (const std::string& w : words) out << w << '\n';
  }
  // The name porter selects Snowball's form of the original algorithm; its "english" stemmer is a
  // later one with other rules. Stemwords writes one stem per input line in the same order, which
  // lets the loop below pair the two by position.
  std::string cmd = "stemwords -l porter -i '" + dir + "/words.txt' -o '" + dir + "/stems.txt'";
  ASSERT_EQ(0, system(cmd.c_str())) << "stemwords (Debian package libstemmer-tools)";
  std::ifstream stems(dir + "/stems.txt");
  // Maps each word that differs to both stems in one string, so that a single comparison covers
  // the two.
  std::map<std::string, std::string> found;
  size_t i = 0;
  // An empty stem, as for "s", still takes up a line, which getline delivers as an empty string,
  // so the index stays in step with the words.
  for (std::string s; std::getline(stems, s); ++i) {
    // Stops before words is read past its end if stemwords wrote more lines than it was given.
    ASSERT_LT(i, words.size());
    std::string ours = Stem(words[i]);
    if (ours != s) found[words[i]] = ours + " / " + s;
  }
  RemoveTree(dir);
  // The opposite case: with fewer stems than words the loop would simply end early, and the rest
  // of the list would go uncompared.
  EXPECT_EQ(words.size(), i);
  for (const auto& f : found) {
    // First direction: a word on which the stemmers differ must be in the table, and with the same
    // two stems. A word that is not there is reported and the loop goes on, so one run lists all
    // the new ones.
    auto e = ExpectedDisagreements().find(f.first);
    if (e == ExpectedDisagreements().end()) {
      ADD_FAILURE() << "unexpected: " << f.first << " -> " << f.second;
      continue;
    }
    EXPECT_EQ(std::string(e->second.ours) + " / " + e->second.peer, f.second) << f.first;
  }
  // Second direction: an entry on which the stemmers now agree, or whose word is no longer in the
  // list, fails as well, so the table cannot gather stale entries.
  for (const auto& e : ExpectedDisagreements()) {
    EXPECT_TRUE(found.count(e.first)) << "expected a disagreement on " << e.first;
    // Tests the table itself: an entry with the right stems but the wrong cause fails only here.
    EXPECT_TRUE(Explains(e.first, e.second)) << e.first << " is not explained by its departure";
  }
}

}  // namespace
