#include "presence/pm/pm_rules.h"

#include <array>

#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "platform/npos.h"
#include "presence/pm/pm_ids.h"

namespace zorbit {
namespace {

bool IsM(char c) { return c == 'm' || c == 'M'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Which server option a hand-off needs.
enum class Needs { kNothing, kPictionary, kFileShare };

struct HandOffRule {
  std::string_view prefix;
  PmHandOff kind;
  Needs needs;
};

constexpr std::array<HandOffRule, 6> kCommonHandOffs{{
    {"<FTR OK", PmHandOff::kFtrOk, Needs::kNothing},
    {"<FTR FA", PmHandOff::kFtrFail, Needs::kNothing},
    {"<PICT OK", PmHandOff::kPictOk, Needs::kNothing},
    {"<PICT FA", PmHandOff::kPictFail, Needs::kNothing},
    {"<PICT", PmHandOff::kPictRequest, Needs::kPictionary},
    {"<FTR", PmHandOff::kFtrRequest, Needs::kFileShare},
}};

constexpr std::array<HandOffRule, 6> kYmsgHandOffs{{
    {"<PICT OK", PmHandOff::kPictOk, Needs::kNothing},
    {"<PICT FA", PmHandOff::kPictFail, Needs::kNothing},
    {"<PICT", PmHandOff::kPictRequest, Needs::kPictionary},
    {"<FTR OK", PmHandOff::kFtrOk, Needs::kNothing},
    {"<FTR FA", PmHandOff::kFtrFail, Needs::kNothing},
    {"<FTR", PmHandOff::kFtrRequest, Needs::kFileShare},
}};

}  // namespace

// Two rewrites fused into one left-to-right pass:
//  - tags: only when the text holds both "<" and ">", each "<" deletes
//    through the next ">" (or to the end); what is left of a deletion never
//    holds a "<", so the next tag is the next "<" of the input;
//  - escape codes, on the characters the tags leave: an ESC opens a code
//    that closes at the next "m" or "M" and is then taken back out of the
//    result; a code still open at the end (no "m" after its ESC) is removed
//    to the end only when the kept text before it holds an "m", as
//    StripEscCodes does.
std::string PmPlainText(std::string_view text) {
  const bool tags = text.find('<') != npos && text.find('>') != npos;
  std::string out;
  out.reserve(text.size());
  bool in_tag = false;
  std::size_t code_start = npos;  // where the open escape code starts in `out`
  bool kept_m = false;            // the kept text holds an "m"
  for (const char c : text) {
    if (tags) {
      if (in_tag) {
        in_tag = c != '>';
        continue;
      }
      if (c == '<') {
        in_tag = true;
        continue;
      }
    }
    if (code_start != npos) {
      if (IsM(c)) {
        out.resize(code_start);
        code_start = npos;
      } else {
        out.push_back(c);
      }
      continue;
    }
    if (c == kEsc) {
      code_start = out.size();
    } else if (IsM(c)) {
      kept_m = true;
    }
    out.push_back(c);
  }
  if (code_start != npos && kept_m) out.resize(code_start);
  return out;
}

std::string DeflectText(std::string_view plain) {
  return pm_text::kDeflectPrefix + std::string(plain.substr(0, kMaxDeflectChars));
}

bool IsAutomaticAnswerText(std::string_view plain, const PmOptions& options) {
  const std::string_view text = TrimBlanks(plain);
  const std::string_view prefix = pm_text::kDeflectPrefix;
  if (text.size() >= prefix.size() && PmSameId(text.substr(0, prefix.size()), prefix)) return true;
  for (const std::string_view answer :
       {std::string_view(pm_text::kDefaultReject), std::string_view(pm_text::kDefaultDisabled),
        std::string_view(pm_text::kTypingReplyStarted),
        std::string_view(pm_text::kTypingReplyStopped),
        std::string_view(pm_text::kPmIgnoreNotice)}) {
    if (PmSameId(text, answer)) return true;
  }
  for (const std::string* answer : {&options.rejectText, &options.disabledText}) {
    const std::string_view set = TrimBlanks(*answer);
    if (!set.empty() && PmSameId(text, set)) return true;
  }
  return false;
}

std::string RedirectLine(std::string_view id, std::string_view last_message) {
  return pm_text::kRedirect + std::string(id) + "]: " + StripTags(last_message, "<", '>');
}

const char* PmsEnabledLine(bool enabled) {
  return enabled ? pm_text::kPmsNowEnabled : pm_text::kPmsNowDisabled;
}

PmSession::PmSession(PmPorts& ports, PmPing& ping, PmAnswerGate& gate, PmIgnoreList& pm_ignore)
    : ports_(ports), ping_(ping), gate_(gate), pm_ignore_(pm_ignore) {}

PmOutcome PmSession::HandlePrivateMessage(PmVariant variant, const PrivateMessage& pm) {
  const std::string own = ports_.OwnId();
  // A packet may name any addressee. One addressed to another id is not a
  // PM to this user: delivered, it would open a window whose "From" is that
  // id, and the user's replies would go out in its name.
  if (!PmSameId(pm.target, own)) return PmOutcome::kNotForUs;

  const std::string plain = PmPlainText(pm.text);
  if (ping_.IsEcho(pm.sender, own, plain)) {
    ports_.PostToRoom(ping_.EchoLine());
    return PmOutcome::kPingEcho;
  }

  if (variant == PmVariant::kYmsg) {
    AutomaticAnswers(variant, pm, own, plain);
    if (HandOffIfNegotiation(variant, pm)) return PmOutcome::kHandedOff;
  } else {
    if (HandOffIfNegotiation(variant, pm)) return PmOutcome::kHandedOff;
    AutomaticAnswers(variant, pm, own, plain);
  }

  PmOutcome outcome = PmOutcome::kNotDelivered;
  if (ports_.ContentFilterPasses(plain, pm.sender) && !ports_.InRoomIgnoredList(pm.sender) &&
      options_.pmsEnabled && !ports_.IsIgnored(pm.sender) && !pm_ignore_.Contains(pm.sender) &&
      (!options_.friendsOnly || ports_.IsBuddy(pm.sender))) {
    ports_.Deliver(pm.target, PmLowerId(pm.sender), pm.text);
    outcome = PmOutcome::kDelivered;
  }
  ports_.ScrollMainDisplay();
  return outcome;
}

bool PmSession::HandOffIfNegotiation(PmVariant variant, const PrivateMessage& pm) {
  const auto& rules = variant == PmVariant::kYmsg ? kYmsgHandOffs : kCommonHandOffs;
  for (const HandOffRule& rule : rules) {
    // Compared on the first bytes, letter case as written.
    if (!std::string_view(pm.text).starts_with(rule.prefix)) continue;
    if (rule.needs == Needs::kPictionary && !ports_.PictionaryOn()) continue;
    if (rule.needs == Needs::kFileShare && !ports_.FileShareOn()) continue;
    ports_.HandOff(rule.kind, pm.sender, pm.text);
    return true;
  }
  return false;
}

void PmSession::AutomaticAnswers(PmVariant variant, const PrivateMessage& pm,
                                 std::string_view own, std::string_view plain) {
  if (pm.sender == own) return;
  const std::string& sender = pm.sender;
  if (options_.rejectStrangers && options_.friendsOnly && !ports_.IsBuddy(sender) &&
      !pm_ignore_.Contains(sender)) {
    if (variant == PmVariant::kYmsg) {
      ports_.ReportFiltered(pm_text::kBlocked + sender + ": " + std::string(plain));
    } else {
      ports_.ReportFiltered(pm_text::kBlockedFrom + sender + " " + std::string(plain) + " Blocked");
    }
    Answer(sender, plain, options_.rejectText);
  }
  if (options_.replyWhenDisabled && !pm_ignore_.Contains(sender) && !options_.pmsEnabled) {
    ports_.ReportFiltered(pm_text::kBlocked + sender + ": " + std::string(plain));
    Answer(sender, plain, options_.disabledText);
  }
}

// An answer to an answer, or a second answer to the same id within the
// cooldown, is not sent (see PmAnswerGate).
void PmSession::Answer(std::string_view sender, std::string_view plain, std::string_view set_text) {
  if (IsAutomaticAnswerText(plain, options_)) return;
  if (!gate_.TryAnswer(sender)) return;
  if (options_.deflect) {
    ports_.Send(sender, DeflectText(plain), true);
  } else {
    ports_.Send(sender, set_text, true);
  }
}

void PmSession::StartPing() {
  const std::string own = ports_.OwnId();
  ports_.Send(own, ping_.StartPing(), false);
}

std::string PmSession::PmIgnore(std::string_view partner) {
  pm_ignore_.Add(partner);
  // The person's own choice is always told; it also counts as an answer,
  // so no automatic one follows it within the cooldown.
  gate_.TryAnswer(partner);
  ports_.Send(partner, pm_text::kPmIgnoreNotice, true);
  return std::string(partner) + pm_text::kPmIgnoredStatus;
}

}  // namespace zorbit
