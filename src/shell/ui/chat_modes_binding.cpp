// The YCHT/CRVN modes and the packet debug tools bound to their windows:
// the login dialog's CRVN address look-up ("Login" comes back when it
// ends), "Create Account" (TForm51) and the questions of "Change Corvane
// Password", the packet viewer "Debug Screen" (TForm3, fed by the dump
// thread while it is shown) and the deconstructor (TForm32).
#include "modes/chat_modes_subsystem.h"
#include "modes/packet_tools_subsystem.h"
#include "platform/cp1252.h"
#include "protocol/ui/chat_modes_windows.h"
#include "protocol/ui/tform2.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"

namespace zorbit {

void ShellApp::BindChatModes() {
  TForm1& form = *form_;
  ChatModesSubsystem& modes = root_->chatModes();
  PacketToolsSubsystem& tools = root_->packetTools();

  connect(&modes, &ChatModesSubsystem::addressLookupFinished, this, [this](bool) {
    if (login_dialog_) login_dialog_->LookupFinished();
  });
  connect(&modes, &ChatModesSubsystem::message, &form, [&form](const std::string& text) { form.ShowMessage(text); });

  // "Create Account".
  auto account_window = [this, &modes] {
    return LazySecondaryWindow<CreateAccountWindow>(*form_, "TForm51", [this, &modes](CreateAccountWindow* w) {
      connect(w, &CreateAccountWindow::createClicked, this, [w, &modes] { modes.CreateAccount(w->Fields(), w->Repeat()); });
    });
  };
  connect(&modes, &ChatModesSubsystem::createAccountWanted, this, [account_window, &modes] {
    modes.StartAddressLookup();
    Raise(account_window());
  });
  connect(&modes, &ChatModesSubsystem::accountStatus, this,
          [account_window](const std::string& text) { account_window()->SetStatus(text); });
  connect(&modes, &ChatModesSubsystem::accountCreated, this, [account_window] { account_window()->ClearInputs(); });

  // "Change Corvane Password": three questions, then the operation.
  connect(&modes, &ChatModesSubsystem::changePasswordWanted, this, [this, &modes] {
    const auto old_password = AskLine(form_.get(), "Old Password", "Old Password: ");
    if (!old_password) return;
    const auto fresh = AskLine(form_.get(), "New Password", "Password: ");
    if (!fresh) return;
    const auto confirm = AskLine(form_.get(), "Confirm New Password", "Password: ");
    if (!confirm) return;
    modes.ChangePassword(*old_password, *fresh, *confirm);
  });

  // "Debug Screen": the tap feeds the dump thread only while it is shown.
  auto viewer = [this, &tools] {
    return LazySecondaryWindow<PacketViewerWindow>(*form_, "TForm3", [this, &tools](PacketViewerWindow* w) {
      connect(w, &PacketViewerWindow::visibilityChanged, this, [&tools](bool shown) { tools.SetViewerOpen(shown); });
      connect(&tools.dumps(), &PacketDumpWorker::linesReady, w, [w, &tools] { w->AppendLines(tools.dumps().TakeLines()); });
      connect(w, &PacketViewerWindow::saveClicked, this, [this, w] {
        form_->ShowMessage(PacketToolsSubsystem::SaveDump(w->FileName(), w->Text()));
      });
      if (w->isVisible()) tools.SetViewerOpen(true);
    });
  };
  connect(&tools, &PacketToolsSubsystem::viewerWanted, this, [viewer] { Raise(viewer()); });

  // "Debug Packet DeConstructor.".
  auto deconstructor = [this, &tools] {
    return LazySecondaryWindow<DeconstructorWindow>(*form_, "TForm32", [this, &tools](DeconstructorWindow* w) {
      connect(w, &DeconstructorWindow::debugClicked, this,
              [w] { w->SetResult(PacketToolsSubsystem::Decode(w->Input())); });
      connect(w, &DeconstructorWindow::processClicked, this,
              [w, &tools] { tools.ProcessInChat(PacketToolsSubsystem::Decode(w->Input())); });
    });
  };
  connect(&tools, &PacketToolsSubsystem::deconstructorWanted, this, [deconstructor] { Raise(deconstructor()); });
}

}  // namespace zorbit
