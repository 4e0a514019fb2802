// Loading the encryption library: from the folder, written from the
// built-in copy, and the failures that give two empty results.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "protocol/cryptlib/thornfield.h"
#include "protocol/login/encrypt_challenge.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

// The library path is formed by appending kEncryptionLibraryFile to this string.
std::string FolderOf(const testing::TempDir& dir) { return dir.path(); }

TEST(EncryptChallenge, WritesTheBuiltInLibraryAndComputesWhatTheServerChecks) {
  testing::TempDir dir;
  const std::string folder = FolderOf(dir);
  ASSERT_FALSE(BuiltInEncryptionLibrary().empty());
  // The fresh folder holds no library, so the built-in copy is written there and loaded.
  const ChallengeResults got = EncryptChallenge("me", "pw", "CHALLENGE", folder);
  const auto want = cryptlib::ComputeThornfield("me", "pw", "CHALLENGE");
  EXPECT_EQ(got.result1, want.result1);
  EXPECT_EQ(got.result2, want.result2);
  // result1 is 64 lower-case hex characters.
  EXPECT_EQ(got.result1.size(), 64u);
  EXPECT_EQ(got.result1.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The file now sits in the folder.
  std::string bytes;
  // 64u << 20 caps the read at 64 MiB.
  ASSERT_TRUE(ReadFileBounded(folder + kEncryptionLibraryFile, 64u << 20, bytes));
  EXPECT_EQ(bytes, BuiltInEncryptionLibrary());
  // The password itself is not in either result, and a different
  // challenge gives different results.
  EXPECT_EQ(got.result1.find("pw"), std::string::npos);
  EXPECT_NE(EncryptChallenge("me", "pw", "OTHER", folder).result1, got.result1);
}

TEST(EncryptChallenge, AFileThatIsNotALibraryIsReplacedByTheBuiltInCopy) {
  testing::TempDir dir;
  const std::string folder = FolderOf(dir);
  // A file that does not load as a library is overwritten, after which the results match the
  // reference.
  ASSERT_TRUE(WriteFileAtomic(folder + kEncryptionLibraryFile, "this is not a library"));
  const ChallengeResults got = EncryptChallenge("me", "pw", "abc", folder);
  EXPECT_EQ(got.result1, cryptlib::ComputeThornfield("me", "pw", "abc").result1);
}

TEST(EncryptChallenge, ALibraryWithoutTheExportGivesEmptyResults) {
  testing::TempDir dir;
  const std::string folder = FolderOf(dir);
  std::string bytes;
  // This built library lacks the expected export, so loading it leaves both results empty.
  ASSERT_TRUE(ReadFileBounded(testing::BuildPath("ZORBIT_NOEXPORT_LIB"), 64u << 20, bytes));
  ASSERT_TRUE(WriteFileAtomic(folder + kEncryptionLibraryFile, bytes));
  const ChallengeResults got = EncryptChallenge("me", "pw", "abc", folder);
  EXPECT_EQ(got.result1, "");
  EXPECT_EQ(got.result2, "");
}

TEST(EncryptChallenge, AFolderThatCannotBeWrittenGivesEmptyResults) {
  // A folder that does not exist cannot take the built-in copy, so both results are empty and
  // loading fails.
  const ChallengeResults got = EncryptChallenge("me", "pw", "abc", "/nonexistent-zorbit-folder/");
  EXPECT_EQ(got.result1, "");
  EXPECT_EQ(got.result2, "");
  EXPECT_FALSE(LoadEncryptionLibrary("/nonexistent-zorbit-folder/"));
}

}  // namespace
}  // namespace zorbit
