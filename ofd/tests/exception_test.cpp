// The exception family: bare messages from what(), class prefixes from GetMessage().
#include <gtest/gtest.h>

#include "libofd/exception.h"

using namespace libofd;

namespace {

// Throws an E and returns its prefixed text, checking on the way that what() gives the bare
// message. An E not derived from Exception would pass the handler by and fail the calling test.
template <typename E>
std::string PrefixedMessage(const char* message) {
  try {
    // The handler takes a reference: catching by value would slice the object down to Exception
    // and lose the prefix of E.
    throw E(message);
  } catch (Exception& e) {  // caught as the root: GetMessage is a virtual call
    EXPECT_STREQ(message, e.what());
    return e.GetMessage();
  }
}

// The expected strings are compared whole, so they also fix the spacing: some prefixes end in a
// colon and a space, others in the colon alone. Classes that add no prefix give back just "m".
TEST(Exceptions, EachClassPutsItsPrefixBeforeTheMessage) {
  EXPECT_EQ("m", PrefixedMessage<Exception>("m"));
  EXPECT_EQ("m", PrefixedMessage<GeneralException>("m"));
  EXPECT_EQ("m", PrefixedMessage<ParsingException>("m"));
  EXPECT_EQ("OFD Parsing File Exception: m", PrefixedMessage<ParsingFileException>("m"));
  EXPECT_EQ("OFD Parsing Format Exception: m", PrefixedMessage<ParsingFormatException>("m"));
  EXPECT_EQ("OFD Parsing ID Exception: m", PrefixedMessage<ParsingIDException>("m"));
  EXPECT_EQ("m", PrefixedMessage<WritingException>("m"));
  EXPECT_EQ("OFD Writing File Exception: m", PrefixedMessage<WritingFileException>("m"));
  EXPECT_EQ("OFD Writing Format Exception: m", PrefixedMessage<WritingFormatException>("m"));
  EXPECT_EQ("m", PrefixedMessage<EditingException>("m"));
  EXPECT_EQ("OFD Editing Exception with Invalid ID:m", PrefixedMessage<InvalidIDException>("m"));
  EXPECT_EQ("OFD Editing Exception with Invalid Value:m", PrefixedMessage<InvalidValueException>("m"));
  EXPECT_EQ("OFD Editing Exception with Illegal Access: Try To Access Uninitialized Value: m",
            PrefixedMessage<IllegalAccessException>("m"));
}

// The message has a colon and space of its own, but none is put between the prefix and the
// message.
TEST(Exceptions, DuplicateIdMessageFollowsThePrefixDirectly) {
  InvalidIDException e(std::string("试图注册重复的ID: ") + "7");
  EXPECT_STREQ("试图注册重复的ID: 7", e.what());
  EXPECT_EQ("OFD Editing Exception with Invalid ID:试图注册重复的ID: 7", e.GetMessage());
}

// The handlers name a base class, as a caller's would, so the prefix has to come from the thrown
// type.
TEST(Exceptions, SubclassCaughtAsItsBaseKeepsItsPrefix) {
  try {
    throw WritingFileException("disk");
  } catch (WritingException& e) {
    EXPECT_EQ("OFD Writing File Exception: disk", e.GetMessage());
    EXPECT_STREQ("disk", e.what());
  }
  try {
    // Catching it as std::exception shows that callers who know nothing of this library's types
    // still get the message from what().
    throw WritingException("full");
  } catch (const std::exception& e) {
    EXPECT_STREQ("full", e.what());
  }
}

}  // namespace
