// The exception family of libofd: what every model setter, the writer and the packer throw.
#ifndef LIBOFD_EXCEPTION_H
#define LIBOFD_EXCEPTION_H

#include <exception>
#include <string>

namespace libofd {

// what() always gives the bare message; GetMessage() puts the class's prefix (if any) in front,
// so a handler of the root class can print a line that still tells the kind of failure.
class Exception : public std::exception {
 public:
  explicit Exception(std::string&& message) : m_message(std::move(message)) {}
  ~Exception() override = default;
  const char* what() const noexcept override { return m_message.c_str(); }
  virtual std::string GetMessage() { return m_message; }

 private:
  std::string m_message;
};

// A class that only passes the message on: what() and GetMessage() as the root.
#define LIBOFD_PLAIN_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                                \
   public:                                                                  \
    explicit Name(std::string&& message) : Base(std::move(message)) {}      \
    ~Name() override = default;                                             \
    const char* what() const noexcept override { return Base::what(); }     \
    std::string GetMessage() override { return Base::GetMessage(); }        \
  };

// A class whose GetMessage() carries a prefix; what() stays the base's.
#define LIBOFD_PREFIXED_EXCEPTION(Name, Base, Prefix)                       \
  class Name : public Base {                                                \
   public:                                                                  \
    explicit Name(std::string&& message) : Base(std::move(message)) {}      \
    ~Name() override = default;                                             \
    std::string GetMessage() override { return Prefix + Base::GetMessage(); } \
  };

LIBOFD_PLAIN_EXCEPTION(GeneralException, Exception)
LIBOFD_PLAIN_EXCEPTION(ParsingException, Exception)
LIBOFD_PREFIXED_EXCEPTION(ParsingFileException, ParsingException, "OFD Parsing File Exception: ")
LIBOFD_PREFIXED_EXCEPTION(ParsingFormatException, ParsingException, "OFD Parsing Format Exception: ")
LIBOFD_PREFIXED_EXCEPTION(ParsingIDException, ParsingException, "OFD Parsing ID Exception: ")
LIBOFD_PLAIN_EXCEPTION(WritingException, Exception)
LIBOFD_PREFIXED_EXCEPTION(WritingFileException, WritingException, "OFD Writing File Exception: ")
LIBOFD_PREFIXED_EXCEPTION(WritingFormatException, WritingException, "OFD Writing Format Exception: ")
LIBOFD_PLAIN_EXCEPTION(EditingException, Exception)
LIBOFD_PREFIXED_EXCEPTION(InvalidIDException, EditingException, "OFD Editing Exception with Invalid ID:")
LIBOFD_PREFIXED_EXCEPTION(InvalidValueException, EditingException, "OFD Editing Exception with Invalid Value:")
LIBOFD_PREFIXED_EXCEPTION(IllegalAccessException, EditingException,
                          "OFD Editing Exception with Illegal Access: Try To Access Uninitialized Value: ")

#undef LIBOFD_PLAIN_EXCEPTION
#undef LIBOFD_PREFIXED_EXCEPTION

}  // namespace libofd

#endif
