#include "forms/ui/localmatching.h"

#include "core/ui/graphmatch.h"
#include "platform/graphics/color.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"

bool FieldTypesMatch(int32_t FileType, int32_t BaseType) {
  // A list without type numbers restricts nothing.
  if (FileType == 0 || BaseType == 0 || FileType == BaseType) return true;
  switch (BaseType) {
    case ftv::ANSIString:
      return FileType != ftv::Text && FileType != ftv::Picture && FileType != ftv::Object;
    case ftv::Text:
      return FileType != ftv::Picture && FileType != ftv::Object;
    case ftv::Real:
      return FileType == ftv::RealUnits || FileType == ftv::Integer;
    case ftv::RealUnits:
      return FileType == ftv::Real || FileType == ftv::Integer;
    default:
      return false;
  }
}

TFormLocalMatching::TFormLocalMatching(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Data field mapping");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(409);
  SetClientHeight(321);

  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetCaption("%s fields");
  Label1->SetBounds(8, 8, 137, 13);
  Label2 = new TLabel(this);
  Label2->SetParent(this);
  Label2->SetCaption("Database fields");
  Label2->SetBounds(264, 8, 137, 13);
  ListBoxFile = new TListBox(this);
  ListBoxFile->SetParent(this);
  ListBoxFile->SetBounds(8, 24, 137, 249);
  ListBoxBase = new TListBox(this);
  ListBoxBase->SetParent(this);
  ListBoxBase->SetBounds(264, 24, 137, 249);
  GraphMatch = new TGraphMatch(this);
  GraphMatch->SetParent(this);
  GraphMatch->SetBounds(145, 24, 121, 249);
  GraphMatch->SetColor(clBtnFace);
  GraphMatch->SetLeftList(ListBoxFile);
  GraphMatch->SetRightList(ListBoxBase);
  GraphMatch->DragNotify = [this](TObject* Sender, int32_t LeftPoint, int32_t RightPoint, bool& CanDrop) {
    GraphMatchDragNotify(Sender, LeftPoint, CanDrop, RightPoint);
  };
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(226, 288, 85, 25);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(316, 288, 85, 25);
}

bool TFormLocalMatching::Compatible(int32_t Left, int32_t Right) const {
  if (Left < 0 || Left >= ListBoxFile->Items().Count() || Right < 0 || Right >= ListBoxBase->Items().Count())
    return false;
  return FieldTypesMatch(static_cast<int32_t>(ListBoxFile->Items().Objects(Left).AsInt()),
                         static_cast<int32_t>(ListBoxBase->Items().Objects(Right).AsInt()));
}

void TFormLocalMatching::SetData(const AnsiString& FileName, const TStringList& FileList,
                                 const TStringList& DBList) {
  Label1->SetCaption(Format(Label1->Caption(), ExtractFileName(FileName)));
  ListBoxFile->Items().Clear();
  ListBoxBase->Items().Clear();
  GraphMatch->ClearAllMatches();
  for (int32_t i = 0; i < FileList.Count(); ++i)
    ListBoxFile->Items().AddObject(AnsiUpperCase(FileList.Strings(i)), FileList.Objects(i));
  for (int32_t j = 0; j < DBList.Count(); ++j)
    ListBoxBase->Items().AddObject(AnsiUpperCase(DBList.Strings(j)), DBList.Objects(j));
  for (int32_t i = 0; i < ListBoxFile->Items().Count(); ++i) {
    int32_t j = 0;
    while (j < ListBoxBase->Items().Count() &&
           AnsiCompareText(ListBoxFile->Items().Strings(i), ListBoxBase->Items().Strings(j)) != 0)
      ++j;
    if (j < ListBoxBase->Items().Count()) {
      if (Compatible(i, j)) GraphMatch->SetMatch(static_cast<uint32_t>(i), j);
      continue;
    }
    if (ListBoxFile->Items().Objects(i).AsInt() != ftv::Structure) continue;
    for (j = 0; j < ListBoxBase->Items().Count(); ++j)
      if (ListBoxBase->Items().Objects(j).AsInt() == ftv::Structure) {
        GraphMatch->SetMatch(static_cast<uint32_t>(i), j);
        break;
      }
  }
  GraphMatch->Invalidate();
}

void TFormLocalMatching::GraphMatchDragNotify(TObject*, int32_t LeftPoint, bool& CanDrop, int32_t RightPoint) {
  CanDrop = Compatible(LeftPoint, RightPoint);
}

void TFormLocalMatching::GetMatching(TStringList& FileList) const {
  for (int32_t i = 0; i < FileList.Count(); ++i)
    FileList.SetObjects(
        i, TObjSlot::FromInt(i < GraphMatch->MatchCount() ? GraphMatch->Match(static_cast<uint32_t>(i)) : -1));
}
