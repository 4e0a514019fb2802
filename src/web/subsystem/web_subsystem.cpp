/*
 * Runs the client's web features on one pool of worker jobs. Each command or event builds a job
 * value (a look-up, a page or picture fetch, or an address conversion), and the pool runs it with
 * a CancelToken. Its completion lambda turns the outcome into signals. Byte counters shared with
 * the fetching threads are polled by a 100 ms timer for the status line. The bulk picture run
 * tracks its open fetches with tickets: Count issues one only while a run is active, and the
 * mode-1 profile and picture paths return it through Uncount.
 */
#include "web/subsystem/web_subsystem.h"

#include <QFileInfo>

#include <optional>

#include "chat_text/incoming_line_chain.h"
#include "chat_text/text_helpers.h"
#include "platform/app_dir.h"
#include "platform/http/http_fetch.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"
#include "web/id_check.h"
#include "web/picture_files.h"
#include "web/profiles.h"
#include "web/web_text.h"

namespace zorbit {
namespace {

// The answer-body cap for look-ups is 1,048,576 bytes, handed to the fetch as limits.max_body.
constexpr std::size_t kMaxLookupPage = 1024 * 1024;

// The services and timeouts are copied in when the job starts, so a later SetServices or
// SetTimeouts leaves running jobs unchanged.
struct LookupJob {
  web::Lookup lookup;
  web::WebServices services;
  int connect_ms = 10000;
  int overall_ms = 20000;
};

// sent stays false when LookupRequest built no request, and the completion then reports nothing at
// all.
struct LookupOutcome {
  bool sent = false;
  std::string line;
  std::string error;
  std::string address;  // the public-address look-up's IPv4 address
};

// Builds the request, picks the endpoint by the look-up's kind, and fetches. Anything but a
// received 200 becomes a plain-text error. Otherwise LookupResult makes the line from the body.
LookupOutcome RunLookup(const LookupJob& job, const CancelToken& cancel) {
  LookupOutcome out;
  const std::string request = web::LookupRequest(job.lookup, job.services);
  if (request.empty()) return out;
  out.sent = true;
  const web::WebEndpoint& service = web::ServiceOf(job.lookup.kind, job.services);
  HttpFetchJob fetch;
  fetch.host = service.host;
  fetch.port = service.port;
  fetch.request = request;
  fetch.connect_ms = job.connect_ms;
  fetch.overall_ms = job.overall_ms;
  fetch.limits.max_body = kMaxLookupPage;
  const HttpFetchResult answer = FetchHttp(fetch, cancel);
  if (!answer.answered() || answer.status != 200) {
    out.error = web::FetchFailureText(static_cast<int>(answer.outcome), answer.status, static_cast<int>(answer.failure));
    return out;
  }
  out.line = web::LookupResult(job.lookup, answer.body, job.services);
  // For the public-address look-up the address is taken from the body separately from the line, so
  // it can be set even when the line is empty.
  if (out.line.empty()) out.error = "the page named no IPv4 address";
  if (job.lookup.kind == web::LookupKind::kPublicAddress) out.address = web::PublicAddressOf(answer.body);
  return out;
}

// The resolver is copied into the job, so SetResolver affects only conversions started afterwards.
struct ConversionJob {
  std::string text;
  web::HostResolver resolve;
};

std::string RunConversion(const ConversionJob& job, const CancelToken&) {
  return web::ConvertAddresses(job.text, job.resolve);
}

}  // namespace

// avatars_ is given *jobs_, which is valid only because jobs_ is declared before avatars_ and so
// is built first. ApplySettings is not called here; the proxy is applied at the first change to
// the connection settings.
WebSubsystem::WebSubsystem(SettingsHub& hub, web::WebServices services, QObject* parent)
    : QObject(parent),
      hub_(hub),
      services_(std::move(services)),
      jobs_(std::make_unique<WorkerJobs>(kMaxFetches)),
      avatars_(std::make_unique<web::AvatarDownloads>(*jobs_, AppDir(), services_)) {
  connect(avatars_.get(), &web::AvatarDownloads::status, this, &WebSubsystem::statusText);
  hub_.Subscribe(this, SettingsGroup::kConnection, [this] { ApplySettings(); });
  // The timer is started by WatchProgress and stopped by EndProgress when no counter is left.
  progress_timer_.setInterval(100);
  connect(&progress_timer_, &QTimer::timeout, this, &WebSubsystem::ShowProgress);
}

// The counter and its shown value both start at 0, so no line appears until the first bytes
// arrive.
web::ReceivedBytes WebSubsystem::WatchProgress(std::function<std::string(std::size_t)> text) {
  auto received = std::make_shared<std::atomic<std::size_t>>(0);
  progress_.push_back({received, 0, std::move(text)});
  progress_timer_.start();
  return received;
}

// A line is emitted only when the count moved since the last tick. For example, 0 to 4096 emits
// one line, and a second tick still at 4096 emits nothing.
void WebSubsystem::ShowProgress() {
  for (Progress& p : progress_) {
    const std::size_t now = p.received->load();
    if (now == p.shown) continue;
    p.shown = now;
    emit statusText(p.text(now));
  }
}

// ShowProgress runs first so the final count is shown before the entry goes. Entries are matched
// by the shared pointer itself, not by its count.
void WebSubsystem::EndProgress(const web::ReceivedBytes& received) {
  ShowProgress();
  std::erase_if(progress_, [&](const Progress& p) { return p.received == received; });
  if (progress_.empty()) progress_timer_.stop();
}

WebSubsystem::~WebSubsystem() { Close(); }

// Idempotent through closed_, and also reached from the destructor. Clearing the run state makes
// TakeRunCount answer -1 from now on.
void WebSubsystem::Close() {
  if (closed_) return;
  closed_ = true;
  // The pool first: no result reaches the avatars or this object after.
  jobs_->CancelAll();
  avatars_->CancelAll();
  run_users_.clear();
  open_run_fetches_.clear();
  run_active_ = false;
  progress_.clear();
  progress_timer_.stop();
}

// Without a proxy, or with an empty address, the default WebProxy is passed on.
void WebSubsystem::ApplySettings() {
  const SettingsModel& s = hub_.settings();
  web::WebProxy proxy;
  if (s.proxyOn && !s.proxyAddress.empty()) {
    bool ok = false;
    const int port = QString::fromStdString(s.proxyPort).toInt(&ok);
    proxy.host = s.proxyAddress;
    // The port is accepted only if it is numeric and in 1..65535: "8080" gives 8080, while "abc",
    // "0" or "70000" give 80.
    proxy.port = ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : 80;
  }
  avatars_->SetProxy(proxy);
  avatars_->SetAppDir(AppDir());
}

void WebSubsystem::SetTimeouts(int connect_ms, int overall_ms) {
  connect_ms_ = connect_ms;
  overall_ms_ = overall_ms;
  avatars_->SetTimeouts(connect_ms, overall_ms);
}

void WebSubsystem::SetServices(const web::WebServices& services) {
  services_ = services;
  avatars_->SetServices(services);
}

std::string WebSubsystem::OwnId() const { return hub_.settings().userName; }

std::string WebSubsystem::Folder(const char* name) const { return AppDir() + name; }

// Each received line's context gets the avatar downloads, and the chain always continues.
void WebSubsystem::Install(IncomingLineChain& chain) {
  chain.Add(
      LineStage::kReceived, "avatars",
      [this](LineContext& c) {
        c.avatars = avatars_.get();
        return LinkResult::kContinue;
      },
      -900);
}

// Several command words share one handler. Look-ups that take arguments start only when their
// builder returns a value or the trimmed arguments are non-empty.
void WebSubsystem::RegisterCommands(CommandRegistry& commands) {
  using Call = const CommandCall&;
  const auto shown = CommandOutput::kShown;
  // A builder that returns nullopt starts no job.
  const auto lookup = [this](std::optional<web::Lookup> l) {
    if (l) StartLookup(*l);
  };
  commands.Add({"/google>",
                [this](Call c) {
                  if (!c.args.empty()) StartLookup({web::LookupKind::kSearch, c.args, OwnId()});
                },
                shown});
  commands.Add({"/whatismyip", [this](Call) { StartLookup({web::LookupKind::kPublicAddress, {}, OwnId()}); }, shown});
  for (const char* word : {"/uk weather", "/weather>"}) {
    commands.Add({word, [this, lookup](Call c) { lookup(web::WeatherLookup(c.args, OwnId())); }, shown});
  }
  for (const char* word : {"/news headlines", "/headline>"}) {
    commands.Add({word, [lookup](Call c) { lookup(web::NewsLookup(c.args)); }, shown});
  }
  commands.Add({"/dictionary>", [this, lookup](Call c) { lookup(web::DictionaryLookup(c.args, OwnId())); }, shown});
  commands.Add({"/acronym>",
                [this](Call c) {
                  const std::string acronym = web::Trim(c.args);
                  if (!acronym.empty()) StartLookup({web::LookupKind::kAcronym, acronym, OwnId()});
                },
                shown});
  commands.Add({"/url", [this](Call c) { ConvertAddresses(c.args); }, CommandOutput::kPosted});
  commands.Add({"/browse", [this](Call c) { Browse(web::Trim(c.args)); }});
  commands.Add({"/profile pic>", [this](Call c) { FetchProfile(web::Trim(c.args), 1); }});
  commands.Add({"//profile>", [this](Call c) { FetchProfileSummary(web::Trim(c.args)); }, shown});
  commands.Add({"view profile", [this](Call c) { FetchProfile(web::Trim(c.args), 0); }});
  commands.Add({"view adult profile", [this](Call c) { ViewAdultProfile(web::Trim(c.args)); }});
  commands.Add({"profile picture address",
                [this](Call c) { FetchProfileSummary(web::Trim(c.args), SummaryForm::kPicture); }});
  commands.Add({"auto retrieve", [this](Call c) { SetAutoRetrieve(c.checked); }});
}

// Failures go to the chat display. A public-address result goes to the chat display and, with an
// address, to publicAddressFound. Every other result goes to "Search Results". Cancelled or unsent
// jobs stay silent.
void WebSubsystem::StartLookup(const web::Lookup& lookup) {
  if (closed_) return;
  const bool shown_in_chat = lookup.kind == web::LookupKind::kPublicAddress;
  jobs_->Start(LookupJob{lookup, services_, connect_ms_, overall_ms_}, &RunLookup,
               [this, shown_in_chat](JobOutcome<LookupOutcome> out) {
                 if (!out.ok() || !out.result.sent) return;
                 if (!out.result.error.empty()) {
                   emit chatLine("Web look-up failed: " + out.result.error);
                 } else if (shown_in_chat) {
                   emit chatLine(out.result.line);
                   if (!out.result.address.empty()) emit publicAddressFound(out.result.address);
                 } else {
                   emit resultLine(out.result.line);
                 }
               });
}

void WebSubsystem::ConvertAddresses(const std::string& text) {
  if (closed_ || text.empty()) return;
  jobs_->Start(ConversionJob{text, resolver_}, &RunConversion, [this](JobOutcome<std::string> out) {
    if (out.ok() && !out.result.empty()) emit post(out.result);
  });
}

// Outside a run the answer is ticket 0. Tickets start at 1, so Uncount(0) never removes a real
// one.
std::uint64_t WebSubsystem::Count() {
  if (!run_active_) return 0;
  const std::uint64_t ticket = next_ticket_++;
  open_run_fetches_.insert(ticket);
  return ticket;
}

// Idempotent: a fetch is uncounted once, however its road ends.
void WebSubsystem::Uncount(std::uint64_t ticket) { open_run_fetches_.erase(ticket); }

// Both modes fetch the profile page with a byte counter in the status line. Mode 1 then passes the
// picture link to FetchPicture, keeping the run ticket until the picture ends.
void WebSubsystem::FetchProfile(const std::string& id, int mode) {
  if (closed_ || id.empty()) return;
  const std::string pics = Folder("ProfilePics");
  // An empty .jpg path means the id cannot name a file. A cached .jpg or .bmp skips the fetch
  // before a ticket is taken.
  if (mode == 1) {
    const std::string jpg = web::PathInFolder(pics, id + ".jpg");
    const std::string bmp = web::PathInFolder(pics, id + ".bmp");
    if (jpg.empty()) {
      emit statusText("No profile picture can be kept for that name.");
      return;
    }
    if (web::FileExists(jpg) || web::FileExists(bmp)) return;
  }
  // Only picture fetches belong to the bulk run, so mode 0 carries ticket 0.
  const std::uint64_t ticket = mode == 1 ? Count() : 0;
  web::PageFetch fetch = ProfileFetch(id);
  const web::ReceivedBytes received = WatchProgress(
      [](std::size_t n) { return "Connected reading data in... " + std::to_string(n) + " Bytes... "; });
  fetch.received = received;
  jobs_->Start(std::move(fetch), &web::RunPageFetch,
               [this, id, mode, ticket, received](JobOutcome<web::WebFetchOutcome> out) {
    EndProgress(received);
    // A cut body that is empty means the start or end marker was missing.
    const std::string body = out.ok() && out.result.ok ? web::ProfileBody(out.result.text) : std::string();
    if (!out.ok() || !out.result.ok) {
      Uncount(ticket);
      emit statusText("Profile of " + web::ShownText(id) + " not fetched: " +
                      (out.ok() ? out.result.error : std::string("failed")));
      return;
    }
    // Mode 0 needs no Uncount, because its ticket is 0.
    if (mode == 0) {
      if (body.empty()) {
        emit statusText("Profile is of Adult content or the profile does not exist!");
        return;
      }
      ShowProfilePage(body);
      return;
    }
    // An empty address ends the counted fetch here.
    const std::string address = FindWebAddress(web::PictureLink(body, web::PictureLinkPrefix(services_.picture)), false);
    if (address.empty()) {
      Uncount(ticket);
      return;
    }
    FetchPicture(id, address, ticket);
  });
}

// The cache name takes its extension from the address. An unsupported extension or an unsafe id
// gives an empty path.
void WebSubsystem::FetchPicture(const std::string& id, const std::string& address, std::uint64_t ticket) {
  const std::string path = web::PictureCachePath(Folder("ProfilePics"), id, address);
  // An already cached picture or an unusable path ends the ticket without a status line.
  if (path.empty() || web::FileExists(path)) {
    Uncount(ticket);
    return;
  }
  const web::ReceivedBytes received =
      WatchProgress([](std::size_t n) { return "Image Downloaded For Quick Pic: " + std::to_string(n); });
  web::PictureFetch fetch{address, path, connect_ms_, overall_ms_, received};
  jobs_->Start(std::move(fetch), &web::RunPictureFetch,
               [this, address, ticket, id, received](JobOutcome<web::WebFetchOutcome> out) {
    EndProgress(received);
    // Uncounted on every outcome, including a cancelled job.
    Uncount(ticket);
    if (out.ok() && out.result.ok) {
      web::WebAddress parts;
      web::SplitAddress(address, parts);
      emit statusText("Profile " + web::ShownText(parts.path) + " Loaded!");
    } else {
      emit statusText("Profile picture of " + web::ShownText(id) + " not fetched: " +
                      (out.ok() ? out.result.error : std::string("failed")));
    }
  });
}

// Fetch failures go to the chat display, but an empty cut body goes to the status line.
void WebSubsystem::FetchProfileSummary(const std::string& id, SummaryForm form) {
  if (closed_ || id.empty()) return;
  jobs_->Start(ProfileFetch(id), &web::RunPageFetch, [this, id, form](JobOutcome<web::WebFetchOutcome> out) {
    if (!out.ok() || !out.result.ok) {
      emit chatLine("Web look-up failed: " + (out.ok() ? out.result.error : std::string("failed")));
      return;
    }
    const std::string body = web::ProfileBody(out.result.text);
    if (body.empty()) {
      emit statusText("Profile is of Adult content or the profile does not exist!");
      return;
    }
    const std::string prefix = web::PictureLinkPrefix(services_.picture);
    emit resultLine(form == SummaryForm::kInfo ? web::ProfileSummary(body, prefix)
                                               : web::ProfilePictureLine(body, prefix, id));
  });
}

// The whole page is shown without ProfileBody, so missing markers do not stop it.
void WebSubsystem::ViewAdultProfile(const std::string& id) {
  if (closed_ || id.empty()) return;
  jobs_->Start(ProfileFetch(id), &web::RunPageFetch, [this, id](JobOutcome<web::WebFetchOutcome> out) {
    if (!out.ok() || !out.result.ok) {
      emit statusText("Profile of " + web::ShownText(id) + " not fetched: " +
                      (out.ok() ? out.result.error : std::string("failed")));
      return;
    }
    ShowProfilePage(out.result.text);
  });
}

void WebSubsystem::Browse(const std::string& address) {
  if (closed_ || address.empty()) return;
  const std::string url = web::WithScheme(address);
  web::WebAddress parts;
  if (!web::SplitAddress(url, parts)) {
    emit statusText("That address cannot be browsed: " + web::ShownText(address));
    return;
  }
  // No byte counter is attached, so a browse shows no progress line.
  web::PageFetch fetch{{parts.host, parts.port}, web::AddressRequest(parts), connect_ms_, overall_ms_, {}};
  jobs_->Start(std::move(fetch), &web::RunPageFetch, [this, url](JobOutcome<web::WebFetchOutcome> out) {
    if (!out.ok() || !out.result.ok) {
      emit statusText("Page " + web::ShownText(url) + " not fetched: " +
                      (out.ok() ? out.result.error : std::string("failed")));
      return;
    }
    ShowProfilePage(out.result.text);
  });
}

// The cookie is read when the fetch is built, so a later login change does not affect running
// fetches.
web::PageFetch WebSubsystem::ProfileFetch(const std::string& id) const {
  return {services_.profile, web::ProfileRequest(id, services_.profile, hub_.settings().cookie), connect_ms_,
          overall_ms_, {}};
}

// Writes the page into "Cache" through StoreDownload, then tells the viewer its path.
void WebSubsystem::ShowProfilePage(const std::string& page) {
  const std::string cache = Folder("Cache");
  web::EnsureFolder(cache);
  // One file per fetch: two profiles fetched at once never share one.
  const std::string path = cache + "/profile" + std::to_string(next_page_++ % 16) + ".html";
  if (!web::StoreDownload(path, page)) {
    emit statusText("The profile could not be written.");
    return;
  }
  emit statusText("Connected reading data in... Complete Launching Viewer");
  emit profileReady(path);
}

// Only a name that passes AvatarNameIsValid reaches the settings.
bool WebSubsystem::SelectVisagio(const std::string& file) {
  // completeBaseName drops only the last extension: "me.face.jpg" gives "me.face".
  const std::string name = QFileInfo(QString::fromStdString(file)).completeBaseName().toStdString();
  if (!AvatarNameIsValid(name)) {
    emit statusText("That picture's name cannot be a Visagio name.");
    return false;
  }
  web::PrepareVisagio(Folder("visagio"), name);
  hub_.settings().visagioPicture = name;
  // The picture is prepared before listeners of these groups are told of the new name.
  hub_.Changed(SettingsGroup::kComposer | SettingsGroup::kDisplay);
  emit ownVisagioChosen(name);
  return true;
}

void WebSubsystem::UserEntered(const std::string& id) {
  if (auto_retrieve_) FetchProfile(id, 1);
}

// Downloads to "Cache" under the address's last path segment and reports the stored path through
// pictureReady.
void WebSubsystem::FetchImage(const std::string& url) {
  if (closed_) return;
  const std::string address = web::WithScheme(url);
  web::WebAddress parts;
  // Without a slash, rfind gives npos, and npos + 1 is 0, so the whole path is used: "host/b.png"
  // gives "b.png".
  const std::string name = web::SplitAddress(address, parts) ? parts.path.substr(parts.path.rfind('/') + 1) : "";
  const std::string path = web::PathInFolder(Folder("Cache"), name);
  if (path.empty()) {
    emit statusText("That picture address cannot be downloaded.");
    return;
  }
  const web::ReceivedBytes received =
      WatchProgress([](std::size_t n) { return "Downloaded Data For Image: " + std::to_string(n); });
  web::PictureFetch fetch{address, path, connect_ms_, overall_ms_, received};
  jobs_->Start(std::move(fetch), &web::RunPictureFetch, [this, received](JobOutcome<web::WebFetchOutcome> out) {
    EndProgress(received);
    if (out.ok() && out.result.ok) {
      emit pictureReady(out.result.text);
    } else {
      emit statusText("Image download failed: " + (out.ok() ? out.result.error : std::string("failed")));
    }
  });
}

// "Checking.... " appears at once; the verdict or the failure replaces it later.
void WebSubsystem::CheckId(const std::string& id) {
  if (closed_ || id.empty()) return;
  emit idCheckStatus("Checking.... ");
  web::PageFetch fetch{services_.account, web::IdCheckRequest(id, services_.account, hub_.settings().cookie),
                       connect_ms_, overall_ms_, {}};
  jobs_->Start(std::move(fetch), &web::RunPageFetch, [this, id](JobOutcome<web::WebFetchOutcome> out) {
    if (!out.ok() || !out.result.ok) {
      emit idCheckStatus("Check failed: " + (out.ok() ? out.result.error : std::string("failed")));
      return;
    }
    emit idCheckStatus(web::IdCheckVerdict(out.result.text, id));
  });
}

// Tickets from an earlier run are forgotten. Their later Uncount calls erase nothing.
void WebSubsystem::StartPictureRun(std::vector<std::string> users) {
  run_users_ = std::move(users);
  open_run_fetches_.clear();
  run_active_ = true;
}

// Users are taken from the back. A user whose picture is cached starts no counted fetch, so the
// loop moves straight on to the next one.
void WebSubsystem::TickPictureRun() {
  while (run_active_ && !run_users_.empty() && static_cast<int>(open_run_fetches_.size()) < kMaxRunFetches) {
    const std::string id = run_users_.back();
    run_users_.pop_back();
    FetchProfile(id, 1);
  }
}

// A run that is still active reports 0 once, when nothing is open and nobody waits, and -1 after
// that.
int WebSubsystem::TakeRunCount() {
  if (!run_active_) return -1;
  const int open = static_cast<int>(open_run_fetches_.size());
  // Ending here is what makes every later call answer -1.
  if (open == 0 && run_users_.empty()) run_active_ = false;
  return open;
}

}  // namespace zorbit

#include "moc_web_subsystem.cpp"
