// The updater's strict answer reader, its signed release note, build
// numbers and the confinement of "/update <file>".
#include <gtest/gtest.h>

#include "answer_reader.h"
#include "devserver/update/update_web.h"
#include "release_note.h"
#include "test_signing_key.h"
#include "update_source.h"

namespace zorbitupdate {
namespace {

// One answer fed to AnswerReader and the verdict expected for it; error is a substring of the
// error text, and the complete cases use "" because find("") matches at position 0 whatever the
// text holds.
struct ReaderCase {
  const char* name;
  std::string answer;
  AnswerState state;
  const char* error;  // a part of the error text
};

// The reader below is built with a body cap of 64, so "hello" (5 bytes) fits, while a declared
// length of 99 is refused as larger than expected. The overflowing length has more digits than a
// 64-bit unsigned integer can hold, so it must fail as unreadable rather than wrap.
const ReaderCase kReaderCases[] = {
    {"sound", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", AnswerState::kComplete, ""},
    {"lower-case length", "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhello", AnswerState::kComplete, ""},
    {"agreeing copies", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nCONTENT-LENGTH: 5\r\n\r\nhello",
     AnswerState::kComplete, ""},
    {"one byte short", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nhello", AnswerState::kFailed, "shorter"},
    {"one byte long", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nhello", AnswerState::kFailed, "longer"},
    {"no length", "HTTP/1.1 200 OK\r\n\r\nhello", AnswerState::kFailed, "no length"},
    {"overflowing length", "HTTP/1.1 200 OK\r\nContent-Length: 184467440737095516160\r\n\r\nhello",
     AnswerState::kFailed, "unreadable"},
    {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello", AnswerState::kFailed, "unreadable"},
    {"disagreeing copies", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello",
     AnswerState::kFailed, "unreadable"},
    {"gzip", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Encoding: gzip\r\n\r\nhello", AnswerState::kFailed,
     "compressed"},
    {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", AnswerState::kFailed,
     "encoded"},
    {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nhello", AnswerState::kFailed,
     "answered \"404 Not Found\""},
    {"bad status line", "HTTP/1.1 20 OK\r\nContent-Length: 5\r\n\r\nhello", AnswerState::kFailed, "status line"},
    {"no head", "hello", AnswerState::kFailed, "without an answer"},
    {"larger than the cap", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nhello", AnswerState::kFailed,
     "larger than expected"},
};

// The verdict and the body do not depend on how the bytes were cut: every
// answer is fed whole, in two pieces cut at every position, and byte by
// byte (a status line split over reads is read whole).
TEST(AnswerReader, JudgesTheWholeAnswerHoweverItIsCut) {
  // Each answer yields size+1 feedings: the whole text, one two-piece split for every cut from 1
  // to size-1, and one piece per byte. For "hello" (5 bytes) that is 1 + 4 + 1 = 6.
  for (const ReaderCase& c : kReaderCases) {
    std::vector<std::vector<std::string>> cuts;
    cuts.push_back({c.answer});
    for (std::size_t at = 1; at < c.answer.size(); ++at) cuts.push_back({c.answer.substr(0, at), c.answer.substr(at)});
    std::vector<std::string> bytes;
    for (char ch : c.answer) bytes.emplace_back(1, ch);
    cuts.push_back(bytes);
    for (const auto& pieces : cuts) {
      std::string body;
      // The sink appends each body piece it is handed and returns true so reading goes on; every
      // feeding gets a new reader and an empty body.
      AnswerReader reader(
          [&](std::string_view b) {
            body.append(b);
            return true;
          },
          64);
      for (const std::string& piece : pieces) reader.Feed(piece);
      // Finish ends the input, so an answer whose body stops early ("one byte short") can only be
      // judged here and not during Feed.
      reader.Finish();
      ASSERT_EQ(reader.state(), c.state) << c.name << " in " << pieces.size() << " pieces: " << reader.error();
      // For complete cases this holds trivially; it only constrains the failing ones.
      EXPECT_NE(reader.error().find(c.error), std::string::npos) << c.name << ": " << reader.error();
      if (c.state == AnswerState::kComplete) {
        EXPECT_EQ(body, "hello") << c.name;
      }
    }
  }
}

// The status line plus one header value of kMaxHead bytes, with no blank line ending the head,
// already exceeds the limit. The failure must show after Feed alone, without Finish.
TEST(AnswerReader, RefusesAnOversizedHeadWithoutKeepingIt) {
  AnswerReader reader([](std::string_view) { return true; }, 64);
  reader.Feed("HTTP/1.1 200 OK\r\nX: " + std::string(AnswerReader::kMaxHead, 'a'));
  EXPECT_EQ(reader.state(), AnswerState::kFailed);
  EXPECT_NE(reader.error().find("oversized"), std::string::npos);
}

// Both helpers decode the test key constants; value() throws if the hex does not decode.
std::string Seed() { return FromHex(zorbit::testing::kTestSigningSeedHex).value(); }
std::string PublicKey() { return FromHex(zorbit::testing::kTestPublicKeyHex).value(); }

// SetRelease publishes build 205 over "new client bytes", 16 bytes long, hence the length checked
// below.
TEST(ReleaseNote, OnlyTheSignedValuesOfTheNamedFileVerify) {
  zorbit::devserver::UpdateWeb web;
  web.SetRelease("205", "new client bytes", Seed());
  EXPECT_EQ(zorbit::devserver::UpdateWeb::PublicKeyOf(Seed()), PublicKey());
  const std::optional<ReleaseNote> note = ReadReleaseNote(web.note());
  ASSERT_TRUE(note);
  EXPECT_EQ(note->build, "205");
  EXPECT_EQ(note->length, 16u);
  // The file name is part of the signed text, so the same note checked as "zorbitupdate" must
  // fail.
  EXPECT_TRUE(VerifySignature(PublicKey(), SignedText("zorbit", *note), note->signature));
  // Another file, build or length; another key.
  EXPECT_FALSE(VerifySignature(PublicKey(), SignedText("zorbitupdate", *note), note->signature));
  ReleaseNote older = *note;
  older.build = "203";
  EXPECT_FALSE(VerifySignature(PublicKey(), SignedText("zorbit", older), older.signature));
  ReleaseNote longer = *note;
  longer.length += 1;
  EXPECT_FALSE(VerifySignature(PublicKey(), SignedText("zorbit", longer), longer.signature));
  std::string other_key = PublicKey();
  // Flips one bit in byte 3 of the key; a key of the wrong length ("short") must be refused as
  // well.
  other_key[3] = static_cast<char>(other_key[3] ^ 0x10);
  EXPECT_FALSE(VerifySignature(other_key, SignedText("zorbit", *note), note->signature));
  EXPECT_FALSE(VerifySignature("short", SignedText("zorbit", *note), note->signature));
}

// The good note uses CRLF line ends while the bad ones use LF, so each bad text differs from an
// acceptable note only in the fault its comment names.
TEST(ReleaseNote, MalformedNotesAreRefused) {
  const std::string sha(64, 'a'), sig(128, 'b');
  const std::string good = "build=205\r\nlength=10\r\nsha256=" + sha + "\r\nsignature=" + sig + "\r\n";
  ASSERT_TRUE(ReadReleaseNote(good));
  for (const std::string& bad : {
           std::string("length=10\nsha256=" + sha + "\nsignature=" + sig),              // no build
           "build=20x\nlength=10\nsha256=" + sha + "\nsignature=" + sig,                // build not a number
           "build=205\nlength=0\nsha256=" + sha + "\nsignature=" + sig,                 // empty executable
           "build=205\nlength=99999999999\nsha256=" + sha + "\nsignature=" + sig,       // over the cap
           "build=205\nlength=10\nsha256=" + sha.substr(1) + "\nsignature=" + sig,      // short hash
           "build=205\nlength=10\nsha256=" + sha + "\nsignature=" + sig.substr(2),      // short signature
           "build=205\nbuild=206\nlength=10\nsha256=" + sha + "\nsignature=" + sig,     // repeated value
           "build=205\nlength=10\nsha256=" + std::string(64, 'g') + "\nsignature=" + sig,  // not hex
           good + std::string(kMaxNoteBytes, '\n'),                                     // too long
       }) {
    // Any one of these faults makes the whole note unreadable, not just the affected value.
    EXPECT_FALSE(ReadReleaseNote(bad)) << bad;
  }
}

// A note without "file" lines is signed over the text it always was, so
// notes published before files could be listed still verify.
TEST(ReleaseNote, ANoteWithoutFilesKeepsItsSignedText) {
  // No files are set, so SignedText must produce exactly the fixed header and four lines below.
  ReleaseNote note;
  note.build = "205";
  note.length = 16;
  note.sha256 = std::string(64, 'a');
  EXPECT_EQ(SignedText("zorbit", note),
            "zorbitupdate release\nfile=zorbit\nbuild=205\nlength=16\nsha256=" + std::string(64, 'a') + "\n");
}

// Two files are listed beside the executable; "[Servers]\r\n" is 11 bytes, hence the length
// expected for config.ini.
TEST(ReleaseNote, ListedFilesAreSignedAndWellFormed) {
  zorbit::devserver::UpdateWeb web;
  web.SetRelease("205", "new client bytes", Seed());
  web.SetListedFile("config.ini", "[Servers]\r\n");
  web.SetListedFile("rtfimages/smileyref.txt", ":) y_01.\r\n");
  const std::optional<ReleaseNote> note = ReadReleaseNote(web.note());
  ASSERT_TRUE(note);
  ASSERT_EQ(note->files.size(), 2u);
  ASSERT_NE(FindListedFile(*note, "rtfimages/smileyref.txt"), nullptr);
  EXPECT_EQ(FindListedFile(*note, "config.ini")->length, 11u);
  EXPECT_EQ(FindListedFile(*note, "notes.txt"), nullptr);
  EXPECT_TRUE(VerifySignature(PublicKey(), SignedText("zorbit", *note), note->signature));
  // A listed file's length, hash or path changed, one left out: the
  // signature no longer holds.
  for (int change = 0; change < 4; ++change) {
    // Each pass forges a fresh copy with exactly one change, keeping the original signature.
    ReleaseNote forged = *note;
    if (change == 0) forged.files[0].length += 1;
    // Replaces the first hash character with 'b' or 'a', whichever differs, so the hash always
    // changes.
    if (change == 1) forged.files[0].sha256[0] = forged.files[0].sha256[0] == 'a' ? 'b' : 'a';
    if (change == 2) forged.files[0].path = "buttons.ini";
    // Drops the last listed file; omitting an entry must break the signature too.
    if (change == 3) forged.files.pop_back();
    EXPECT_FALSE(VerifySignature(PublicKey(), SignedText("zorbit", forged), forged.signature)) << change;
  }

  const std::string sha(64, 'a'), sig(128, 'b');
  const std::string head = "build=205\nlength=10\nsha256=" + sha + "\nsignature=" + sig + "\n";
  // Fields are separated by single blanks and the path may itself hold a blank, as "my notes.txt"
  // shows; two blanks after the length are refused below.
  ASSERT_TRUE(ReadReleaseNote(head + "file=5 " + sha + " my notes.txt\n"));
  for (const std::string& bad : {
           "file=5 " + sha,                                        // no path
           "file=5 " + sha + " ../config.ini",                     // outside the folder
           "file=5 " + sha + " /etc/passwd",                       // absolute
           "file=5 " + sha + " rtfimages\\smileyref.txt",          // not written the one way
           "file=5 " + sha + " zorbit",                            // a program
           "file=5 " + sha + " libx.so",                           // a library
           "file=5 " + sha + " .hidden",                           // hidden
           "file=-5 " + sha + " a.txt",                            // signed length
           "file=99999999999 " + sha + " a.txt",                   // over the cap
           "file=5 " + sha.substr(1) + " a.txt",                   // short hash
           "file=5  " + sha + " a.txt",                            // two blanks
           "file=5 " + sha + " a.txt\nfile=6 " + sha + " a.txt",   // listed twice
       }) {
    // Each bad line is appended to an otherwise valid head, so the file line alone causes the
    // refusal.
    EXPECT_FALSE(ReadReleaseNote(head + bad + "\n")) << bad;
  }
  std::string many;
  // i runs from 0 to kMaxListedFiles inclusive, giving one line more than the limit, each with a
  // distinct name so only the count is at fault.
  for (std::size_t i = 0; i <= kMaxListedFiles; ++i) many += "file=1 " + sha + " f" + std::to_string(i) + "\n";
  EXPECT_FALSE(ReadReleaseNote(head + many));
}

TEST(BuildNumbers, DigitsWithAnOptionalFractionOnly) {
  EXPECT_EQ(BuildNumber("204"), 204.0);
  EXPECT_EQ(BuildNumber("205.5"), 205.5);
  // Only plain digits with an optional fraction having digits on both sides of the point are
  // accepted; signs, blanks, exponents, hex and a trailing letter are refused, as is the ten-digit
  // value.
  for (const char* bad : {"", "2,5", "1e3", " 204", "-1", "205.", ".5", "0x10", "204a", "1234567890"}) {
    EXPECT_FALSE(BuildNumber(bad)) << bad;
  }
}

// ConfinedFileName turns backslashes into forward slashes and refuses climbing, absolute,
// doubled-slash, hidden, drive-prefixed and multi-line names. It also refuses program and library
// names, matching "ZorbitUpdate" regardless of case and ".so.1" with a version suffix.
TEST(UpdateSource, NamedFilesStayInTheProgramFolderAndAreNeverPrograms) {
  EXPECT_EQ(ConfinedFileName("config.ini"), "config.ini");
  EXPECT_EQ(ConfinedFileName("rtfimages\\smileyref.txt"), "rtfimages/smileyref.txt");
  EXPECT_EQ(ConfinedFileName("my notes.txt"), "my notes.txt");
  for (const char* bad : {"", "../config.ini", "/etc/passwd", "a/../../b", "a//b", ".hidden", "c:evil", "zorbit",
                          "ZorbitUpdate", "zorbit.exe", "ymsgv12.dll", "libx.so", "libx.so.1", "a\nb"}) {
    EXPECT_FALSE(ConfinedFileName(bad)) << bad;
  }
  // Blank and '?' are percent-encoded while '/' is kept, so subfolders stay in the request path.
  EXPECT_EQ(EncodePath("rtfimages/my notes?.txt"), "rtfimages/my%20notes%3F.txt");
  // The path is placed as given, already encoded, in an HTTP/1.0 GET line.
  EXPECT_NE(DownloadRequest("/u/x%20y", "127.0.0.1:8080").find("GET /u/x%20y HTTP/1.0\r\n"), std::string::npos);
}

// Section and key names match regardless of case ("[servers]", "updatehost"), and an UpdateHost
// under [Settings] is ignored.
TEST(UpdateSource, ServersSectionOfConfig) {
  const UpdateSource s = ReadUpdateSource(
      "[Settings]\r\nUpdateHost=wrong\r\n[servers]\r\nupdatehost=updates.example\r\nUpdatePort=8181\r\n"
      "UpdatePath=/rel/\r\nUpdateStallSeconds=2\r\n");
  EXPECT_EQ(s.host, "updates.example");
  EXPECT_EQ(s.port, 8181);
  EXPECT_EQ(s.folder, "/rel/");
  EXPECT_EQ(s.stall_seconds, 2);
  // A host with a blank, a port above 65535 and a path without a leading slash each leave that
  // value at its default rather than failing the read.
  const UpdateSource bad = ReadUpdateSource("[Servers]\nUpdateHost=two words\nUpdatePort=70000\nUpdatePath=rel\n");
  EXPECT_EQ(bad.host, UpdateSource{}.host);
  EXPECT_EQ(bad.port, UpdateSource{}.port);
  EXPECT_EQ(bad.folder, UpdateSource{}.folder);
}

}  // namespace
}  // namespace zorbitupdate
