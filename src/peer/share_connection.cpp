/*
 * Turns the bytes one share connection receives into a single reply. Feed buffers them, asks
 * ReadShareRequest what they hold, and answers with a listing body, a file header with the file's
 * path and size, or a close.
 */
#include "peer/share_connection.h"

#include "peer/share_folder.h"

namespace zorbit {

ShareReply ShareConnection::Feed(std::string_view bytes) {
  ShareReply reply;
  if (done_) {
    reply.action = ShareReply::kClose;
    return reply;
  }
  // Never buffers more than kMaxRequest + 1 bytes. With kMaxRequest 259 and 250 bytes held, only
  // 10 more are taken, and that one byte past the limit marks a request as too long.
  buffered_.append(bytes.substr(0, kMaxRequest + 1 - std::min(kMaxRequest + 1, buffered_.size())));
  const ShareRequest request = ReadShareRequest(buffered_);
  switch (request.kind) {
    case ShareRequest::kNeedMore:
      // An unfinished request may keep waiting only while it fits in kMaxRequest; past that it
      // falls through to a close.
      if (buffered_.size() <= kMaxRequest) return reply;
      [[fallthrough]];
    case ShareRequest::kBad:
      reply.action = ShareReply::kClose;
      break;
    case ShareRequest::kList:
      reply.action = ShareReply::kSendList;
      reply.bytes = ShareListingBody(ListSharedFiles(folder_));
      break;
    case ShareRequest::kFile:
      if (const auto file = FindSharedFile(folder_, request.name)) {
        reply.action = ShareReply::kSendFile;
        reply.bytes = ShareFileHeader(file->name, file->size);
        reply.path = file->path;
        reply.name = file->name;
        reply.size = file->size;
      } else {
        reply.action = ShareReply::kClose;
      }
      break;
  }
  // Set on every path except waiting, so each connection answers exactly once.
  done_ = true;
  buffered_.clear();
  return reply;
}

}  // namespace zorbit
