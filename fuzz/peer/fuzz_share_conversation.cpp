// Plays a whole file-share conversation from arbitrary bytes against a
// real shared folder (files, an empty file, a subfolder and a link):
// the requester's bytes reach the server's connection in chunks, and the
// server's answer (the listing, or the header and the file) reaches the
// client's readers in chunks of another size; then a hostile server's raw
// bytes reach fresh client readers. Checks: the connection decides within
// its bound and says nothing after its answer, it serves only regular
// files of the folder under their listed names with their real sizes, the
// client reads back exactly the listing and the file the server sent, and
// whatever a hostile server sends, the client keeps only shareable names
// that save inside the downloads folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "peer/share_connection.h"
#include "peer/share_folder.h"
#include "peer/share_wire.h"
#include "platform/file_case.h"
#include "support/fuzz_check.h"

namespace {
using namespace zorbit;
namespace fs = std::filesystem;

struct SharedFolder {
  std::string path;
  std::map<std::string, std::string> files;  // name -> contents
  std::vector<std::string> listed;
};

const SharedFolder& Folder() {
  static const SharedFolder folder = [] {
    SharedFolder f;
    f.path = (fs::temp_directory_path() / ("zorbit_fuzz_share_" + std::to_string(::getpid()))).string();
    fs::remove_all(f.path);
    fs::create_directories(f.path + "/sub");
    std::string song(3000, '\0');
    for (std::size_t i = 0; i < song.size(); ++i) song[i] = static_cast<char>(i * 7 + 3);
    f.files = {{"song.bin", song}, {"Notes.txt", "notes"}, {"empty", ""}};
    for (const auto& [name, contents] : f.files) std::ofstream(f.path + "/" + name, std::ios::binary) << contents;
    std::ofstream(f.path + "/sub/inner.txt") << "inner";
    std::error_code ignored;
    fs::create_symlink(f.path + "/song.bin", f.path + "/alias", ignored);
    f.listed = ListSharedFiles(f.path);
    Check(f.listed.size() == f.files.size());
    return f;
  }();
  // The folder goes when the fuzzer ends.
  static const struct Remover {
    std::string path;
    ~Remover() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remover{folder.path};
  return folder;
}

std::string_view Cut(std::string_view& rest, std::size_t piece) {
  const std::string_view p = rest.substr(0, piece);
  rest.remove_prefix(p.size());
  return p;
}

// The client's reading of a listing, in chunks.
std::vector<std::string> ReadListing(std::string_view bytes, std::size_t piece) {
  ShareListingReader reader;
  while (!bytes.empty()) reader.Feed(Cut(bytes, piece));
  std::vector<std::string> names = reader.Finish();
  Check(names.size() <= kMaxListedNames);
  for (const std::string& n : names) {
    Check(IsShareableName(n));
    const std::string saved = SafeDownloadName(n);
    Check(!saved.empty() && saved != "." && saved != "..");
    Check(saved.find('/') == std::string::npos && saved.find('\\') == std::string::npos);
  }
  return names;
}

// The client's reading of a file answer, in chunks: the header, then the body.
struct FileAnswer {
  ShareHeaderReader::Status status = ShareHeaderReader::kNeedMore;
  std::uint64_t size = 0;
  std::string body;
};
FileAnswer ReadFileAnswer(std::string_view bytes, std::size_t name_length, std::size_t piece) {
  ShareHeaderReader reader(name_length);
  FileAnswer answer;
  while (!bytes.empty() && answer.status != ShareHeaderReader::kBad) {
    const std::string_view p = Cut(bytes, piece);
    if (answer.status == ShareHeaderReader::kDone) {
      answer.body.append(p);
      continue;
    }
    std::string_view after;
    answer.status = reader.Feed(p, &after);
    if (answer.status == ShareHeaderReader::kDone) {
      answer.size = reader.size();
      Check(answer.size <= (std::uint64_t{1} << 62));
      answer.body.append(after);
    }
  }
  return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const SharedFolder& folder = Folder();
  const std::size_t server_piece = 1 + data[0] % 17;
  const std::size_t client_piece = 1 + data[1] % 251;
  const std::string_view input(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t split = (std::size_t{data[2]} << 8 | data[3]) % (input.size() + 1);
  std::string_view request = input.substr(0, split);
  const std::string_view noise = input.substr(split);

  // The requester talks to the server's connection.
  ShareConnection connection(folder.path);
  ShareReply reply;
  std::size_t fed = 0;
  while (!request.empty() && reply.action == ShareReply::kWait) {
    const std::string_view p = Cut(request, server_piece);
    fed += p.size();
    reply = connection.Feed(p);
  }
  if (reply.action == ShareReply::kWait) {
    // Still waiting only while the request can still be whole.
    Check(fed <= ShareConnection::kMaxRequest);
  } else {
    // Bytes after the answer get nothing but the close.
    Check(connection.Feed("LST\xEA").action == ShareReply::kClose);
  }

  if (reply.action == ShareReply::kSendList) {
    Check(reply.bytes == ShareListingBody(folder.listed));
    Check(ReadListing(reply.bytes, client_piece) == folder.listed);
  }
  if (reply.action == ShareReply::kSendFile) {
    // Only a regular file of the folder, under its listed name.
    const auto file = folder.files.find(reply.name);
    Check(file != folder.files.end());
    Check(reply.path == folder.path + "/" + reply.name);
    Check(reply.size == file->second.size());
    Check(reply.bytes == ShareFileHeader(reply.name, reply.size));
    const ShareRequest asked = ReadShareRequest(input.substr(0, fed));
    Check(asked.kind == ShareRequest::kFile && EqualsIgnoreCase(asked.name, reply.name));
    // The requester reads the header by the asked name's length, then
    // exactly the file.
    const FileAnswer answer = ReadFileAnswer(reply.bytes + file->second, asked.name.size(), client_piece);
    Check(answer.status == ShareHeaderReader::kDone);
    Check(answer.size == reply.size && answer.body == file->second);
  }

  // A hostile server answers with the remaining bytes.
  const std::vector<std::string> listed = ReadListing(noise, client_piece);
  Check(listed == ReadListing(noise, noise.size() + 1));
  const std::size_t name_length = split % (kMaxShareName + 1);
  const FileAnswer cut = ReadFileAnswer(noise, name_length, client_piece);
  const FileAnswer whole = ReadFileAnswer(noise, name_length, noise.size() + 1);
  Check(cut.status == whole.status);
  if (whole.status == ShareHeaderReader::kDone) Check(cut.size == whole.size && cut.body == whole.body);
  return 0;
}
