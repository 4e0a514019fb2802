// Profile texts and download files: the body between its markers (an end
// before the start gives nothing), the picture link and summary, cache
// names that stay in their folder, whole downloads renamed into place, and
// pictures whose header states a huge size refused before decoding.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>

#include "support/temp_dir.h"
#include "web/photo_library.h"
#include "web/picture_files.h"
#include "web/profiles.h"

namespace zorbit::web {
namespace {

// The page holds the body's start marker, a picture link on pics.test, an empty Age, and the
// body's end marker "</td>\r\n<td width=\"1%\" valign=top>" followed by trailing text.
const std::string kPage =
    "<html><font face=\"Arial\" size=\"+1\"><b>bob</b></font>"
    "<font>Last Updated: Dec 1, 2026</font>"
    "<a href=\"http://pics.test/photos/bob.jpg\"><img></a> Name: <b>Bob</b> Age: <b></b> "
    "Location: <b>Here</b> Marital Status: <b>Single</b> Occupation: <b>Baker</b></td>\r\n<td width=\"1%\" valign=top>ads";

TEST(ProfilesTest, TheBodyLiesBetweenItsMarkersAndAnEndBeforeTheStartGivesNothing) {
  const std::string body = ProfileBody(kPage);
  EXPECT_EQ(body.rfind("<font face=\"Arial\" size=\"+1\">", 0), 0u);
  // The body stops before the "</td>" of the end marker, so its last nine characters are
  // "Baker</b>".
  EXPECT_EQ(body.substr(body.size() - 9), "Baker</b>");
  // An end marker found before the start marker gives an empty body rather than a negative-length
  // cut.
  EXPECT_EQ(ProfileBody("<td width=\"1%\" valign=top> then <font face=\"Arial\" size=\"+1\">"), "");
  EXPECT_EQ(ProfileBody("no markers"), "");
}

TEST(ProfilesTest, PictureLinkAndSummaryComeFromTheBody) {
  const std::string body = ProfileBody(kPage);
  const std::string prefix = PictureLinkPrefix({"pics.test", 80});
  EXPECT_EQ(PictureLink(body, prefix), "http://pics.test/photos/bob.jpg");
  // A link is taken only when it starts with the prefix built from the picture host, so a
  // different host finds none.
  EXPECT_EQ(PictureLink(body, PictureLinkPrefix({"other.test", 80})), "");
  // The empty Age shows as "No Answer", and the fields come out in a fixed order that differs from
  // the page's order.
  EXPECT_EQ(ProfileSummary(body, prefix),
            "info...Last Updated: Dec 1, 2026 Name: Bob Location: Here Age: No Answer Marrital Status: Single "
            "Occupation: Baker Profile Pic: http://pics.test/photos/bob.jpg");
  // The summary's second form names the picture only.
  EXPECT_EQ(ProfilePictureLine(body, prefix, "bob"), "Profile Picture: http://pics.test/photos/bob.jpg");
  // Without a matching link, the line names the id instead of a picture.
  EXPECT_EQ(ProfilePictureLine(body, PictureLinkPrefix({"other.test", 80}), "bob"), "No Picture Found for bob");
  // The id goes into the request line encoded.
  const std::string request = ProfileRequest("x\r\nHost: evil", {"prof.test", 80}, "Y=v\r\nZ");
  EXPECT_EQ(request.rfind("GET /x%0d%0aHost%3a+evil HTTP/1.1\r\n", 0), 0u);
  // The CR LF inside the cookie is removed, joining "Y=v" and "Z" into one header value.
  EXPECT_NE(request.find("Cookie: Y=vZ\r\n"), std::string::npos);
  EXPECT_EQ(request.find("Accept-Encoding"), std::string::npos);
}

TEST(ProfilesTest, CacheNamesStayInTheirFolder) {
  // The extension comes from the link's last segment, lowercased. In the next case the dot in the
  // folder "a.b" is ignored and the "?x" query is dropped.
  EXPECT_EQ(PictureCachePath("/p", "bob", "http://x/photos/bob.JPG"), "/p/bob.jpg");
  EXPECT_EQ(PictureCachePath("/p", "bob", "http://x/a.b/bob.gif?x"), "/p/bob.gif");
  // Ids that could leave the folder, break the file name, be empty or make a hidden file all give
  // an empty path.
  for (const char* id : {"../x", "..", "a\\b", "a/b", "a\r\nb", "", ".hidden"}) {
    EXPECT_EQ(PictureCachePath("/p", id, "http://x/y.jpg"), "") << id;
  }
  EXPECT_EQ(PictureCachePath("/p", "bob", "http://x/y.exe"), "");
  EXPECT_EQ(PathInFolder("/p", "ok_name.jpg"), "/p/ok_name.jpg");
  WebAddress a;
  ASSERT_TRUE(SplitAddress("http://127.0.0.1:8080/photos/a.jpg", a));
  EXPECT_EQ(a.host, "127.0.0.1");
  EXPECT_EQ(a.port, 8080);
  // The path is kept without its leading slash.
  EXPECT_EQ(a.path, "photos/a.jpg");
  // A port above 65535, a space in the path and a scheme other than http all fail the split.
  EXPECT_FALSE(SplitAddress("http://h:99999/x", a));
  EXPECT_FALSE(SplitAddress("http://h/a b", a));
  EXPECT_FALSE(SplitAddress("ftp://h/x", a));
}

TEST(PictureFilesTest, ADownloadIsRenamedIntoPlaceWhole) {
  testing::TempDir dir;
  const std::string path = dir.File("pic.jpg");
  // The length 8 is passed because the bytes start with a NUL, which would otherwise end the
  // string at once.
  ASSERT_TRUE(StoreDownload(path, std::string("\0\r\nbytes", 8)));
  EXPECT_EQ(testing::ReadFile(path), std::string("\0\r\nbytes", 8));  // exactly, no line ends added
  // The temporary ".$$$" file is gone once the download is renamed into place.
  EXPECT_FALSE(FileExists(path + ".$$$"));
  MarkFailed(dir.File("bad.jpg"));
  EXPECT_TRUE(FileExists(dir.File("bad.jpg.$$$")));
}

TEST(PictureFilesTest, AHugeStatedSizeIsRefusedBeforeDecoding) {
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(small.save(&buffer, "JPEG"));
  std::string jpeg(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // The unaltered 8 x 8 JPEG decodes, so the null results below come from the changed header
  // alone.
  EXPECT_FALSE(DecodeBounded(jpeg).isNull());
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // After the SOF0 marker, bytes 5 and 6 hold the height and bytes 7 and 8 the width, big-endian,
  // so writing 0x75 then 0x30 into each states 30000 rows and 30000 columns.
  jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0x75);
  jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0x30);
  EXPECT_TRUE(DecodeBounded(jpeg).isNull());  // 30000 x 30000 stated
  EXPECT_TRUE(DecodeBounded("not a picture").isNull());
}

TEST(PhotoLibraryTest, AGifBecomesABitmapAndIsKeptWhenItDoesNotConvert) {
  testing::TempDir dir;
  QImage gif(4, 4, QImage::Format_RGB32);
  gif.fill(Qt::blue);
  // If this Qt build cannot write GIF, PNG bytes are saved under the .gif name, so the conversion
  // still has a readable picture.
  ASSERT_TRUE(gif.save(QString::fromStdString(dir.File("ann.gif")), "GIF") ||
              gif.save(QString::fromStdString(dir.File("ann.gif")), "PNG"));
  testing::WriteFile(dir.File("bad.gif"), "GIF89a broken");
  testing::WriteFile(dir.File("cat.jpg"), "x");
  testing::WriteFile(dir.File("notes.txt"), "x");
  const std::vector<std::string> names = PreparePhotoLibrary(dir.path());
  // The GIF that decodes is replaced by a BMP and its .gif file removed; the broken one is listed
  // and kept as it is, and the text file is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"ann.bmp", "bad.gif", "cat.jpg"}));
  EXPECT_FALSE(FileExists(dir.File("ann.gif")));
  EXPECT_TRUE(FileExists(dir.File("bad.gif")));
  // The profile address is the profile host followed by the file name without its extension.
  EXPECT_EQ(LibraryProfileAddress("ann.bmp", {"prof.test", 80}), "http://prof.test/ann");
  // A name reaching outside the library folder is refused, and the file is kept.
  EXPECT_FALSE(DeleteLibraryFile(dir.path(), "../cat.jpg"));
  EXPECT_TRUE(DeleteLibraryFile(dir.path(), "cat.jpg"));
}

}  // namespace
}  // namespace zorbit::web
