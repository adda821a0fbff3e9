#pragma once
// The controls of an NMR multiplets field: the multiplets drawn over a spectrum of the record, where
// a click picks one, and a list of them ordered by shift. Both show a stored multiplet list and
// report the atoms of the multiplet the user chooses; the list also finds the multiplet of an atom.

#include <cstdint>
#include <vector>

#include "core/ui/headlist.h"
#include "core/virtarray.h"
#include "forms/ui/commongrid.h"
#include "spectra/graphicmultiplets.h"
#include "spectra/ui/spectrumwindow.h"

// The multiplet list a control shows, read from a stored value. A value that does not read whole
// shows the items read whole and gives its own bytes back until the list is edited, so that saving
// the record keeps what could not be shown. A new value is an unedited one: the controls clear their
// modified flag with it.
class TShownMultiplets {
 public:
  // Empties the list (also its frequency), then reads Length bytes at Data when there are any.
  void Load(int32_t Length, const void* Data);
  // The list's stored form; the bytes that were read when they did not read whole and the list
  // was not edited since.
  std::vector<uint8_t> Save(bool IsModified);
  TGraphicMultipletList& List() { return FList; }

 private:
  TGraphicMultipletList FList;
  std::vector<uint8_t> FUnread;
};

class TMultipletSpectrum : public TGlobalSpectrumWindow {
 public:
  explicit TMultipletSpectrum(TComponent* AOwner);

  // Shows a stored value of Length bytes (read in place). With lists given, the spectrum of AX and
  // AY takes the place of the window's spectra, and lists without points clear them.
  void SetData(int32_t Length, const void* Data, TFloatListar* AY = nullptr, TFloatListar* AX = nullptr);
  std::vector<uint8_t> GetData() { return FValue.Save(FIsModified); }
  // No spectrum and no multiplets.
  void ZeroData();

  TGraphicMultipletList& MultipletList() { return FValue.List(); }
  // The multiplet list's own flag, not the plot's.
  bool Modified() const { return FIsModified; }
  void SetModified(bool value) { FIsModified = value; }

  TChangeAssignment SelectionNotify;

 private:
  // After the plot: the labels over the spectrum, or a notice that there is none to draw them on.
  void PaintMultiplets(TCanvas* Canvas);
  // A plain left click picks the multiplet whose label is nearest the cursor within 5 pixels and
  // reports its atoms (none: an empty list).
  void SelectMultiplet(TShiftState Shift);
  bool HasPoints() const;

  TShownMultiplets FValue;
  bool FIsModified = false;
  float FLastX, FLastY;
};

class TMultipletListBox : public THeaderListbox {
 public:
  explicit TMultipletListBox(TComponent* AOwner);

  // Shows a stored value of Length bytes (read in place): one row for each top-level multiplet, by
  // shift.
  void SetData(int32_t Length, const void* Data);
  std::vector<uint8_t> GetData() { return FValue.Save(FIsModified); }
  void ZeroData();
  // Fills the rows again from the list.
  void Refresh();
  // Selects the first row whose multiplet is assigned to the atom, its atoms in AtomAssignment;
  // without one the selection stays and AtomAssignment is empty.
  void AtomHighlight(int32_t AtomNo);

  TGraphicMultipletList& MultipletList() { return FValue.List(); }
  bool Modified() const { return FIsModified; }
  void SetModified(bool value) { FIsModified = value; }
  const TListar& AtomAssignment() const { return FAList; }

  TChangeAssignment SelectionNotify;

 private:
  void MultipletClick();
  int32_t ItemID(int32_t Index);

  TShownMultiplets FValue;
  bool FIsModified = false;
  TListar FAList{0};
};

// The rows' columns and the notice of a plot without a spectrum.
inline constexpr char MultipletDelimiter = '|';
inline constexpr const char* StrNoSpectrumForMultiplets[3] = {
    "Cannot draw multiplets because of Spectrum is not defined!",
    "Use \"View/Edit form\" menu command, select this control and", "define Spectrum field at left"};
