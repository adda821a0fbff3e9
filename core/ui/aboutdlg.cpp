#include "core/ui/aboutdlg.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <memory>

#include "core/systemfacts.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The program's icon: the application's window icon, where the program set one.
void LoadProgramIcon(TImage* image) {
  const QIcon icon = QGuiApplication::windowIcon();
  if (icon.isNull()) return;
  TIcon picture;
  picture.SetImage(icon.pixmap(64, 64).toImage());
  image->Picture()->SetGraphic(&picture);
}

}  // namespace

void FillAboutBox(TAboutBox* box, const TAboutBoxDlg& texts) {
  box->ProductName->SetCaption(WideToAnsi(texts.ProductName()));
  box->Version->SetCaption(WideToAnsi(texts.Version()));
  box->Copyright->SetCaption(WideToAnsi(texts.Copyright()));
  box->Comments->SetCaption(WideToAnsi(texts.Comments()));
  box->SetCaption("About " + WideToAnsi(texts.ProductName()));

  const AnsiString folder = Application != nullptr ? ExtractFilePath(Application->ExeName()) : AnsiString();
  const TSystemFacts facts = CollectSystemFacts(folder);
  if (!facts.OSName.empty()) box->WinPlatform->SetCaption(facts.OSName);
  if (!facts.OSVersion.empty()) box->WinVersion->SetCaption(facts.OSVersion);
  if (!facts.CPU.empty()) box->CPU->SetCaption(facts.CPU);
  if (facts.TotalMemoryKB >= 0) box->PhysicalTotal->SetCaption(IntToStr(facts.TotalMemoryKB) + " KB");
  if (facts.AvailableMemoryKB >= 0) box->FreeMemory->SetCaption(IntToStr(facts.AvailableMemoryKB) + " KB");
  if (facts.AvailableMemoryPercent >= 0)
    box->FreeResources->SetCaption(IntToStr(facts.AvailableMemoryPercent) + "%");
  if (facts.FreeDiskMB >= 0) box->FreeDisk->SetCaption(IntToStr(facts.FreeDiskMB) + " MB");
  if (!facts.UserName.empty()) box->UserName->SetCaption(facts.UserName);
  if (!facts.ComputerName.empty()) box->CompanyName->SetCaption(facts.ComputerName);
}

bool TAboutBoxDlg::Execute() {
  std::unique_ptr<TAboutBox> box(CreateForm<TAboutBox>(Application));
  AboutBox = box.get();
  bool result = true;
  try {
    FillAboutBox(box.get(), *this);
    LoadProgramIcon(box->ProgramIcon);
    result = box->ShowModal() == mrOk;
  } catch (...) {
    result = true;
  }
  AboutBox = nullptr;
  return result;
}
