/*
 * Keeps the links of incoming lines in one vector sorted by stage and order, and runs each line
 * through them around the decoder's four steps. Run builds a fresh LineContext for every line and
 * runs kReceived. It then makes a decoder on the stack and calls Begin, ReadMarkers, TidySpaces
 * and Finish, running the matching stage after each. A kStop from any link ends the line at that
 * point.
 */
#include "chat_text/incoming_line_chain.h"

#include <algorithm>

namespace zorbit {
namespace {

// The record used when no link supplied the sender's: markers are read
// and dropped.
using ScratchSpeaker = DiscardingSpeakerRecord;

}  // namespace

void IncomingLineChain::Add(LineStage stage, std::string name, Link link, int order) {
  // An empty link is not stored, so RunStage never calls an empty function.
  if (!link) return;
  Entry entry{stage, order, std::move(name), std::move(link)};
  // upper_bound places the entry after every entry of equal stage and order, which keeps links of
  // the same order in the order they were added.
  const auto at = std::upper_bound(links_.begin(), links_.end(), entry,
                                   [](const Entry& a, const Entry& b) {
                                     if (a.stage != b.stage) return a.stage < b.stage;
                                     return a.order < b.order;
                                   });
  links_.insert(at, std::move(entry));
}

bool IncomingLineChain::RunStage(LineStage stage, LineContext& context) const {
  for (const Entry& e : links_) {
    if (e.stage != stage) continue;
    if (e.link(context) == LinkResult::kStop) return false;
  }
  return true;
}

bool IncomingLineChain::Run(IncomingLine line) {
  LineContext context;
  context.line = std::move(line);
  // The options are fetched anew for each line, so a settings change reaches the next line;
  // without a source the defaults are used.
  context.options = options_ ? options_() : DecodeOptions{};
  if (!RunStage(LineStage::kReceived, context)) return false;

  ScratchSpeaker scratch;
  SpeakerRecord& speaker = context.speaker ? *context.speaker : scratch;
  ChatLineDecoder decoder(context.options, speaker, context.avatars);
  // The decoder lives only for this call; context.decoder points at it until Run returns.
  context.decoder = &decoder;
  decoder.Begin(context.line.text);
  if (!RunStage(LineStage::kBegun, context)) return false;
  decoder.ReadMarkers();
  if (!RunStage(LineStage::kMarkersRead, context)) return false;
  decoder.TidySpaces();
  if (!RunStage(LineStage::kSpacesTidied, context)) return false;
  context.decoded = decoder.Finish();
  if (!RunStage(LineStage::kDecoded, context)) return false;
  if (!RunStage(LineStage::kShow, context)) return false;
  // The result of kShown is ignored: the answer is whatever the links left in context.shown.
  RunStage(LineStage::kShown, context);
  return context.shown;
}

std::vector<std::string> IncomingLineChain::LinkNames(LineStage stage) const {
  std::vector<std::string> names;
  for (const Entry& e : links_) {
    if (e.stage == stage) names.push_back(e.name);
  }
  return names;
}

}  // namespace zorbit
