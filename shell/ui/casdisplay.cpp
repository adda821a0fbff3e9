/*
 * Builds a small stay-on-top form in code and keeps a list of the CAS numbers it was given, with a
 * position in that list. setCASConfirmed feeds the list and sets the caption; the arrows move the
 * position and hand the number there to onBrowseCAS. The form looks nothing up itself, so its
 * owner has to fill in the name and the structure. Closing only hides it, which keeps list and
 * position for the next time.
 */
#include "shell/ui/casdisplay.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "core/websearch.h"
#include "editor/ui/structw.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/sysutils.h"

TFormDisplayStructure* FormDisplayStructure = nullptr;

TFormDisplayStructure::~TFormDisplayStructure() {
  // Only the form the global pointer names may clear it; destroying another instance leaves the
  // pointer as it is.
  if (FormDisplayStructure == this) FormDisplayStructure = nullptr;
}

TFormDisplayStructure::TFormDisplayStructure(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("FormDisplayStructure");
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  SetClientWidth(334);
  SetClientHeight(207);
  PanelTop = new TPanel(this);
  PanelTop->SetParent(this);
  PanelTop->SetAlign(alTop);
  PanelTop->SetHeight(21);
  PanelTop->SetBevelOuter(bvNone);
  PanelButtons = new TPanel(PanelTop);
  PanelButtons->SetParent(PanelTop);
  PanelButtons->SetAlign(alLeft);
  PanelButtons->SetWidth(41);
  PanelButtons->SetBevelOuter(bvNone);
  UpDown = new TUpDown(PanelButtons);
  UpDown->SetParent(PanelButtons);
  UpDown->SetOrientation(udHorizontal);
  UpDown->SetAlignButton(udLeft);
  UpDown->SetBounds(4, 2, 33, 17);
  // The control's own value plays no part: the form keeps its position in fPosition and needs only
  // the direction.
  UpDown->OnChangingEx = [this](TObject* Sender, bool& Allow, int16_t Value, TUpDownDirection Direction) {
    UpDownChangingEx(Sender, Allow, Value, Direction);
  };
  EditName = new TEdit(PanelTop);
  EditName->SetParent(PanelTop);
  EditName->SetAlign(alClient);
  EditName->SetReadOnly(true);
  StructureWindow = new TStructureWindow(this);
  StructureWindow->SetParent(this);
  StructureWindow->SetAlign(alClient);
  StructureWindow->SetHasBorder(false);
  StructureWindow->SetShowHint(false);
  StructureWindow->Font()->SetName("Arial");
  StructureWindow->Font()->SetHeight(-12);
  StructureWindow->SetColor_R_E(clFuchsia);
  StructureWindow->SetColor_S_Z(clLime);
  StructureWindow->SetColorUndefined(clAqua);
  StructureWindow->SetMinSizeToShowHint(100);
  StructureWindow->SetSizeDataHint(150);
  StructureWindow->OnDblClick = [this](TObject* Sender) { StructureWindowDblClick(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormDisplayStructure::PlaceInScreenCorner() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The area's origin is added because a desktop panel at the left or top moves it away from 0.
  // With an area of 1920 by 1040 at (0, 30) and a window of 340 by 240, the corner goes to (1580,
  // 830).
  SetBounds(area.x() + area.width() - Width(), area.y() + area.height() - Height(), Width(), Height());
}

void TFormDisplayStructure::setCASConfirmed(const AnsiString& CAS, bool isConfirmed) {
  // A number already listed is neither added again nor made the current one. This lets an
  // onBrowseCAS handler call back here while the user steps through the list without losing the
  // place; only a new number moves the position, to the end.
  if (std::find(fCASList.begin(), fCASList.end(), CAS) == fCASList.end()) {
    fCASList.push_back(CAS);
    fPosition = static_cast<int32_t>(fCASList.size()) - 1;
  }
  SetCaption(isConfirmed ? CAS + " confirmed" : CAS);
}

void TFormDisplayStructure::UpDownChangingEx(TObject*, bool& AllowChange, int16_t,
                                             TUpDownDirection Direction) {
  AllowChange = true;
  int32_t step = 0;
  // The size is made signed before 1 is taken off: an empty list gives -1 and no step, where an
  // unsigned size would wrap to a huge number. With three numbers, position 2 is the last and
  // stays.
  if (Direction == updUp && fPosition < static_cast<int32_t>(fCASList.size()) - 1) step = 1;
  if (Direction == updDown && fPosition > 0) step = -1;
  if (step == 0) return;
  // The position moves before the handler is called, so Position() already gives the new place
  // inside it.
  fPosition += step;
  if (onBrowseCAS) onBrowseCAS(fCASList[static_cast<size_t>(fPosition)]);
}

void TFormDisplayStructure::StructureWindowDblClick(TObject*) {
  try {
    const AnsiString quoted = PercentEncode("\"" + Caption() + "\" CAS");
    OpenURL(WebSearchAddress() + Format(WebSearchQuery, quoted, quoted));
  } catch (const std::exception&) {
    // The search is a convenience: nothing to report when it cannot start.
  }
}

void TFormDisplayStructure::FormClose(TObject*, TCloseAction& Action) {
  // Hiding keeps the object alive, so the global pointer stays valid and the numbers collected so
  // far are still there.
  Action = caHide;
}
