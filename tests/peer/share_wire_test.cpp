// The file share's wire readers and the server's per-connection protocol:
// whole requests and headers whatever the cut, hostile names and sizes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "peer/share_client.h"
#include "peer/share_connection.h"
#include "peer/share_wire.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Checks the share protocol's pure pieces without sockets: request parsing, size parsing, the
// incremental header reader, the listing reader, the local save path and the server's
// per-connection state. kSep and kEnd turn the single separator and end bytes into strings, so
// each case is spelled by concatenation. The header test feeds one wire both byte by byte and
// whole, so a reader that copes with only one cut fails. ShareConnection is fed bytes as the
// server would feed them, and each returned ShareReply action is checked against a real temporary
// folder holding a file, a subfolder and a link.
const std::string kSep(1, kShareSep);
const std::string kEnd(1, kShareEnd);

// Each case is one buffer as received so far: an unfinished request must be kNeedMore rather than
// kBad, and only a finished file request carries a name.
TEST(ShareWire, RequestsAreReadWholeOrRefused) {
  struct Case {
    std::string bytes;
    ShareRequest::Kind kind;
    std::string name;
  } cases[] = {
      {"LST" + kSep, ShareRequest::kList, ""},
      {"LS", ShareRequest::kNeedMore, ""},
      {"FT" + kSep + "song.mp3", ShareRequest::kNeedMore, ""},
      {"FT" + kSep + "song.mp3" + kSep, ShareRequest::kFile, "song.mp3"},
      {"FT" + kSep + ".." + kSep, ShareRequest::kBad, ""},
      {"FT" + kSep + "../../.bashrc" + kSep, ShareRequest::kBad, ""},
      {"FT" + kSep + kSep, ShareRequest::kBad, ""},
      {"FT" + kSep + std::string(300, 'a'), ShareRequest::kBad, ""},
      {"GET / HTTP/1.0", ShareRequest::kBad, ""},
  };
  for (const Case& c : cases) {
    const ShareRequest r = ReadShareRequest(c.bytes);
    EXPECT_EQ(r.kind, c.kind) << c.bytes;
    EXPECT_EQ(r.name, c.name) << c.bytes;
  }
}

TEST(ShareWire, SizesAreDigitsWithoutOverflow) {
  EXPECT_EQ(ParseShareSize("0"), 0u);
  EXPECT_EQ(ParseShareSize("1073741824"), 1073741824u);
  // The last two values lie beyond the 64-bit range (the second is 2^64), so they must fail like
  // signs, spaces and exponents rather than wrap around.
  for (const char* bad : {"", "-1", "+5", " 5", "1e3", "99999999999999999999", "18446744073709551616"})
    EXPECT_FALSE(ParseShareSize(bad)) << bad;
}

// The header is read by the asked name's length, so SEP and END inside the
// name do not cut it; the body after it is handed back, cut byte by byte
// or whole.
TEST(ShareWire, HeaderIsReadByTheNameLengthAcrossAnyCut) {
  // The name holds both SEP and END, so a reader that split on those bytes would end the name
  // early; only reading by the known length gets past them.
  const std::string name = "a" + kSep + kEnd + "b.txt";
  const std::string wire = ShareFileHeader(name, 5) + "hello";
  // A cut of 1 feeds one byte per call; a cut of the whole size feeds everything in one call, so
  // the body then arrives only as the rest handed back by Feed.
  for (std::size_t cut : {std::size_t{1}, wire.size()}) {
    ShareHeaderReader reader(name.size());
    std::string body;
    ShareHeaderReader::Status status = ShareHeaderReader::kNeedMore;
    for (std::size_t i = 0; i < wire.size(); i += cut) {
      std::string_view piece = std::string_view(wire).substr(i, cut);
      // Once the header is done, later pieces are all body and bypass the reader.
      if (status == ShareHeaderReader::kDone) {
        body.append(piece);
        continue;
      }
      // rest receives the part of this piece that lies past the header, which is the start of the
      // body.
      std::string_view rest;
      status = reader.Feed(piece, &rest);
      if (status == ShareHeaderReader::kDone) body.append(rest);
      ASSERT_NE(status, ShareHeaderReader::kBad);
    }
    EXPECT_EQ(status, ShareHeaderReader::kDone);
    EXPECT_EQ(reader.size(), 5u);
    EXPECT_EQ(body, "hello");
  }
}

TEST(ShareWire, BadHeadersAreRefused) {
  for (const std::string& wire : {"x.txt" + kSep + "-1" + kSep + kEnd, "x.txt" + kSep + "1e3" + kSep + kEnd,
                                  "x.txt" + kSep + std::string(40, '9'), "x.txtt" + kSep + "5" + kSep + kEnd,
                                  "x.txt" + kSep + "5" + kSep + "Z", "x.txt" + kSep + kSep + kEnd,
                                  "x.txt" + kSep + std::string(21, '1') + kSep + kEnd}) {
    // Each wire is judged against a five-byte name: an extra name byte, a non-END byte after the
    // size, an empty size and over-long digit runs are all refused.
    ShareHeaderReader reader(5);
    std::string_view rest;
    EXPECT_EQ(reader.Feed(wire, &rest), ShareHeaderReader::kBad) << wire;
  }
}

