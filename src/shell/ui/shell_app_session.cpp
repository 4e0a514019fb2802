// The running client's side of the shell: the composition root is made
// with the main window and given the chat display; the user lists, the
// input box, the display's mouse and the login dialog are bound to its
// subsystems. Kept apart from the shell's texts, which share names with the
// composer's.
#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/composer_ui/tform9.h"
#include "chat_text/ui/chat_display_mouse.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "platform/cp1252.h"
#include "presence/ui/user_list_box.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_logger_window.h"
#include "presence/ui/user_popup_menu.h"
#include "protocol/ui/tform2.h"
#include "protocol/ui/tform37.h"
#include "shell/root/client_root.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "shell/ui/user_log_lines.h"

namespace zorbit {
namespace {

// The formatting tool bar's changes reach the composer at once; its fade
// button opens the Fade Selector, made on first use in the place of the
// window that stood for it since start-up.
FontBarHooks FontBarHooksFor(ShellApp& app) {
  FontBarHooks h;
  h.syncComposer = [&app] { app.hub().Changed(SettingsGroup::kComposer); };
  h.dropClonedTag = [&app] {
    if (ClientRoot* root = app.root()) root->composer().settings().clonedEffectTag.clear();
  };
  h.showFadeSelector = [&app] {
    TForm1* form = app.form();
    if (!form) return;
    if (!qobject_cast<TForm9*>(form->SecondaryWindow("TForm9"))) {
      auto* fade = new TForm9(app.lists(), app.settings(), {}, form);
      if (QWidget* old = form->ReplaceSecondaryWindow("TForm9", fade)) {
        old->deleteLater();
      } else {
        form->AddSecondaryWindow("TForm9", fade);
      }
      // Its colours and kind reach the composer when it closes.
      QObject::connect(fade, &QDialog::finished, form, [&app, form] {
        app.hub().Changed(SettingsGroup::kComposer);
        if (form->Richedit2) form->Richedit2->ApplyTypingAttributes();
      });
    }
    form->ShowWindow("TForm9");
  };
  return h;
}

}  // namespace

ShellApp::ShellApp() {
  timer1_.setObjectName(QStringLiteral("Timer1"));
  timer2_.setObjectName(QStringLiteral("Timer2"));
  timer3_.setObjectName(QStringLiteral("Timer3"));
  timer4_.setObjectName(QStringLiteral("Timer4"));
  timer1_.setInterval(kHousekeepingMs);
  timer2_.setInterval(kTickerMs);
  timer3_.setInterval(kOneSecondMs);
  timer4_.setInterval(kTimer4Ms);  // designed in, does nothing
  connect(&timer1_, &QTimer::timeout, this, &ShellApp::HousekeepingTimerTick);
  connect(&timer2_, &QTimer::timeout, this, &ShellApp::TickerTick);
  connect(&timer3_, &QTimer::timeout, this, &ShellApp::OneSecondTimerTick);
}

ShellApp::~ShellApp() {
  // The subsystems stop reporting and sending, then the windows go before
  // the subsystems they show.
  if (root_) root_->Close();
  // Hot keys hang off the main window; drop them first.
  hot_keys_.reset();
  form_.reset();
  root_.reset();
  chat_port_.reset();
}

void ShellApp::StartSession() {
  chat_port_ = std::make_unique<RichEditChatPort>(*form_->Richedit1);
  root_ = std::make_unique<ClientRoot>(hub_, *chat_port_);
  RegisterShellCommands();
  BindMainWindow();
  BindFilters();
  BindPms();
  BindTypedCommands();
  BindBuddies();
  BindSmileys();
  BindRoomLists();
  BindAutomation();
  BindChatModes();
  BindPeer();
  BindWeb();
  BindUpdates();
  BindVoice();
  form_->AttachComposer(root_->composer().composer());
  form_->UserListPanel->AttachSession(&root_->room().session());
  form_->Richedit2->SetRoomIds([this] {
    std::vector<std::string> ids;
    const UserListModel& model = form_->ListBox1->model();
    for (int row = 0; row < model.size(); ++row) ids.push_back(model.NameAt(row));
    return ids;
  });
  form_->AttachFontBar(settings_, FontBarHooksFor(*this));
  ConnectDisplayMouse();
  CommandRegistry& commands = root_->commands();
  form_->EnableMenuEntries([&commands](const MenuEntry& e) {
    if (e.disabled) return false;
    if (e.setting) return true;
    return e.command && commands.Has(e.command);
  });
}


void ShellApp::ConnectDisplayMouse() {
  ChatMouseHooks h;
  h.inRoom = [this](const std::string& id) { return root_ && root_->room().session().InMainList(id); };
  h.knownElsewhere = [this](const std::string& id) {
    return root_ && (root_->room().session().InIgnoredList(id) ||
                     root_->room().session().state().RecentLeavers.Contains(id));
  };
  h.urlList = [this] { return lists_.urls; };
  h.viewPicsInZorbit = [this] { return settings_.quickPic; };
  h.fillUserMenu = [this](QMenu& menu, const std::string& id) { FillDisplayUserMenu(menu, id); };
  h.fillGeneralMenu = [this](QMenu& menu) {
    // The main menu's own entries, so their checks and handlers stay one.
    const std::pair<const char*, const char*> entries[] = {
        {"Edit", "Copy"}, {"Edit", "Select All"}, {"Edit", "Find"}};
    for (const auto& [path, caption] : entries) {
      if (QAction* a = form_->MenuAction(path, caption)) menu.addAction(a);
    }
  };
  h.downloadPicture = [this](const std::string& url) {
    if (root_) root_->web().FetchImage(url);
  };
  h.status = [this](const std::string& text) {
    if (form_) form_->SetStatusText(text, StatusTone::kNormal);
  };
  // One system browser stands for all of the selector's browsers; an
  // address typed without a scheme is read as a web address.
  h.openUrl = [this](TUrlSelector::Browser, const QString& url) {
    OpenUrl(QUrl::fromUserInput(url).toString().toStdString());
  };
  display_mouse_ = new ChatDisplayMouse(*form_->Richedit1, root_->display().display(), std::move(h));

  // A press of a mouse button or a key in the input box resumes a paused
  // display.
  if (form_->Richedit2) {
    auto resume = [this] {
      if (root_) root_->display().display().OnInputMousePress();
    };
    connect(form_->Richedit2, &InputRichEdit::mousePressed, this, resume);
    connect(form_->Richedit2, &InputRichEdit::keyPressed, this, resume);
  }
  form_->UserListPanel->SetCanLogUser(true);
  connect(form_->UserListPanel, &UserListPanel::userMenuAction, this,
          [this](UserMenuAction action, const QList<QByteArray>& names) {
            if (names.isEmpty()) return;
            const std::string id(names.front().constData(), static_cast<std::size_t>(names.front().size()));
            if (action == UserMenuAction::kLogUser) LogUser(id);
            // "Put Name In Text Area": the ID at the input box's caret, ready
            // to be typed around.
            if (action == UserMenuAction::kPutNameInText && form_->Richedit2) {
              form_->Richedit2->insertPlainText(FromCp1252(id));
              form_->Richedit2->setFocus();
            }
          });
}

void ShellApp::FillDisplayUserMenu(QMenu& menu, const std::string& id) {
  if (!form_) return;
  const bool tag = root_ && root_->room().session().HasEffectTag(id);
  const qsizetype first = menu.actions().size();
  AddUserPopupItems(menu, tag, form_->UserListPanel->CanLogUser());
  const QList<QAction*> items = menu.actions();
  for (qsizetype i = first; i < items.size(); ++i) {
    if (!items[i]->data().isValid()) continue;
    const auto action = static_cast<UserMenuAction>(items[i]->data().toInt());
    connect(items[i], &QAction::triggered, this, [this, action, id] {
      if (form_) form_->UserListPanel->RunActionFor(action, {id});
    });
  }
}

void ShellApp::LogUser(const std::string& id) {
  if (!form_) return;
  auto* logger = qobject_cast<UserLoggerWindow*>(form_->SecondaryWindow("TForm23"));
  if (!logger) return;
  logger->Clear();
  // The display's paragraphs (with the room lines waiting for their batch);
  // a picture at the start (the avatar) becomes the picture mark, line
  // breaks inside a paragraph become blanks.
  if (root_) root_->display().FlushPending();
  std::vector<std::string> paragraphs;
  const QTextDocument* doc = form_->Richedit1->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    QString text = b.text();
    if (!text.isEmpty() && text.front() == QChar::ObjectReplacementCharacter)
      text.front() = QChar(static_cast<unsigned char>(kPictureMark));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    paragraphs.push_back(ToCp1252(text));
  }
  for (const std::string& line : UserLogLines(paragraphs, id)) logger->AddLine(line);
  logger->show();
  logger->raise();
}

QWidget* ShellApp::MakeLoginDialog(QWidget* owner) {
  auto* login = new TForm2(settings_, lists_, owner);
  login->SetLoginHandler([this] {
    if (!root_) return;
    // The dialog wrote its fields into the settings.
    hub_.Changed(SettingsGroup::kConnection);
    root_->login().PressLogin();
  });
  login->SetResetCookieHandler([this] {
    if (root_) root_->login().session().SetCookie({});
  });
  login->SetNameChangedHandler([this] {
    if (root_) root_->login().session().NameChanged();
  });
  login->SetCrvnLookupHandler([this] {
    if (root_) root_->chatModes().StartAddressLookup();
  });
  login->CookieWindow()->SetGetCookieHandler([this] {
    if (root_) root_->login().session().GetCookie();
  });
  login_dialog_ = login;
  return login;
}

QWidget* ShellApp::CookieWindowOfLoginDialog() {
  return login_dialog_ ? login_dialog_->CookieWindow() : nullptr;
}

}  // namespace zorbit
