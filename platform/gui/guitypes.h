/*
 * Gives controls, forms and their event handlers a common vocabulary; TShiftState is the one type
 * here with logic of its own. Sets of flags take two shapes: TAnchorKind, TBorderIcon and
 * TOwnerDrawStateItem number their items as powers of two and combine with | into a plain uint8_t,
 * while TShiftStateItem numbers by position and needs TShiftState to turn a position into a bit.
 * Events are std::function values, empty until assigned, so a caller tests one before calling it.
 * Where an event takes a reference, such as Key, Accept, CanClose or Action, the handler answers
 * by writing to it.
 */
#pragma once
// Enumerations, small value types and event signatures shared by the visual classes.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"

// Modifier keys and mouse buttons held during an input event.
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of TShiftStateItem held in one byte, cheap to pass by value; equality compares the whole
// set.
class TShiftState {
 public:
  TShiftState() = default;
  // Lets a caller write {ssShift, ssCtrl}, which sets bits 0 and 2 and gives Bits() == 5.
  // Duplicates do no harm.
  TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (auto i : items) FBits |= Bit(i);
  }
  bool Contains(TShiftStateItem i) const { return (FBits & Bit(i)) != 0; }
  TShiftState& Include(TShiftStateItem i) {
    FBits |= Bit(i);
    return *this;
  }
  TShiftState& Exclude(TShiftStateItem i) {
    // The ~ works on a promoted int, so the cast brings the mask back to the eight bits stored.
    FBits &= static_cast<uint8_t>(~Bit(i));
    return *this;
  }
  bool Empty() const { return FBits == 0; }
  uint8_t Bits() const { return FBits; }
  bool operator==(const TShiftState&) const = default;

 private:
  // Maps a position to its mask: ssDouble is 6 and gives 64. The byte has room for one more item
  // after it; a ninth would be cut off by the cast.
  static uint8_t Bit(TShiftStateItem i) { return static_cast<uint8_t>(1u << i); }
  uint8_t FBits = 0;
};

// Not interchangeable with the shift items: mbLeft is 0 while ssLeft is 3.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;  // a set of TAnchorKind bits
constexpr TAnchors AnchorsDefault = akLeft | akTop;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Modal results (mrOk, mrCancel, …) are those of the message-box service.

// Mouse pointer shapes.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
// The numbering skips -5, so a value cannot be found by counting names.
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;
enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TTileMode : uint8_t { tbHorizontal, tbVertical };
// TCloseEvent passes this by reference, so a handler can replace the action it was given.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// Unscoped enumerators share one scope, and TFormBorderStyle already takes bsNone and bsSingle,
// hence the longer names.
enum TBorderStyle : uint8_t { bsNoneBorder, bsSingleBorder };
// The values also work as bits: ssHorizontal (1) | ssVertical (2) equals ssBoth (3).
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// Owner-draw state of a list item.
enum TOwnerDrawStateItem : uint8_t {
  // Keep each item a separate bit; a selected and focused item has state 1 + 16 = 17.
  odSelected = 1,
  odGrayed = 2,
  odDisabled = 4,
  odChecked = 8,
  odFocused = 16,
  odComboBoxEdit = 32  // the closed combo box's own field
};
using TOwnerDrawState = uint8_t;

// Forward declarations are enough, as the signatures below use these classes only through
// pointers.
class TObject;
class TControl;
class TDragObject;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;
// Files dropped from the desktop: their names and the drop point in client coordinates.
using TDropFilesEvent =
    std::function<void(TObject* Sender, const std::vector<AnsiString>& Files, TPoint Pos)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// "short|long" hint texts: the part before the bar is the tooltip, the part after it the status text.
AnsiString GetShortHint(const AnsiString& hint);
AnsiString GetLongHint(const AnsiString& hint);