// A size field is judged byte by byte: more digits than a size can have,
// or any other byte, fail at once rather than waiting for an END that may
// never come.
TEST(ShareWire, HeaderSizesFailAsSoonAsTheyCannotBeASize) {
  ShareHeaderReader reader(5);
  std::string_view rest;
  EXPECT_EQ(reader.Feed("x.txt" + kSep, &rest), ShareHeaderReader::kNeedMore);
  // kMaxSizeDigits nines are still accepted as a size in progress; one digit more is refused at
  // once.
  for (std::size_t i = 0; i < kMaxSizeDigits; ++i) ASSERT_EQ(reader.Feed("9", &rest), ShareHeaderReader::kNeedMore) << i;
  EXPECT_EQ(reader.Feed("9", &rest), ShareHeaderReader::kBad);

  ShareHeaderReader letters(5);
  EXPECT_EQ(letters.Feed("x.txt" + kSep + "12", &rest), ShareHeaderReader::kNeedMore);
  // A space after the digits fails immediately instead of waiting for SEP.
  EXPECT_EQ(letters.Feed(" ", &rest), ShareHeaderReader::kBad);
}

TEST(ShareWire, ListingKeepsUsableNamesWithinItsBounds) {
  ShareListingReader reader;
  // Fed one byte at a time, every Feed succeeds; dot names and names with a slash are dropped,
  // while the unterminated "last" is still kept by Finish.
  const std::string wire = "a.txt\r\n..\r\n.\r\nsub/x\r\n../../.bashrc\r\nlast";
  for (char c : wire) ASSERT_TRUE(reader.Feed(std::string_view(&c, 1)));
  EXPECT_EQ(reader.Finish(), (std::vector<std::string>{"a.txt", "last"}));

  ShareListingReader huge;
  bool ok = true;
  // Feeding stops at the first false; after that Finish returns nothing, not even the names read
  // before.
  for (int i = 0; ok && i < 20000; ++i) ok = huge.Feed("n" + std::to_string(i) + "\r\n");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(huge.Finish().empty());
}

// Slash and backslash paths are cut down to their last part; names leaving no usable base, or
// holding a newline, give an empty path.
TEST(ShareWire, DownloadNamesStayInTheirFolder) {
  TempDir dir;
  const std::string folder = dir.path() + "Downloads";
  struct Case {
    const char* listed;
    const char* saved;  // "" refused
  } cases[] = {{"song.mp3", "song.mp3"}, {"../../.bashrc", ".bashrc"}, {"..\\..\\evil.exe", "evil.exe"},
               {"..", ""},              {".", ""},                   {"dir/", ""},
               {"a\nb", ""}};
  for (const Case& c : cases) {
    const std::string path = DownloadPathFor(folder, c.listed);
    if (*c.saved == '\0') {
      EXPECT_EQ(path, "") << c.listed;
    } else {
      // The expected path joins the cleaned folder and the base name with a slash.
      EXPECT_EQ(path, QDir::cleanPath(QString::fromStdString(folder)).toStdString() + "/" + c.saved) << c.listed;
    }
  }
}

// The server side serves regular files of its folder only, by name
// without regard to case; anything else closes without data.
TEST(ShareConnectionTest, ServesRegularFilesOfTheFolderOnly) {
  TempDir dir;
  const std::string shared = dir.path() + "Shared";
  QDir().mkpath(QString::fromStdString(shared + "/sub"));
  WriteFile(shared + "/Song.mp3", "12345");
  WriteFile(dir.path() + "secret.txt", "no");
  // The link lives inside the shared folder but points outside it, so it must be neither listed
  // nor served.
  QFile::link(QString::fromStdString(dir.path() + "secret.txt"), QString::fromStdString(shared + "/link.txt"));

  ShareConnection list(shared);
  // The request arrives in two pieces; after the first the connection only waits, and the listing
  // omits both sub and link.txt.
  EXPECT_EQ(list.Feed("LS").action, ShareReply::kWait);
  const ShareReply listing = list.Feed("T" + kSep);
  EXPECT_EQ(listing.action, ShareReply::kSendList);
  EXPECT_EQ(listing.bytes, "Song.mp3\r\n");

  ShareConnection file(shared);
  // The name matches regardless of case, while the header carries the stored name Song.mp3 and its
  // five-byte size.
  const ShareReply reply = file.Feed("FT" + kSep + "song.MP3" + kSep);
  ASSERT_EQ(reply.action, ShareReply::kSendFile);
  EXPECT_EQ(reply.bytes, ShareFileHeader("Song.mp3", 5));
  EXPECT_EQ(reply.size, 5u);

  for (const char* name : {"..", "sub", "link.txt", "../secret.txt", "missing"}) {
    ShareConnection c(shared);
    EXPECT_EQ(c.Feed("FT" + kSep + std::string(name) + kSep).action, ShareReply::kClose) << name;
  }
  // Bytes that begin no known request close the connection at once.
  ShareConnection noise(shared);
  EXPECT_EQ(noise.Feed("HELLO").action, ShareReply::kClose);
}

}  // namespace
}  // namespace zorbit
