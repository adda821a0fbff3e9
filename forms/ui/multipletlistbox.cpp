// The list of a record's multiplets, one row each by shift, and the multiplet of an atom.
#include "forms/ui/multipletcontrols.h"
#include "platform/rtl/stringlist.h"

TMultipletListBox::TMultipletListBox(TComponent* AOwner) : THeaderListbox(AOwner) {
  OnClick = [this](TObject*) { MultipletClick(); };
  SetDelimChar(MultipletDelimiter);
  for (auto [text, width] : {std::pair{"Chem.Shift", 70}, {"Intensity", 70}, {"Multiplicity", 1024}}) {
    THeaderSection* section = Sections()->Add();
    section->SetText(text);
    section->SetWidth(width);
  }
}

void TMultipletListBox::SetData(int32_t Length, const void* Data) {
  FIsModified = false;
  Items().Clear();
  FValue.Load(Length, Data);
  FValue.List().FillHeaderWithVisible(Items(), MultipletDelimiter);
}

void TMultipletListBox::ZeroData() {
  FIsModified = false;
  Items().Clear();
  FValue.Load(0, nullptr);
}

// Rebuilds the rows from the list already loaded, without reading stored data again or touching
// FIsModified.
void TMultipletListBox::Refresh() {
  Items().Clear();
  FValue.List().FillHeaderWithVisible(Items(), MultipletDelimiter);
}

// Each row carries the ID of its multiplet in its object slot, so a row index must pass through
// here before it is used to look up the list.
int32_t TMultipletListBox::ItemID(int32_t Index) {
  return static_cast<int32_t>(ObjToInt(Items().Objects(Index)));
}

void TMultipletListBox::MultipletClick() {
  const int32_t index = ItemIndex();
  if (!SelectionNotify || index < 0) return;
  TListar atoms(0);
  FValue.List().ReturnAssignment(ItemID(index), atoms);
  SelectionNotify(this, &atoms);
}

// Selects the first row whose multiplet is assigned to the atom. With no match the selected row
// stays as it was and FAList is emptied.
void TMultipletListBox::AtomHighlight(int32_t AtomNo) {
  // Takes OnClick away while the row is set, so a highlight cannot come back through
  // SelectionNotify as a user's click. The destructor restores it on both ways out.
  struct TClickOff {
    TMultipletListBox* Box;
    TNotifyEvent Kept = std::move(Box->OnClick);
    ~TClickOff() { Box->OnClick = std::move(Kept); }
  } off{this};
  for (int32_t i = 0; i < Items().Count(); ++i) {
    FValue.List().ReturnAssignment(ItemID(i), FAList);
    for (uint32_t j = 1; j <= FAList.MaxIndex(); ++j)
      if (FAList.Data(j) == AtomNo) {
        SetItemIndex(i);
        return;
      }
  }
  FAList.ReDim(0);
}
